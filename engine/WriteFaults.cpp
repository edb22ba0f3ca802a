/*
 * Keeps one process-wide atomic byte budget that writers draw from, with the largest 64-bit value
 * standing for no limit.
 */
#include "engine/WriteFaults.h"

#include <atomic>
#include <cerrno>

namespace engine {

namespace {

// All ones: no limit.
constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};
std::atomic<std::uint64_t> budget{kNoLimit};

}  // namespace

void WriteFaults::setSpaceLeft(std::optional<std::uint64_t> bytes) {
    budget.store(bytes && *bytes != kNoLimit ? *bytes : kNoLimit);
}

std::optional<std::uint64_t> WriteFaults::spaceLeft() {
    const std::uint64_t left = budget.load();
    if (left == kNoLimit) return std::nullopt;
    return left;
}

bool WriteFaults::take(std::size_t size) {
    std::uint64_t left = budget.load();
    while (left != kNoLimit) {
        if (size > left) {
            errno = ENOSPC;
            return false;
        }
        // A failed exchange reloads left, so the size is checked again against the current budget
        // and concurrent takers cannot spend the same bytes.
        if (budget.compare_exchange_weak(left, left - size)) return true;
    }
    return true;
}

}  // namespace engine
