#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary
// file in the same folder, are flushed to disk, the temporary is renamed over the target, and the
// folder is flushed so the rename itself survives a power cut.
// A reader sees either the old file or the new one. Safe for concurrent use by multiple threads
// on different paths.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Status.h"

namespace engine {

class DurableSet;

struct AtomicFile {
    // Writes data to path atomically, creating missing parent folders. A failure says which step
    // failed and why; a path that is not writableWithoutLinks is refused. When the failure comes
    // before the rename, any existing file is untouched. Only a failed flush of the folder comes
    // after it: the new file is then in place but may not survive a power cut, and the write still
    // counts as failed. The new file gets mode (less the process's umask); files only the user may
    // read pass 0600.
    static Status write(const std::string& path, std::string_view data, unsigned mode = 0644);

    // The same write and rename without the flushes: the file is recorded in later, whose flush()
    // makes it durable together with the others written in one go (a first-run install). Until
    // then a power cut may lose it, so nothing may count on it before later.flush() succeeds.
    static Status writeDeferred(const std::string& path, std::string_view data, DurableSet& later,
                                unsigned mode = 0644);
};

// The whole file at path (no lookup in any root); nullopt when missing or unreadable.
// Safe for concurrent use.
[[nodiscard]] std::optional<std::string> readWholeFile(const std::string& path);

// Creates a folder and its missing parents; true when it exists afterwards. Refused (false) like
// AtomicFile::write for a path that is not writableWithoutLinks.
[[nodiscard]] bool makeDirectories(const std::string& path);

// True unless a component of path below root (the last one included) is a symbolic link that
// exists. Components that do not exist yet count as none; a path that is not below root at all
// passes. Both are absolute or both relative to the same folder.
bool noLinkBelow(const std::string& root, const std::string& path);

// True when path follows no symbolic link below the writable root or the caches root of
// FileSystem. Every write through this file (AtomicFile::write, makeDirectories) and every
// extraction checks it, so that a link standing in the writable folder can never send the game's
// writes elsewhere (the links are refused, not resolved, whether they point outside or not).
bool writableWithoutLinks(const std::string& path);

}  // namespace engine
