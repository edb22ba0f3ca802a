// Whole-file writes: a failure names the step that failed and leaves what was there; a success
// leaves only the new file. Deferred writes put the file in place the same way and leave its
// flush to a DurableSet, whose flush reports a file it cannot flush and then keeps the set.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/DurableSet.h"
#include "engine/LeftoverTemporaries.h"
#include "engine/Trace.h"
#include "engine/WriteFaults.h"

namespace {

using testing_support::TempFolder;

TEST(AtomicFile, FailureSaysWhichStepFailedAndLeavesTheFolderAsItWas) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("blocker"), "a file where a folder should be");
    // This also creates taken itself as a folder, and a file cannot be renamed over a folder.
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
    // The two names are blocker and taken, so a third entry would be a leftover from one of the
    // failed writes.
    EXPECT_EQ(dir.names().size(), 2u) << "no temporary file is left behind";
}

TEST(AtomicFile, SuccessReplacesTheFileWholeAndLeavesNothingElse) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("a.txt"), "old");
    const engine::Status written = engine::AtomicFile::write(dir.file("a.txt"), "new contents");
    EXPECT_TRUE(written) << written.reason();
    EXPECT_TRUE(written.reason().empty());
    EXPECT_EQ(TempFolder::readAll(dir.file("a.txt")), "new contents");
    // Comparing the whole list, not just the contents, also catches a temporary file left beside
    // the target.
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
    // The new contents are already readable at this point; the set being non-empty shows that the
    // flush to disk is still owed.
    EXPECT_FALSE(later.empty());

    const engine::Status refused = engine::AtomicFile::writeDeferred(dir.root(), "new", later);
    EXPECT_NE(refused.reason().find("no file name"), std::string::npos) << refused.reason();
}

TEST(DurableSet, FlushForgetsWhatItFlushedAndKeepsEverythingWhenOneFileCannotBeFlushed) {
    TempFolder dir;
    engine::DurableSet later;
    // Nothing has created the folder kept yet, so the deferred write has to make it, as well as
    // the file.
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("kept/a.txt"), "a", later));
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("gone.txt"), "b", later));
    // The file vanishes between its write and the flush. That must count as success and be
    // forgotten, or one deleted file would make every later flush fail.
    std::filesystem::remove(dir.file("gone.txt"));
    const engine::Status flushed = later.flush();
    EXPECT_TRUE(flushed) << "a file removed since has nothing to keep: " << flushed.reason();
    EXPECT_TRUE(later.empty());

    // A link standing where a written file was is never followed: the flush fails and says which.
    ASSERT_TRUE(engine::AtomicFile::writeDeferred(dir.file("kept/b.txt"), "b", later));
    std::filesystem::remove(dir.file("kept/b.txt"));
    // The link points at a real file that could be flushed without trouble, so following it would
    // report success although the file written as b.txt is gone.
    std::filesystem::create_symlink(dir.file("kept/a.txt"), dir.file("kept/b.txt"));
    const engine::Status refused = later.flush();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason().find("kept/b.txt"), std::string::npos) << refused.reason();
    EXPECT_FALSE(later.empty()) << "what could not be flushed waits for the next flush";
}

}  // namespace

namespace {

// The id of a process that has just ended (a child that exited and was reaped).
long endedProcessId() {
    // The child leaves through _exit so that it runs none of the exit handlers and flushes none of
    // the buffered output copied from the test process. The parent then waits for it, because an
    // unreaped child remains a zombie whose id still looks like that of an existing process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

TEST(WriteFaults, AFullDiskFailsTheWriteAsTheSystemWouldAndKeepsTheOldFileUntilSpaceReturns) {
    TempFolder dir;
    TempFolder::writeAll(dir.file("a.txt"), "old");
    // The budget is counted in bytes: writing 12345 uses up all five, which leaves 0, so the
    // single byte written next to a.txt no longer fits.
    engine::WriteFaults::setSpaceLeft(5);
    EXPECT_TRUE(engine::AtomicFile::write(dir.file("b.txt"), "12345")) << "what fits is written";
    const engine::Status full = engine::AtomicFile::write(dir.file("a.txt"), "x");
    EXPECT_NE(full.reason().find("No space left on device"), std::string::npos) << full.reason();
    EXPECT_EQ(engine::WriteFaults::spaceLeft(), std::optional<std::uint64_t>(0));
    EXPECT_EQ(TempFolder::readAll(dir.file("a.txt")), "old");
    // Sorting makes the comparison independent of the order in which the folder is listed.
    std::vector<std::string> names = dir.names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt"})) << "no temporary is left behind";

    // The limit belongs to the process, not to one object, so lifting it here also keeps it from
    // reaching later tests.
    engine::WriteFaults::setSpaceLeft(std::nullopt);
    EXPECT_TRUE(engine::AtomicFile::write(dir.file("a.txt"), "new"));
    EXPECT_EQ(TempFolder::readAll(dir.file("a.txt")), "new");
}

TEST(LeftoverTemporaries, StartRemovesOnlyTheTemporariesOfProcessesThatNoLongerRun) {
    TempFolder dir;
    const std::string ended = std::to_string(endedProcessId());
    const std::string mine = std::to_string(::getpid());
    // A removable name ends in tmp or part, then a process id, then a counter, as in top.tmp.ID.3
    // where ID has ended. Each kept row breaks one part of that rule, except the one whose id is
    // this test process, which is well formed but still in use.
    const struct {
        const char* kept;  // null: removed
        std::string name;
    } files[] = {
        {nullptr, "ZQ/ZQUserGameData.xml.tmp." + ended + ".0"},
        {nullptr, "ZQ/Image/avatar/a.png.part." + ended + ".12"},
        {nullptr, "top.tmp." + ended + ".3"},
        {"its writer still runs", "ZQ/b.xml.tmp." + mine + ".1"},
        {"no temporary", "ZQ/ZQUserGameData.xml"},
        {"no process id", "ZQ/notes.tmp.txt"},
        {"no counter", "ZQ/c.tmp." + ended},
        {"another kind", "ZQ/d.bak." + ended + ".1"},
        {"not a number", "ZQ/e.tmp.12a.1"},
    };
    for (const auto& f : files) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(f.name)).parent_path());
        TempFolder::writeAll(dir.file(f.name), "x");
    }
    engine::trace::Capture trace;
    // Only the first three rows qualify, and they lie at different depths, so the search has to
    // descend into subfolders.
    EXPECT_EQ(engine::LeftoverTemporaries::removeBelow(dir.root()), 3);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(std::filesystem::exists(dir.file(f.name)), f.kept != nullptr) << (f.kept ? f.kept : "removed");
    }
    ASSERT_EQ(trace.named("leftover_removed").size(), 3u);
    // A folder that does not exist is no error; there is simply nothing to remove.
    EXPECT_EQ(engine::LeftoverTemporaries::removeBelow(dir.file("missing")), 0);
    // This ties the writer to the cleanup: the name made for a temporary must carry the id that
    // the cleanup later reads back, or live files could be taken for leftovers.
    EXPECT_EQ(engine::LeftoverTemporaries::ownerOf(engine::LeftoverTemporaries::tempName("x/y.xml", "tmp")),
              ::getpid());
}

}  // namespace
