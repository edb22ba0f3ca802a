#pragma once
// Small helpers of the storage tests: a temporary folder removed at the end, whole-file reads and
// writes, a sorted listing of a folder tree, byte patches of an archive's headers, and a guard
// that points the engine's roots at temporary folders.

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/FileSystem.h"
#include "platform/CCWriteableFileSystem.h"

namespace storage_test {

using testing_support::TempFolder;

inline bool writeFile(const std::string& path, const std::string& data) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && !engine::makeDirectories(path.substr(0, slash))) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

inline std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

inline bool isFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every path below root (folders end in "/"), sorted.
inline std::set<std::string> listTree(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    static thread_local std::set<std::string>* out = nullptr;
    static thread_local std::size_t prefix = 0;
    std::set<std::string> result;
    out = &result;
    prefix = root.size() + 1;
    ::nftw(
        root.c_str(),
        [](const char* p, const struct stat*, int type, struct FTW* ftw) {
            if (ftw->level == 0) return 0;
            std::string rel = std::string(p).substr(prefix);
            out->insert(type == FTW_D || type == FTW_DP ? rel + "/" : rel);
            return 0;
        },
        16, FTW_PHYS);
    out = nullptr;
    return result;
}

inline void putLE32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Rewrites the uncompressed size that the local and central headers of entry name claim.
inline bool patchClaimedSize(const std::string& zipPath, const std::string& name, std::uint32_t size) {
    std::optional<std::string> bytes = readFile(zipPath);
    if (!bytes) return false;
    int patched = 0;
    const std::string local("PK\3\4", 4), central("PK\1\2", 4);
    for (std::size_t at = bytes->find(local); at != std::string::npos; at = bytes->find(local, at + 4)) {
        if (bytes->compare(at + 30, name.size(), name) == 0) {
            putLE32(*bytes, at + 22, size);
            ++patched;
        }
    }
    for (std::size_t at = bytes->find(central); at != std::string::npos; at = bytes->find(central, at + 4)) {
        if (bytes->compare(at + 46, name.size(), name) == 0) {
            putLE32(*bytes, at + 24, size);
            ++patched;
        }
    }
    return patched == 2 && writeFile(zipPath, *bytes);
}

// Replaces every occurrence of from by to (of the same length) in the file's bytes, headers
// included: the way to give an entry a name that zip.h cannot write (one holding a NUL).
inline bool replaceBytes(const std::string& path, const std::string& from, const std::string& to) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes || from.size() != to.size()) return false;
    bool found = false;
    for (std::size_t at = bytes->find(from); at != std::string::npos;
         at = bytes->find(from, at + to.size())) {
        bytes->replace(at, from.size(), to);
        found = true;
    }
    return found && writeFile(path, *bytes);
}

// Flips one byte of the first occurrence of marker in the file (damaging a stored entry's data).
inline bool damage(const std::string& path, const std::string& marker) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) return false;
    std::size_t at = bytes->find(marker);
    if (at == std::string::npos) return false;
    (*bytes)[at] = static_cast<char>((*bytes)[at] ^ 0x01);
    return writeFile(path, *bytes);
}

// Points the engine's roots at folders of a temporary tree and restores them (and the storage
// locale) afterwards.
class RootsGuard {
 public:
    explicit RootsGuard(const TempFolder& dir)
        : assets_(engine::FileSystem::instance().assetsRoot()),
          writable_(engine::FileSystem::instance().writableRoot()),
          caches_(engine::FileSystem::instance().cachesRoot()) {
        EXPECT_TRUE(engine::makeDirectories(dir / "assets"));
        EXPECT_TRUE(engine::makeDirectories(dir / "writable"));
        EXPECT_TRUE(engine::makeDirectories(dir / "caches"));
        engine::FileSystem::instance().setAssetsRoot(dir / "assets");
        engine::FileSystem::instance().setWritableRoot(dir / "writable");
        engine::FileSystem::instance().setCachesRoot(dir / "caches");
        CCWriteableFileSystem::setLocale("en");
    }
    ~RootsGuard() {
        engine::FileSystem::instance().setAssetsRoot(assets_);
        engine::FileSystem::instance().setWritableRoot(writable_);
        engine::FileSystem::instance().setCachesRoot(caches_);
        CCWriteableFileSystem::setLocale("en");
    }
    RootsGuard(const RootsGuard&) = delete;
    RootsGuard& operator=(const RootsGuard&) = delete;

 private:
    std::string assets_, writable_, caches_;
};

}  // namespace storage_test
