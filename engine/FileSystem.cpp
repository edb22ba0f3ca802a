/*
 * Keeps three root folders and resolves names against two of them, the writable folder first and
 * then the assets. Reads and writes turn the name into a path, refuse it if writableWithoutLinks
 * does, and only then touch the file. One mutex guards the settings and is held just to copy or
 * set them, so file access never blocks a thread that needs a root.
 */
#include "engine/FileSystem.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/AtomicFile.h"
#include "engine/MessageBox.h"
#include "engine/Trace.h"

namespace engine {

namespace {

std::string withSlash(std::string root) {
    // An empty root becomes "./"; this must come first, because back() needs a character to look
    // at.
    if (root.empty()) root = ".";
    if (root.back() != '/') root.push_back('/');
    return root;
}

// A path below the writable root is shown relative to it.
std::string shownPath(const std::string& root, const std::string& path) {
    // The root's trailing slash keeps lookalike folders apart: under "/w/", "/w/a" is shown as "a"
    // but "/w2/a" stays whole.
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

FileSystem& FileSystem::instance() {
    static FileSystem fs;
    return fs;
}

void FileSystem::setAssetsRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    assets_ = withSlash(root);
}
void FileSystem::setWritableRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = withSlash(root);
}
void FileSystem::setCachesRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    caches_ = withSlash(root);
}
std::string FileSystem::assetsRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assets_;
}
std::string FileSystem::writableRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writable_;
}
std::string FileSystem::cachesRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return caches_;
}

std::string FileSystem::fullPathForName(const std::string& name) const {
    if (!name.empty() && name[0] == '/') return name;
    // The accessors lock the mutex themselves and it is not recursive, so this must not be called
    // with the lock held.
    std::string writable = writableRoot() + name;
    if (pathExists(writable)) return writable;
    return assetsRoot() + name;
}

bool FileSystem::exists(const std::string& name) const {
    // An empty name would resolve to a root folder and so seem to exist.
    return !name.empty() && pathExists(fullPathForName(name));
}

std::optional<std::string> FileSystem::read(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    const std::string path = fullPathForName(name);
    // Reads below the writable root refuse links as writes do: a link planted there must not
    // make the game read a file from elsewhere.
    if (!writableWithoutLinks(path)) {
        trace::emit("file_read_refused",
                    {{"path", shownPath(writableRoot(), path)}, {"reason", "symbolic link in the path"}});
        return std::nullopt;
    }
    return readWholeFile(path);
}

Status FileSystem::write(const std::string& name, std::string_view data) const {
    if (name.empty()) return Status::failure("no file name");
    std::string root = writableRoot();
    // The assets are not consulted here: a relative name goes to the writable folder even when an
    // asset has that name, and later reads find the written copy first.
    std::string path = name[0] == '/' ? name : root + name;
    if (!writableWithoutLinks(path)) {
        trace::emit("file_write_refused", {{"path", shownPath(root, path)}, {"reason", "symbolic link in the path"}});
        return Status::failure("a symbolic link is on the way to " + path);
    }
    Status written = AtomicFile::write(path, data);
    // Tracing only reports the outcome; the caller gets the status either way.
    if (trace::enabled()) {
        if (written) {
            trace::emit("file_written", {{"path", shownPath(root, path)}, {"size", static_cast<std::int64_t>(data.size())}});
        } else {
            trace::emit("file_not_written", {{"path", shownPath(root, path)}, {"reason", written.reason()}});
        }
    }
    return written;
}

void FileSystem::setPopupNotify(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    popupNotify_ = on;
}

bool FileSystem::popupNotify() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return popupNotify_;
}

void FileSystem::notifyMissing(const std::string& name) const {
    // A relative name found nowhere is shown with its path under the assets root.
    if (popupNotify()) MessageBox::show(kMissingFileTitle, fullPathForName(name));
}

}  // namespace engine
