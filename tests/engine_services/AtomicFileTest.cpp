// Whole-file writes: a failure names the step that failed and leaves what was there; a success
// leaves only the new file. Deferred writes put the file in place the same way and leave its
// flush to a DurableSet, whose flush reports a file it cannot flush and then keeps the set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/DurableSet.h"

namespace {

using testing_support::TempFolder;

TEST(AtomicFile, FailureSaysWhichStepFailedAndLeavesTheFolderAsItWas) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("blocker"), "a file where a folder should be");
    std::filesystem::create_directories(dir.file("taken/inside"));
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"no file name", dir.root(), "no file name"},
        {"a file in place of the folder", dir.file("blocker/x.txt"), "cannot make the folder"},
        {"a folder in place of the file", dir.file("taken"), "cannot rename over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Status written = engine::AtomicFile::write(c.path, "new");
        EXPECT_FALSE(written);
        EXPECT_NE(written.reason().find(c.reason), std::string::npos) << written.reason();
    }
    EXPECT_EQ(TempFolder::readAll(dir.file("blocker")), "a file where a folder should be");
    EXPECT_EQ(dir.names().size(), 2u) << "no temporary file is left behind";
}

TEST(AtomicFile, SuccessReplacesTheFileWholeAndLeavesNothingElse) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("a.txt"), "old");
    const engine::Status written = engine::AtomicFile::write(dir.file("a.txt"), "new contents");
    EXPECT_TRUE(written) << written.reason();
    EXPECT_TRUE(written.reason().empty());
    EXPECT_EQ(TempFolder::readAll(dir.file("a.txt")), "new contents");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
}

TEST(AtomicFile, DeferredWriteReplacesTheFileWholeAndRecordsItForTheFlush) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("a.txt"), "old");
    engine::DurableSet later;
    const engine::Status written = engine::AtomicFile::writeDeferred(dir.file("a.txt"), "new contents", later);
    EXPECT_TRUE(written) << written.reason();
    EXPECT_EQ(TempFolder::readAll(dir.file("a.txt")), "new contents");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(later.empty());

    const engine::Status refused = engine::AtomicFile::writeDeferred(dir.root(), "new", later);
    EXPECT_NE(refused.reason().find("no file name"), std::string::npos) << refused.reason();
}

TEST(DurableSet, FlushForgetsWhatItFlushedAndKeepsEverythingWhenOneFileCannotBeFlushed) {
    TempFolder dir;
    engine::DurableSet later;
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("kept/a.txt"), "a", later));
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("gone.txt"), "b", later));
    std::filesystem::remove(dir.file("gone.txt"));
    const engine::Status flushed = later.flush();
    EXPECT_TRUE(flushed) << "a file removed since has nothing to keep: " << flushed.reason();
    EXPECT_TRUE(later.empty());

    // A link standing where a written file was is never followed: the flush fails and says which.
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("kept/b.txt"), "b", later));
    std::filesystem::remove(dir.file("kept/b.txt"));
    std::filesystem::create_symlink(dir.file("kept/a.txt"), dir.file("kept/b.txt"));
    const engine::Status refused = later.flush();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason().find("kept/b.txt"), std::string::npos) << refused.reason();
    EXPECT_FALSE(later.empty()) << "what could not be flushed waits for the next flush";
}

}  // namespace
