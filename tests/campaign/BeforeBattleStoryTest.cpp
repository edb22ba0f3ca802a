// The story a battle of a map opens before it starts: the map's unviewed story of the
// before-battle table, its screen chosen by its kind and fed the start screen and its id; none
// for a viewed story, an after-battle one or a kind without a screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Trace.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/campaign/MapInfoContent.h"
#include "maps/MapsFixture.h"

namespace {

class BeforeBattleStory : public maps_test::TablesTest {
 protected:
    void SetUp() override {
        TablesTest::SetUp();
        writeFile("ZQ/ZQUserGameData.xml", "<ROOT/>");
        writeFile("ZQ/data/ZQ_StoryInfo.xml",
                  "<ZQ_StoryInfo>"
                  "<S ID=\"4\" mapID=\"7\" storyType=\"1\" actionType=\"0\"/>"
                  "<S ID=\"5\" mapID=\"8\" storyType=\"0\" actionType=\"0\"/>"
                  "<S ID=\"6\" mapID=\"9\" storyType=\"2\" actionType=\"0\"/>"
                  "<S ID=\"7\" mapID=\"10\" storyType=\"1\" actionType=\"1\"/>"
                  "<S ID=\"8\" mapID=\"11\" storyType=\"5\" actionType=\"0\"/>"
                  "</ZQ_StoryInfo>");
        store_ = std::make_unique<maps_test::TestStore>();
        stories_.setLocalStore(store_.get());
        stories_.initXmlData();
    }
    std::unique_ptr<maps_test::TestStore> store_;
    ZQStoryInfoData stories_;
};

TEST_F(BeforeBattleStory, TheMapsUnseenStoryOpensByItsKind) {
    const struct {
        int map;
        const char* layout;  // empty: no story
        const char* parameter;
    } cases[] = {
        {7, "ZQBattle_TalkingMiddleDialog.xml", "ZQBattle_StartMiddleDialog.xml:4"},
        {8, "ZQBattle_ScenarioMiddleDialog.xml", "ZQBattle_StartMiddleDialog.xml:5"},
        {9, "ZQBattle_FullStoryMiddleDialog.xml", "ZQBattle_StartMiddleDialog.xml:6"},
        {10, "", ""},  // told after the battle
        {11, "", ""},  // a kind without a screen
        {12, "", ""},  // no story
    };
    engine::trace::Capture capture;
    for (const auto& c : cases) {
        const auto story = DungeonEntry::unseenStoryBefore(stories_, c.map);
        EXPECT_EQ(story ? story->layout : std::string(), c.layout) << c.map;
        EXPECT_EQ(story ? story->parameter : std::string(), c.parameter) << c.map;
    }
    EXPECT_EQ(capture.named("story_type_unknown").size(), 1u);
}

TEST_F(BeforeBattleStory, AViewedStoryIsNotToldAgain) {
    stories_.setViewThisStoryByID(4);
    EXPECT_FALSE(DungeonEntry::unseenStoryBefore(stories_, 7));
    EXPECT_TRUE(DungeonEntry::unseenStoryBefore(stories_, 8));
}

}  // namespace

// The map information's story: the before-battle one when the map has one, else the after-battle
// one, viewed or not.
TEST_F(BeforeBattleStory, TheMapInformationOffersTheStoryBeforeElseAfter) {
    const struct {
        int map;
        int story;  // 0: none
    } cases[] = {{7, 4}, {10, 7}, {11, 8}, {12, 0}};
    stories_.setViewThisStoryByID(4);
    for (const auto& c : cases) {
        const auto story = MapInfoContent::story(stories_, c.map);
        EXPECT_EQ(story ? story->storyId : 0, c.story) << c.map;
    }
}
