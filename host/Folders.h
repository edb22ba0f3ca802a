#pragma once
// The folders a run uses: the packaged assets (read only), the writable folder (the app's own
// storage) and the caches folder inside it, plus the first-run reset of the writable folder.

#include <optional>
#include <string>

#include "engine/Status.h"

namespace host {

struct Folders {
    std::string assets;  // each ends in "/"
    std::string writable;
    std::string caches;
    std::string secrets;  // the secret store's folder; made (user-only) by the store on first use
};

// "$XDG_DATA_HOME/zq-host" when that variable holds an absolute path, else
// "$HOME/.local/share/zq-host". Empty with a reason in error when neither is known.
[[nodiscard]] std::optional<std::string> defaultWritableFolder(std::string& error);

// The caches folder that belongs to a writable folder: its ".cache" subfolder, so that a fresh
// start clears both and writes to either show below the writable folder in the trace.
std::string cachesFolderFor(const std::string& writable);

// The folder of the secret store's key and secrets files that belongs to a writable folder: its
// ".secrets" subfolder. Not the caches folder, which the platform may clear: the account would be
// lost with it.
std::string secretsFolderFor(const std::string& writable);

// Deletes everything inside path (symbolic links are removed, never followed) and leaves the
// folder itself, creating it when missing. Refuses "/" and the home folder itself, however they
// are spelled. A failure with a one-line reason on refusal or failure.
engine::Status emptyFolder(const std::string& path);

// Makes sure a folder exists; a failure with a reason when it cannot be created.
engine::Status ensureFolder(const std::string& path);

// Makes sure a folder exists (made with mode when missing) and that a file can be written in it
// (a probe file is written and removed); a failure with a reason naming the folder when it cannot
// be made or written, as on a read-only disk.
engine::Status ensureWritableFolder(const std::string& path, unsigned mode);

// path with exactly one trailing "/".
std::string withTrailingSlash(std::string path);

}  // namespace host
