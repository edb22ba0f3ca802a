#pragma once
// File access for the game: three roots (the app's packaged assets, the writable folder and the
// caches folder, each a setting ending in "/"), whole-file reads and atomic whole-file writes.
// Reads are safe from any thread (the install thread copies assets through it); the roots are
// set on the GL thread before any other thread starts. Property lists are read through
// Plist::load (engine/Plist.h).

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Status.h"

namespace engine {

class FileSystem {
 public:
    static FileSystem& instance();

    // Each root is stored with a trailing "/".
    void setAssetsRoot(const std::string& root);
    void setWritableRoot(const std::string& root);
    void setCachesRoot(const std::string& root);
    std::string assetsRoot() const;
    std::string writableRoot() const;
    std::string cachesRoot() const;

    // An absolute path stays as it is; a relative name is looked up in the writable folder, then
    // in the assets. A relative name found in neither comes back joined under the assets root.
    std::string fullPathForName(const std::string& name) const;
    // True for an existing regular file (or folder) at the full path of name.
    bool exists(const std::string& name) const;
    // The whole file at the full path of name; nullopt when missing or unreadable, and for a path
    // below the writable or caches root that passes a symbolic link ("file_read_refused").
    [[nodiscard]] std::optional<std::string> read(const std::string& name) const;
    // Writes an absolute path atomically (see AtomicFile); a relative name goes under the
    // writable root. Emits a "file_written" trace event with the path below the writable root, or
    // "file_not_written" with the path and the reason.
    Status write(const std::string& name, std::string_view data) const;

    // Whether a missing file should pop up a message box; the game turns it off around probes.
    void setPopupNotify(bool on);
    bool popupNotify() const;
    // For readers that treat a missing file as an error (images, atlases, particle files): shows
    // the message box titled kMissingFileTitle with the full path of name as its text, unless the
    // switch above is off. GL thread (see MessageBox). Plain read() never shows it, so probing
    // for a file stays silent.
    static constexpr const char* kMissingFileTitle = "file not found";
    void notifyMissing(const std::string& name) const;

 private:
    FileSystem() = default;
    mutable std::mutex mutex_;
    std::string assets_ = "./";
    std::string writable_ = "./";
    std::string caches_ = "./";
    bool popupNotify_ = true;
};

}  // namespace engine
