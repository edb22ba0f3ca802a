// Whole-file writes: a failure names the step that failed and leaves what was there; a success
// leaves only the new file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"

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

}  // namespace
