// A full story's archive unpacked into the writable folder: its entries stay inside it, and an
// archive that does not unpack whole (an entry escaping the folder, an absolute entry, a cut
// archive, an unsafe archive name) is neither blanked nor stamped, so the next visit fetches it
// again. A good one is unpacked, blanked and stamped.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "game/zq/ui/campaign/StoryScreen.h"
#include "tools/ZipBuilder.h"

namespace {

using testing_support::TempFolder;

constexpr const char* kBlanked = "this file has delete";

// The writable folder is "writable/" inside a sandbox, so a file written beside it shows.
class StoryArchive : public ::testing::Test {
 protected:
    void SetUp() override {
        std::filesystem::create_directories(writable());
        previous_ = engine::FileSystem::instance().writableRoot();
        engine::FileSystem::instance().setWritableRoot(writable() + "/");
    }
    void TearDown() override { engine::FileSystem::instance().setWritableRoot(previous_); }

    std::string writable() const { return sandbox_.file("writable"); }
    std::string archive() const { return writable() + "/ZQ_Story_9.zip"; }

    TempFolder sandbox_;
    std::string previous_;
};

TEST_F(StoryArchive, AnArchiveThatDoesNotUnpackWholeWritesNothingOutsideAndIsKept) {
    const struct {
        const char* name;
        tools::ZipBuilder zip;
        bool cut;
    } cases[] = {
        {"an entry climbing out", tools::ZipBuilder().file("ZQ/a.png", "a").file("../x", "escaped"), false},
        {"an absolute entry", tools::ZipBuilder().file("/tmp/zq-story-absolute-x", "escaped"), false},
        {"a cut archive", tools::ZipBuilder().file("ZQ/a.png", std::string(4000, 'a')).file("ZQ/b.png", "b"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.zip.write(archive()));
        if (c.cut) std::filesystem::resize_file(archive(), std::filesystem::file_size(archive()) / 2);
        const std::string before = TempFolder::readAll(archive());
        EXPECT_FALSE(StoryScreen::unpackArchive(writable() + "/", "ZQ_Story_9.zip"));
        EXPECT_FALSE(std::filesystem::exists(sandbox_.file("x"))) << "nothing beside the writable folder";
        EXPECT_FALSE(std::filesystem::exists("/tmp/zq-story-absolute-x"));
        EXPECT_EQ(TempFolder::readAll(archive()), before) << "the archive is not blanked";
        EXPECT_FALSE(std::filesystem::exists(writable() + "/copycomplete.txt")) << "nothing is stamped";
    }
    EXPECT_FALSE(StoryScreen::unpackArchive(writable() + "/", "../ZQ_Story_9.zip")) << "an unsafe archive name";
}

TEST_F(StoryArchive, AGoodArchiveIsUnpackedInsideAndBlanked) {
    ASSERT_TRUE(tools::ZipBuilder().folder("ZQ/").file("ZQ/en/Image/ZQ_Story_BG_9.jpg", "jpeg").write(archive()));
    ASSERT_TRUE(StoryScreen::unpackArchive(writable() + "/", "ZQ_Story_9.zip"));
    EXPECT_EQ(TempFolder::readAll(writable() + "/ZQ/en/Image/ZQ_Story_BG_9.jpg"), "jpeg");
    EXPECT_EQ(TempFolder::readAll(archive()), kBlanked);
}

}  // namespace
