/*
 * Chooses, creates and empties the folders the host writes to. Folder names are handed out with a
 * closing slash, so callers can append a file name directly. Creating and emptying report through
 * a Status whose text names the path, and emptying resolves the path first so that its refusals
 * apply to the real place.
 */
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

// An unset or empty HOME falls back to the user's password entry; an empty result means neither
// source knew a folder.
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

// The file system's own comparison sees through links and different spellings, but it fails for a
// path that does not exist, so the normalised text is compared then.
bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

// "a//" becomes "a/", an empty path becomes "./", and "/" stays as it is.
std::string withTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) path = ".";
    if (path != "/") path.push_back('/');
    return path;
}

std::optional<std::string> defaultWritableFolder(std::string& error) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset.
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

engine::Status ensureFolder(const std::string& path) {
    if (engine::makeDirectories(path)) return engine::Status::success();
    return engine::Status::failure("cannot create the folder " + path);
}

// The mode applies only to the last folder, and only when it is created here, less the bits the
// umask removes; an existing folder keeps its permissions.
engine::Status ensureWritableFolder(const std::string& path, unsigned mode) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    // A parent that cannot be made shows as the folder not being made, just below.
    if (slash != std::string::npos && slash > 0) static_cast<void>(engine::makeDirectories(folder.substr(0, slash)));
    // An existing entry is accepted for now, even a plain file; the stat below sorts that out, and
    // it follows links, so a link to a folder passes.
    if (::mkdir(folder.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
        return engine::Status::failure("cannot create the folder " + path + ": " + std::strerror(errno));
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return engine::Status::failure("cannot create the folder " + path + ": something else is in its place");
    }
    // Writing a real file also catches what permission bits do not show, such as a read-only
    // mount.
    const std::string probe = folder + "/.write-probe";
    if (!engine::AtomicFile::write(probe, "")) {
        return engine::Status::failure("cannot write in the folder " + path + " (read-only or not the user's)");
    }
    ::unlink(probe.c_str());
    return engine::Status::success();
}

engine::Status emptyFolder(const std::string& path) {
    if (path.empty()) {
        return engine::Status::failure("refusing to empty a folder with no name");
    }
    fs::path target = resolved(path);
    // Compared after resolving, so "/tmp/.." is refused as well.
    if (samePlace(target, "/") || target == fs::path("/")) {
        return engine::Status::failure("refusing to empty \"/\" (" + path + ")");
    }
    std::string home = homeFolder();
    // Home is resolved too, so a linked home folder still matches. Only the folder itself is
    // refused, not those below it.
    if (!home.empty() && samePlace(target, resolved(home))) {
        return engine::Status::failure("refusing to empty the home folder (" + path + ")");
    }
    std::error_code ec;
    // A target that does not exist passes both checks below and is simply created at the end.
    fs::file_status status = fs::symlink_status(target, ec);
    if (!ec && fs::exists(status) && !fs::is_directory(status)) {
        return engine::Status::failure(path + " is not a folder");
    }
    if (!ec && fs::is_directory(status)) {
        // List first, delete after, so the listing never runs over entries being removed.
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        if (ec) {
            return engine::Status::failure("cannot list " + path + ": " + ec.message());
        }
        // Stops at the first failure, with the earlier entries already gone. An entry that is a
        // link is removed itself, not what it points to.
        for (const fs::path& entry : entries) {
            std::error_code removeError;
            fs::remove_all(entry, removeError);
            if (removeError) {
                return engine::Status::failure("cannot delete " + entry.string() + ": " + removeError.message());
            }
        }
    }
    return ensureFolder(target.string());
}

}  // namespace host
