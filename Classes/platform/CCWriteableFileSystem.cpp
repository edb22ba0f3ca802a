#include "platform/CCWriteableFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/AtomicFile.h"
#include "engine/DurableSet.h"
#include "engine/FileSystem.h"
#include "platform/Base64.h"
#include "platform/BuildSettings.h"
#include "platform/Inflater.h"
#include "platform/SafePath.h"
#include "platform/ZipExtractor.h"

namespace {

// Progress of the running copy or extraction: written by the install thread, read every frame
// by the GL thread. A stale value only shows an outdated percentage for one frame.
std::atomic<std::int32_t> currentCounter{0};
std::atomic<std::int32_t> maximumCounter{0};
std::atomic<bool> forceCopy{false};

struct State {
    std::mutex mutex;
    std::string locale = "en";
    std::string endFile;
    std::string installedVersion = CCWriteableFileSystem::strVersion();
    // Archives of this install step whose last extraction failed. The stamp waits until every
    // one of them has been extracted again; a new step (initializeData) starts with none.
    std::set<std::string> failedArchives;
};

State& state() {
    static State s;
    return s;
}

// The files the copies and extractions wrote without a flush each since the last stamp: the stamp
// flushes them first (one flush of each file and of each folder instead of two per file).
engine::DurableSet& unflushed() {
    static engine::DurableSet files;
    return files;
}

std::string slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The leading decimal number of text, read as atoi would (blanks, a sign, digits); 0 when there
// is none. Out-of-range values clamp instead of overflowing.
long long leadingNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    return end == begin ? 0 : v;
}

// An asset path: absolute as it is, relative below the engine's assets root. Never looked up in
// the writable folder, whose older copy of a file must not stand in for the packaged one.
std::string assetPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return engine::FileSystem::instance().assetsRoot() + path;
}

std::string endFilePath() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.endFile.empty()) return s.endFile;
    return engine::FileSystem::instance().writableRoot() + "copycomplete.txt";
}

bool probe(const std::string& root, const std::string& relative) {
    std::optional<std::string> path = SafePath::join(root, relative);
    return path && CCWriteableFileSystem::FileExists(*path);
}

std::string writableRoot() {
    return engine::FileSystem::instance().writableRoot();
}

}  // namespace

std::string CCWriteableFileSystem::strVersion() {
    return BuildSettings::instance().dataVersion();
}

void CCWriteableFileSystem::setLocale(const std::string& locale) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.locale = locale;
}

std::string CCWriteableFileSystem::locale() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.locale;
}

bool CCWriteableFileSystem::FileExists(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

bool CCWriteableFileSystem::DirectoryExists(const std::string& path) {
    return FileExists(path);
}

bool CCWriteableFileSystem::mkdir_recur(const std::string& path, unsigned mode) {
    if (path.empty() || !engine::writableWithoutLinks(path)) return false;
    if (DirectoryExists(path)) return true;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string partial = path.substr(0, i);
        if (partial.back() == '/') continue;  // a doubled or trailing "/"
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

float CCWriteableFileSystem::getProgress() {
    std::int32_t maximum = maximumCounter.load(std::memory_order_relaxed);
    if (maximum <= 0) return 0.0f;
    std::int32_t current = currentCounter.load(std::memory_order_relaxed);
    float p = static_cast<float>(current) / static_cast<float>(maximum);
    return std::clamp(p, 0.0f, 1.0f);
}

std::int32_t CCWriteableFileSystem::currentCount() {
    return currentCounter.load(std::memory_order_relaxed);
}

std::int32_t CCWriteableFileSystem::maximumCount() {
    return maximumCounter.load(std::memory_order_relaxed);
}

bool CCWriteableFileSystem::initializeData(const std::string& resourcePath, const std::string& writablePath) {
    currentCounter.store(0, std::memory_order_relaxed);
    maximumCounter.store(0, std::memory_order_relaxed);
    const std::string resources = slashes(resourcePath);
    const std::string writable = slashes(writablePath);
    forceCopy.store(false, std::memory_order_relaxed);
    const std::string endFile = writable + "copycomplete.txt";
    std::string localeName;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.endFile = endFile;
        s.failedArchives.clear();
        localeName = s.locale;
    }

    // Read once: the stamp compared and the version installed must be the same text.
    const std::string version = strVersion();
    const long long stamp = leadingNumber(version);
    if (FileExists(endFile)) {
        const std::string text = engine::FileSystem::instance().read(endFile).value_or(std::string());
        if (leadingNumber(text) >= stamp) {
            {
                State& s = state();
                std::lock_guard<std::mutex> lock(s.mutex);
                s.installedVersion = version;
            }
            currentCounter.store(1, std::memory_order_relaxed);
            maximumCounter.store(1, std::memory_order_relaxed);
            return false;
        }
    }

    forceCopy.store(true, std::memory_order_relaxed);
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.installedVersion = version;
    }

    std::optional<std::string> list =
        engine::FileSystem::instance().read(assetPath(resources + "filelist_" + localeName + ".txt"));
    if (!list) return true;

    // One entry per line, each ending in LF; a last line without its LF still counts.
    std::int32_t lines = static_cast<std::int32_t>(std::count(list->begin(), list->end(), '\n'));
    if (!list->empty() && list->back() != '\n') ++lines;
    maximumCounter.store(lines, std::memory_order_relaxed);

    std::size_t start = 0;
    while (start < list->size()) {
        std::size_t end = list->find('\n', start);
        if (end == std::string::npos) end = list->size();
        currentCounter.fetch_add(1, std::memory_order_relaxed);
        // A file that cannot be copied is skipped and the copy goes on (see initializeData).
        static_cast<void>(copyfile(resources, writable, list->substr(start, end - start)));
        start = end + 1;
    }
    return true;
}

bool CCWriteableFileSystem::copyfile(const std::string& resourcePath, const std::string& writablePath,
                                     const std::string& entry) {
    if (entry.size() <= 2) return false;
    const std::string name = entry.substr(2);
    const std::string source = resourcePath + name;
    const std::string target = writablePath + name;

    std::size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 && !mkdir_recur(target.substr(0, slash), 0755)) return false;
    if (!forceCopy.load(std::memory_order_relaxed) && FileExists(target)) return false;

    std::optional<std::string> bytes = engine::FileSystem::instance().read(assetPath(source));
    if (!bytes) return false;
    return engine::AtomicFile::writeDeferred(target, *bytes, unflushed()).ok();
}

std::string CCWriteableFileSystem::getResourceFile() {
    return "Resources_" + locale() + ".zip";
}

bool CCWriteableFileSystem::ExtractZip(const std::string& zipPath, const std::string& destPath) {
    currentCounter.store(0, std::memory_order_relaxed);
    maximumCounter.store(0, std::memory_order_relaxed);

    ZipExtractor::Progress progress;
    progress.started = [](std::int32_t entries) { maximumCounter.store(entries, std::memory_order_relaxed); };
    progress.fileStarted = [] { currentCounter.fetch_add(1, std::memory_order_relaxed); };
    progress.fileWritten = [](const std::string& path) { unflushed().add(path); };
    ZipExtractor::Result result = ZipExtractor::extract(slashes(zipPath), slashes(destPath), progress);

    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (result.status.ok()) {
        s.failedArchives.erase(slashes(zipPath));
    } else {
        s.failedArchives.insert(slashes(zipPath));
    }
    return result.status.ok();
}

bool CCWriteableFileSystem::delFile(const std::string& path) {
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.failedArchives.count(slashes(path)) != 0) return false;
    }
    // Never through a symbolic link: the marker would land on whatever the link names.
    if (!engine::writableWithoutLinks(path)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    static constexpr char kMarker[] = "this file has delete";
    bool ok = ::write(fd, kMarker, sizeof kMarker - 1) == static_cast<ssize_t>(sizeof kMarker - 1);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool CCWriteableFileSystem::finalizeStep() {
    std::string version;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.failedArchives.empty()) return false;
        version = s.installedVersion;
    }
    // What the stamp vouches for is on disk before it.
    if (!unflushed().flush()) return false;
    return engine::AtomicFile::write(endFilePath(), version).ok();
}

bool CCWriteableFileSystem::isCardFileExist(const std::string& name) {
    return probe(writableRoot(), "ZQ/Image/avatar/" + name);
}

bool CCWriteableFileSystem::isCardFileExist2(const std::string& path) {
    if (!path.empty() && path[0] == '/') return FileExists(path);
    return probe(writableRoot(), path);
}

bool CCWriteableFileSystem::isImageFileExist(const std::string& name) {
    return probe(writableRoot(), "ZQ/Image/" + name);
}

bool CCWriteableFileSystem::isLocaleImageFileExist(const std::string& name) {
    return probe(writableRoot(), "ZQ/" + locale() + "/Image/" + name);
}

bool CCWriteableFileSystem::isUserDataFileExist(const std::string& name) {
    return probe(writableRoot(), "ZQ/" + name);
}

bool CCWriteableFileSystem::isCachesUserDataFileExist(const std::string& name) {
    return probe(engine::FileSystem::instance().cachesRoot(), "ZQ/" + name);
}

std::string CCWriteableFileSystem::StringToBase64(const std::string& text) {
    return __base64_encode(text);
}

std::string CCWriteableFileSystem::StringToCompressedBase64(const std::string& text) {
    std::optional<std::string> compressed = Inflater::deflate(text);
    return compressed ? __base64_encode(*compressed) : std::string();
}

std::string CCWriteableFileSystem::CompressedBase64ToString(const std::string& text) {
    std::optional<std::string> compressed = __base64_decode(text);
    if (!compressed) return std::string();
    std::optional<std::string> inflated = Inflater::inflate(*compressed);
    return inflated ? std::move(*inflated) : std::string();
}
