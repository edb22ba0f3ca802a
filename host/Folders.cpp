#include "host/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/AtomicFile.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// The absolute, symlink-resolved form of path as far as it exists.
fs::path resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return fs::path(path).lexically_normal();
    return p;
}

bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

std::string withTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) path = ".";
    if (path != "/") path.push_back('/');
    return path;
}

std::optional<std::string> defaultWritableFolder(std::string& error) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withTrailingSlash(std::string(xdg) + "/zq-host");
    std::string home = homeFolder();
    if (home.empty()) {
        error = "no home folder known; give --writable DIR";
        return std::nullopt;
    }
    return withTrailingSlash(home + "/.local/share/zq-host");
}

std::string cachesFolderFor(const std::string& writable) {
    return withTrailingSlash(writable) + ".cache/";
}

std::string secretsFolderFor(const std::string& writable) {
    return withTrailingSlash(writable) + ".secrets/";
}

bool ensureFolder(const std::string& path, std::string& error) {
    if (engine::makeDirectories(path)) return true;
    error = "cannot create the folder " + path;
    return false;
}

bool ensureWritableFolder(const std::string& path, unsigned mode, std::string& error) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    // A parent that cannot be made shows as the folder not being made, just below.
    if (slash != std::string::npos && slash > 0) static_cast<void>(engine::makeDirectories(folder.substr(0, slash)));
    if (::mkdir(folder.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
        error = "cannot create the folder " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot create the folder " + path + ": something else is in its place";
        return false;
    }
    const std::string probe = folder + "/.write-probe";
    if (!engine::AtomicFile::write(probe, "")) {
        error = "cannot write in the folder " + path + " (read-only or not the user's)";
        return false;
    }
    ::unlink(probe.c_str());
    return true;
}

bool emptyFolder(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "refusing to empty a folder with no name";
        return false;
    }
    fs::path target = resolved(path);
    if (samePlace(target, "/") || target == fs::path("/")) {
        error = "refusing to empty \"/\" (" + path + ")";
        return false;
    }
    std::string home = homeFolder();
    if (!home.empty() && samePlace(target, resolved(home))) {
        error = "refusing to empty the home folder (" + path + ")";
        return false;
    }
    std::error_code ec;
    fs::file_status status = fs::symlink_status(target, ec);
    if (!ec && fs::exists(status) && !fs::is_directory(status)) {
        error = path + " is not a folder";
        return false;
    }
    if (!ec && fs::is_directory(status)) {
        // List first, delete after, so the listing never runs over entries being removed.
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        if (ec) {
            error = "cannot list " + path + ": " + ec.message();
            return false;
        }
        for (const fs::path& entry : entries) {
            std::error_code removeError;
            fs::remove_all(entry, removeError);
            if (removeError) {
                error = "cannot delete " + entry.string() + ": " + removeError.message();
                return false;
            }
        }
    }
    return ensureFolder(target.string(), error);
}

}  // namespace host
