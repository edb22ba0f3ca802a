/*
 * Replaces whole files through a temporary and a rename, and reads them back whole. Both public
 * writes go through writeFile, which first refuses paths with links, then makes the folder, fills
 * the temporary, and renames it. The immediate write flushes the file before the rename and the
 * folder after it; the deferred one hands the path to a DurableSet instead. Error texts are built
 * from errno, so each is made right after the step that failed.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/DurableSet.h"
#include "engine/FileSystem.h"
#include "engine/LeftoverTemporaries.h"
#include "engine/WriteFaults.h"

namespace engine {

namespace {

// Loops because write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and 6
// are left. An interrupted call is simply repeated.
bool writeAll(int fd, std::string_view data) {
    if (!WriteFaults::take(data.size())) return false;
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// "cannot <step> <path>: <the system's reason>", from errno.
std::string failedStep(const char* step, const std::string& path) {
    // Reads errno at the moment of the call, so no other system call may come between the failing
    // step and this one.
    return std::string("cannot ") + step + " " + path + ": " + std::strerror(errno);
}

// The write of AtomicFile::write; with later, the two flushes are left to later.flush().
Status writeFile(const std::string& path, std::string_view data, unsigned mode, DurableSet* later);

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, so a partly
    // read file is never returned as whole. An empty file gives an empty string, not nullopt.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

// Checks one prefix of path at a time: with root "/a/b/" and path "/a/b/c/d", the root is cut to
// "/a/b", then "/a/b/c" and "/a/b/c/d" are examined. The root itself and the folders above it are
// not looked at.
bool noLinkBelow(const std::string& root, const std::string& path) {
    std::size_t rootLength = root.size();
    while (rootLength > 1 && root[rootLength - 1] == '/') --rootLength;
    if (rootLength == 0 || path.size() <= rootLength || path.compare(0, rootLength, root, 0, rootLength) != 0)
        return true;
    if (path[rootLength] != '/') return true;  // "/a/bc" is not below "/a/b"
    std::size_t end = rootLength;
    while (end < path.size()) {
        const std::size_t next = std::min(path.find('/', end + 1), path.size());
        // Equal when two slashes follow each other or the path ends in one; that empty component
        // is passed over.
        if (next > end + 1) {
            // lstat describes the link itself, where stat would follow it and hide it.
            struct stat st {};
            if (::lstat(path.substr(0, next).c_str(), &st) != 0) return true;  // nothing further exists
            if (S_ISLNK(st.st_mode)) return false;
        }
        end = next;
    }
    return true;
}

bool writableWithoutLinks(const std::string& path) {
    const FileSystem& files = FileSystem::instance();
    return noLinkBelow(files.writableRoot(), path) && noLinkBelow(files.cachesRoot(), path);
}

bool makeDirectories(const std::string& path) {
    if (path.empty() || !writableWithoutLinks(path)) return false;
    std::string partial;
    partial.reserve(path.size());
    // Runs one step past the end so that the last component is made too: "a/b" makes "a" at the
    // slash and "a/b" at i == 2 + 1.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && partial != "/") {
                // EEXIST is accepted because parents usually exist already; it may also mean a
                // plain file, which the stat at the end rules out.
                if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
            }
        }
        if (i < path.size()) partial.push_back(path[i]);
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status AtomicFile::write(const std::string& path, std::string_view data, unsigned mode) {
    return writeFile(path, data, mode, nullptr);
}

Status AtomicFile::writeDeferred(const std::string& path, std::string_view data, DurableSet& later, unsigned mode) {
    return writeFile(path, data, mode, &later);
}

namespace {

Status writeFile(const std::string& path, std::string_view data, unsigned mode, DurableSet* later) {
    if (path.empty() || path.back() == '/') return Status::failure("no file name in \"" + path + "\"");
    if (!writableWithoutLinks(path)) return Status::failure("a symbolic link is on the way to " + path);
    const std::size_t slash = path.rfind('/');
    // A bare name belongs to the current folder and "/name" to the root; neither needs
    // makeDirectories.
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    if (slash != std::string::npos && slash > 0 && !makeDirectories(folder)) {
        return Status::failure("cannot make the folder " + folder);
    }

    // The temporary must share the target's folder, since rename cannot cross file systems.
    std::string temp = LeftoverTemporaries::tempName(path, "tmp");
    // A fresh file, never one that stands there already (a link would be followed): a leftover of
    // a process that had the same id is removed and the open tried once more.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), flags, static_cast<mode_t>(mode));
    if (fd < 0) return Status::failure(failedStep("create", temp));
    std::string failure;
    if (!writeAll(fd, data)) {
        // The text is kept now because the close and unlink below may change errno.
        failure = failedStep("write", temp);
    } else if (!later && ::fsync(fd) != 0) {
        failure = failedStep("flush", temp);
    }
    // close runs in every case so the descriptor is not leaked, but its error is reported only if
    // nothing failed earlier.
    if (::close(fd) != 0 && failure.empty()) failure = failedStep("close", temp);
    // Comes after the flush, so that in an immediate write the target's name never points at data
    // not yet on disk.
    if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0) failure = failedStep("rename over", path);
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return Status::failure(failure);
    }
    if (later) {
        // Recorded only once the rename has put the file in place under its final name.
        later->add(path);
        return Status::success();
    }
    // The rename is an entry of the folder: until the folder is flushed it may be lost.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Status::failure(failedStep("open the folder", folder));
    const bool synced = ::fsync(folderFd) == 0;
    // Built before the folder is closed, while errno still belongs to fsync.
    if (!synced) failure = failedStep("flush the folder", folder);
    ::close(folderFd);
    return synced ? Status::success() : Status::failure(failure);
}

}  // namespace

}  // namespace engine
