#pragma once
// Gives the disk its room back (engine::WriteFaults without a budget) when the scope ends, so that
// a test that fills the disk leaves none of it to the tests after it, however it ends.

#include <optional>

#include "engine/WriteFaults.h"

namespace testing_support {

struct DiskSpaceGuard {
    DiskSpaceGuard() = default;
    DiskSpaceGuard(const DiskSpaceGuard&) = delete;
    DiskSpaceGuard& operator=(const DiskSpaceGuard&) = delete;
    ~DiskSpaceGuard() { engine::WriteFaults::setSpaceLeft(std::nullopt); }
};

}  // namespace testing_support
