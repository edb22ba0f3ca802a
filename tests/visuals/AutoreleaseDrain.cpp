// Drains the autorelease pool after every test, as the director does after every frame, so
// that objects created autoreleased by a test are released (and leaks show as leaks).

#include <gtest/gtest.h>

#include "engine/Ref.h"

namespace {

class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::current().drain(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();

}  // namespace
