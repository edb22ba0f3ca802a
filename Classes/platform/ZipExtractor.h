#pragma once
// Unpacks a ZIP archive below a destination folder by the house rules for archives from outside
// (the installed resource archive, downloaded card and story archives, patches):
//   - Entries are handled one by one, each streamed to disk; nothing is held whole in memory.
//   - An entry is a folder when its name ends in "/" or its DOS folder bit (0x10) is set; a file
//     when its DOS archive bit (0x20) is set or it was made on a Unix host with a regular-file
//     mode. Any other entry (a symbolic link, an entry with neither bit from a DOS host) stops
//     the extraction with a failure.
//   - Entry names are joined under the destination by SafePath; a refused name stops the
//     extraction, so nothing is ever written outside the destination.
//   - A symbolic link already standing in an entry's path below the destination or the writable
//     root stops the extraction: links are never followed, so they cannot lead writes elsewhere.
//   - An entry whose header claims more than the size cap is refused before anything is written.
//   - A file is written to a temporary name beside its target and renamed over it only once
//     every byte has arrived and the CRC matches: a damaged entry never replaces a good file and
//     a half-written file never appears under its real name.
// Extraction stops at the first failure; what was written before stays (the caller retries the
// whole archive). Emits no trace events, so it may run on a worker thread; distinct calls may run
// on distinct threads for distinct destinations.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Status.h"

#include "platform/XUnzip.h"

class ZipExtractor {
 public:
    enum class EntryKind { File, Folder, Unsupported };

    // The DOS attribute bits and the Unix host number of the "version made by" field.
    static constexpr std::uint32_t kDosFolderBit = 0x10;
    static constexpr std::uint32_t kDosArchiveBit = 0x20;
    static constexpr int kUnixHost = 3;

    // Entries larger than this are refused by default (by the extraction and by the resource pack).
    static constexpr std::uint64_t kDefaultEntrySizeCap = std::uint64_t{256} << 20;

    // The process-wide entry size cap (a setting; any thread).
    static std::uint64_t entrySizeCap();
    static void setEntrySizeCap(std::uint64_t bytes);

    // How the rules above classify an entry.
    static EntryKind kindOf(const XUnzipEntry& entry);

    struct Progress {
        // Called once, before any entry is handled, with the number of entries.
        std::function<void(std::int32_t entries)> started;
        // Called each time a file entry's target has been opened for writing.
        std::function<void()> fileStarted;
        // Called each time a file entry is in place under its name, with that path. Entries are
        // written without a flush: a caller that needs them durable flushes them (DurableSet).
        std::function<void(const std::string& path)> fileWritten;
    };

    struct Result {
        // Success only when every entry was handled; else why it failed, for logs.
        engine::Status status = engine::Status::failure("not extracted");
        std::int32_t entries = 0;       // entries in the archive (0 when it could not be opened)
        std::int32_t filesWritten = 0;  // file entries written completely
        std::int32_t foldersMade = 0;
        std::string failedEntry;  // the entry that stopped the extraction ("" when none)
    };

    // Unpacks every entry of the archive at zipPath below destRoot (which must exist or be
    // creatable). The status succeeds only when every entry was handled.
    static Result extract(const std::string& zipPath, const std::string& destRoot,
                          const Progress& progress = {});
};
