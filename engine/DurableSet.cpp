#include "engine/DurableSet.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Opens path for a flush; -1 with errno ENOENT when it is gone.
int openForFlush(const std::string& path, int extraFlags) {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | extraFlags);
}

// Starts writing path's data out without waiting, so that the flushes that follow find most of it
// under way; a file that cannot be opened is left to the flush, which reports it.
void startWriteback(const std::string& path) {
    const int fd = openForFlush(path, 0);
    if (fd < 0) return;
    static_cast<void>(::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE));
    ::close(fd);
}

// "" when path is flushed or no longer exists; otherwise why not.
std::string flushOne(const std::string& path, int extraFlags) {
    const int fd = openForFlush(path, extraFlags);
    if (fd < 0) return errno == ENOENT ? std::string() : "cannot open " + path + ": " + std::strerror(errno);
    std::string failure;
    if (::fsync(fd) != 0) failure = "cannot flush " + path + ": " + std::strerror(errno);
    ::close(fd);
    return failure;
}

}  // namespace

void DurableSet::add(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.insert(path);
    folders_.insert(folderOf(path));
}

Status DurableSet::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& file : files_) startWriteback(file);
    for (const std::string& file : files_) {
        if (std::string failure = flushOne(file, 0); !failure.empty()) return Status::failure(failure);
    }
    for (const std::string& folder : folders_) {
        if (std::string failure = flushOne(folder, O_DIRECTORY); !failure.empty()) return Status::failure(failure);
    }
    files_.clear();
    folders_.clear();
    return Status::success();
}

bool DurableSet::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.empty();
}

}  // namespace engine
