#pragma once
// Whether a downloaded archive (the resource pack, a card or story archive) is whole before it is
// kept: it opens as a ZIP archive, holds at least one file, and every entry reads back whole
// (length and CRC as its header says, no entry above the extractor's size cap, no entry the
// extractor would refuse as neither file nor folder). A truncated or garbled download, or one that
// would unpack to nothing, fails the check, so it is never stamped as installed.
//
// Any thread; each call uses its own reader.

#include <string>
#include <string_view>

#include "engine/Status.h"

class ArchiveCheck {
 public:
    // Checks the archive at path. A failure says why (and names the entry at fault).
    static engine::Status check(const std::string& path);
    // What writeChecked did: the archive is in place; it was broken (nothing kept); or it could
    // not be written (a full disk, a folder that cannot be made). reason says why when not Kept.
    struct Written {
        enum class Outcome { Kept, Broken, NotWritten } outcome = Outcome::Kept;
        std::string reason;
        bool kept() const { return outcome == Outcome::Kept; }
    };
    // Puts bytes in place at path (atomically, made durable) only when they check out as above;
    // otherwise nothing is kept and what stood at path stays. The bytes are checked in a
    // temporary file beside path (one a kill leaves is removed at the next start).
    static Written writeChecked(const std::string& path, std::string_view bytes);
    // True for a name the game keeps as an archive: ".dat" (the resource pack) or ".zip".
    static bool isArchiveName(std::string_view name);
};
