/*
 * Handles a ZIP archive entry by entry and returns at the first one that cannot be placed. Each
 * name is joined below the destination, then whatever already stands there is examined, then links
 * in the path are ruled out; only after that is a folder or temporary file created. File data
 * streams from the archive into the temporary file, which takes the real name last. The size cap
 * is process-wide, while the remembered folder lives for a single extraction.
 */
#include "platform/ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "engine/AtomicFile.h"
#include "engine/LeftoverTemporaries.h"
#include "engine/WriteFaults.h"
#include "platform/SafePath.h"

namespace {

// Relaxed ordering is enough because the number guards no other data; a reader needs only a whole
// value, old or new.
std::atomic<std::uint64_t> sizeCap{ZipExtractor::kDefaultEntrySizeCap};

// stat follows links, so a link to a folder also counts as a folder here. FolderMaker::ensure
// therefore rules out links before it asks.
bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A single write may accept only part of the data: if 4096 of 10000 bytes go out, the loop
// continues with the remaining 5904.
bool writeAll(int fd, const char* data, std::size_t size) {
    if (!engine::WriteFaults::take(size)) return false;
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the folder that holds files, remembering the last one so that the many files of one
// folder cost one check.
// A symbolic link standing below the destination or the writable root is never followed: an
// archive must not be able to write through one, wherever it points.
class FolderMaker {
 public:
    explicit FolderMaker(std::string root) : root_(std::move(root)) {}

    bool ensure(const std::string& folder) {
        if (folder == last_) return true;
        if (!followsNoLink(folder)) return false;
        if (!isFolder(folder) && !engine::makeDirectories(folder)) return false;
        // Remembered only after success, so a folder that failed is checked again next time.
        last_ = folder;
        return true;
    }

    bool followsNoLink(const std::string& path) const {
        return engine::noLinkBelow(root_, path) && engine::writableWithoutLinks(path);
    }

 private:
    std::string root_;
    std::string last_;
};

// Takes the result by value, so the counts reached before the failure are still reported.
ZipExtractor::Result failed(ZipExtractor::Result r, std::string entry, std::string reason) {
    r.status = engine::Status::failure(std::move(reason));
    r.failedEntry = std::move(entry);
    return r;
}

}  // namespace

std::uint64_t ZipExtractor::entrySizeCap() {
    return sizeCap.load(std::memory_order_relaxed);
}

void ZipExtractor::setEntrySizeCap(std::uint64_t bytes) {
    sizeCap.store(bytes, std::memory_order_relaxed);
}

// The order of tests decides mixed cases: a trailing slash wins over the bits, and the archive bit
// wins over the folder bit, so 0x30 without a slash is a file.
ZipExtractor::EntryKind ZipExtractor::kindOf(const XUnzipEntry& entry) {
    const std::uint32_t dos = entry.attributes & 0xff;
    if (!entry.name.empty() && entry.name.back() == '/') return EntryKind::Folder;
    if (dos & kDosArchiveBit) return EntryKind::File;
    if (dos & kDosFolderBit) return EntryKind::Folder;
    if ((entry.versionMadeBy >> 8) == kUnixHost) {
        // The Unix mode sits in the upper half: attributes 0x81A40000 give mode 0x81A4, a regular
        // file with permissions 0644.
        const std::uint32_t mode = entry.attributes >> 16;
        if (S_ISREG(mode)) return EntryKind::File;
    }
    return EntryKind::Unsupported;
}

ZipExtractor::Result ZipExtractor::extract(const std::string& zipPath, const std::string& destRoot,
                                           const Progress& progress) {
    Result r;
    std::unique_ptr<XUnzip> zip = XUnzip::open(zipPath);
    if (!zip) return failed(r, "", "cannot open the archive");
    r.entries = zip->entryCount();
    if (progress.started) progress.started(r.entries);

    // Read once, so a change of the setting during the extraction does not treat entries of one
    // archive differently.
    const std::uint64_t cap = entrySizeCap();
    FolderMaker folders(destRoot);
    for (std::int32_t i = 0; i < zip->entryCount(); ++i) {
        const XUnzipEntry& e = *zip->entry(i);
        EntryKind kind = kindOf(e);
        if (kind == EntryKind::Unsupported) return failed(r, e.name, "entry is neither a file nor a folder");

        std::string name = e.name;
        // Without the slash, lstat below looks at the path itself; with it, a link to a folder
        // would be followed.
        if (kind == EntryKind::Folder && !name.empty() && name.back() == '/') name.pop_back();
        std::optional<std::string> target = SafePath::join(destRoot, name);
        if (!target) return failed(r, e.name, "entry name is not a plain relative path");
        if (SafePath::isReservedName(name)) return failed(r, e.name, "entry names a file the game keeps itself");
        struct stat standing {};
        // lstat reports a link as a link, so a folder entry meeting one is refused here, while a
        // file entry meeting one is refused by the link check that follows.
        if (::lstat(target->c_str(), &standing) == 0) {
            // A folder never replaces a file, nor a file a folder: either would lose what stands.
            if (kind == EntryKind::Folder && !S_ISDIR(standing.st_mode))
                return failed(r, e.name, "a file stands where the entry's folder would be");
            if (kind != EntryKind::Folder && S_ISDIR(standing.st_mode))
                return failed(r, e.name, "a folder stands where the entry's file would be");
        }

        if (!folders.followsNoLink(*target)) return failed(r, e.name, "a symbolic link stands in the entry's path");
        if (kind == EntryKind::Folder) {
            if (!folders.ensure(*target)) return failed(r, e.name, "cannot make the folder");
            ++r.foldersMade;
            continue;
        }

        if (e.uncompressedSize > cap) return failed(r, e.name, "entry is larger than the size cap");
        std::size_t slash = target->rfind('/');
        if (!folders.ensure(target->substr(0, slash))) return failed(r, e.name, "cannot make the folder");

        // Being beside the target keeps the later rename within one folder, where it can replace
        // the old file in one step.
        std::string temp = engine::LeftoverTemporaries::tempName(*target, "part");
        // A fresh file, never one already there (a link would be followed); a leftover of an
        // earlier process with the same id is removed first.
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::open(temp.c_str(), flags, 0644);
        // The second open is exclusive too; if the name has reappeared by then, the entry fails
        // rather than opening a file it did not create.
        if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, 0644);
        if (fd < 0) return failed(r, e.name, "cannot open the target for writing");
        if (progress.fileStarted) progress.fileStarted();

        // A refused write and damaged data both end the read early; this flag tells them apart for
        // the reported reason.
        bool writeFailed = false;
        XUnzipResult read = zip->read(i, [&](const char* data, std::size_t size) {
            if (writeAll(fd, data, size)) return true;
            writeFailed = true;
            return false;
        });
        // Closing comes before the verdict because close can still report a write error, and a
        // file with such an error must not be renamed.
        bool closed = ::close(fd) == 0;
        if (read != XUnzipResult::Done || !closed) {
            ::unlink(temp.c_str());
            return failed(r, e.name,
                          writeFailed || !closed ? "cannot write the target" : "entry data is damaged");
        }
        if (::rename(temp.c_str(), target->c_str()) != 0) {
            ::unlink(temp.c_str());
            return failed(r, e.name, "cannot replace the target");
        }
        if (progress.fileWritten) progress.fileWritten(*target);
        ++r.filesWritten;
    }
    // An archive without entries also gets here and succeeds with all counts at 0.
    r.status = engine::Status::success();
    return r;
}
