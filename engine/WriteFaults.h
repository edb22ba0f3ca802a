#pragma once
// A disk that fills, for tests and the desktop host: while a budget is set, every write of the
// engine's file writers (AtomicFile and the extractor's temporary files) takes its bytes from it,
// and a write that needs more than is left fails as the system's own write does on a full disk
// (errno ENOSPC, "No space left on device"). Without a budget (the default) nothing changes.
//
// Safe for concurrent use by multiple threads (the install thread writes too).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

class WriteFaults {
 public:
    // The bytes that may still be written; nullopt lifts the limit (space has returned).
    static void setSpaceLeft(std::optional<std::uint64_t> bytes);
    static std::optional<std::uint64_t> spaceLeft();
    // Takes size bytes from the budget. False, with errno set to ENOSPC and the budget unchanged,
    // when they do not fit.
    [[nodiscard]] static bool take(std::size_t size);
};

}  // namespace engine
