// The story screens on the game's road (the screen driver), opened from the home screen as the map
// information's story button opens them: the full story fetches and unpacks its archive, plays its
// sounds one after another and shows its continue mark after the last, and leaves once however
// often it is pressed; a cut archive blanks nothing and its popup fetches again; the talk shows
// done (107) on its last line and leads on to the result fed "0"; a story before a battle starts
// it, once; the scenario's last page ignores next.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devserver/Fault.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;
using testing_support::TempFolder;

// The home screen's entry chain closed as it opens, then the story screen opened with parameter.
std::string openStory(const std::string& layout, const std::string& parameter) {
    const std::string sample = TempFolder::readAll(std::filesystem::path(ZQ_SOURCE_DIR) / "host/samples/map_info.script");
    std::string road = sample.substr(0, sample.find("on home_chain step=banners +30 map 5"));
    road += "on home_chain step=banners +30 map 9\n";
    return road + "on home_chain step=banners +31 middle " + layout + " " + parameter + "\n";
}

double secondsOf(const Json::Value& event) {
    return event["t"].asDouble();
}

TEST(StoryScreen, TheFullStoryUnpacksItsArchiveAndTimesItsSounds) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(openStory("ZQBattle_FullStoryMiddleDialog.xml", "ZQBattle_MapInfoMiddleDialog.xml:3") +
                                     "on story_indicator +30 press 105\n"
                                     "on story_indicator +31 press 105\n"
                                     "on story_left +30 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_NE(run.find("story_opened", {{"story", "3"}, {"found", "true"}}), nullptr) << "looked up by the story id";
    EXPECT_NE(run.find("full_screen", {{"on", "true"}}), nullptr);
    EXPECT_NE(run.find("story_archive", {{"state", "fetching"}, {"file", "ZQ_Story_3.zip"}}), nullptr);
    EXPECT_NE(run.find("story_archive", {{"state", "unpacked"}, {"blanked", "true"}}), nullptr);
    EXPECT_NE(run.find("devserver_request", {{"method", "GET"}, {"path", "/ZQ_Story_3.zip"}}), nullptr);
    EXPECT_NE(run.find("file_written", {{"path", "ZQ_Story_3.zip"}}), nullptr);
    EXPECT_TRUE(std::filesystem::exists(driver.options().writable + "/ZQ/en/Image/ZQ_Story_BG_3.jpg"))
        << "the archive's picture is unpacked into the writable folder";

    const std::vector<Json::Value> sounds = run.events("story_sound");
    const std::vector<Json::Value> indicator = run.events("story_indicator");
    ASSERT_EQ(sounds.size(), 3u);
    ASSERT_EQ(indicator.size(), 1u);
    // Play times 1.5, 2 and 0.5: at 0, 1.5 and 3.5 s, the mark at 4 s (a frame either way).
    const double start = secondsOf(sounds[0]);
    EXPECT_NEAR(secondsOf(sounds[1]) - start, 1.5, 0.05);
    EXPECT_NEAR(secondsOf(sounds[2]) - start, 3.5, 0.05);
    EXPECT_NEAR(secondsOf(indicator[0]) - start, 4.0, 0.05);

    EXPECT_EQ(run.events("story_left").size(), 1u) << "a double press leaves once";
    EXPECT_NE(run.find("middle_changed", {{"name", "BATTLE_MAPINFO"}}), nullptr);
    EXPECT_NE(run.find("full_screen", {{"on", "false"}}), nullptr);
}

TEST(StoryScreen, ACutArchiveBlanksNothingAndItsPopupFetchesAgain) {
    ScreenDriver driver;
    driver.options().downloadFaults.emplace_back("ZQ_Story_3.zip", *devserver::parseFault("cutshort#1"));
    const ScreenRun run = driver.run(openStory("ZQBattle_FullStoryMiddleDialog.xml", "ZQBattle_MapInfoMiddleDialog.xml:3") +
                                     "on story_archive state=fetch_failed +20 press 105\n"
                                     "on story_indicator +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    const long failed = run.indexOf("story_archive", {{"state", "fetch_failed"}});
    ASSERT_GE(failed, 0) << "the cut archive is refused";
    const long unpacked = run.indexOf("story_archive", {{"state", "unpacked"}});
    ASSERT_GT(unpacked, failed) << "the popup's button fetched it again";
    EXPECT_EQ(run.events("story_archive").size(), 4u) << "fetching, refused, fetching, unpacked";
    EXPECT_NE(run.find("popup_text", {{"text", "The connection to the server was lost. Please try again."}}), nullptr);
}

TEST(StoryScreen, TheTalksLastLineShowsDoneWhichLeadsOnToTheResult) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(openStory("ZQBattle_TalkingMiddleDialog.xml", "ZQBattle_ResultMiddleDialog.xml:2") +
                                     "on middle_changed name=BATTLE_TALK +20 press 106\n"
                                     "on middle_changed name=BATTLE_TALK +40 press 106\n"
                                     "on middle_changed name=BATTLE_TALK +60 press 106\n"
                                     "on middle_changed name=BATTLE_TALK +70 widgets 107\n"
                                     "on middle_changed name=BATTLE_TALK +80 press 107\n"
                                     "on middle_changed name=BATTLE_RESULT +20 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_NE(run.find("story_opened", {{"story", "2"}, {"found", "true"}}), nullptr);
    EXPECT_NE(run.find("story_line", {{"line", "3"}, {"last", "true"}}), nullptr);
    EXPECT_EQ(run.find("story_line", {{"line", "4"}}), nullptr);
    EXPECT_NE(run.find("story_left", {{"battle", "false"}}), nullptr);
    EXPECT_NE(run.find("middle_update_data", {{"parameter", "0"}}), nullptr) << "the result is fed \"0\"";
}

// The sample scenario of story 1 has two pages: the second shows done, and a further 106 finds no
// page to turn.
TEST(StoryScreen, TheScenariosLastPageIgnoresNext) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(openStory("ZQBattle_ScenarioMiddleDialog.xml", "ZQBattle_MapInfoMiddleDialog.xml:1") +
                                     "on middle_changed name=BATTLE_SCENARIO +40 press 106\n"
                                     "on middle_changed name=BATTLE_SCENARIO +60 press 106\n"
                                     "on middle_changed name=BATTLE_SCENARIO +80 press 107\n"
                                     "on middle_changed name=BATTLE_MAPINFO +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_NE(run.find("story_shown", {{"story", "1"}, {"kind", "scenario"}, {"pages", "2"}}), nullptr);
    EXPECT_NE(run.find("story_page", {{"page", "1"}, {"pages", "2"}}), nullptr);
    EXPECT_NE(run.find("story_page", {{"page", "2"}, {"pages", "2"}}), nullptr);
    EXPECT_EQ(run.events("story_page").size(), 2u) << "no third page";
    EXPECT_NE(run.find("middle_changed", {{"name", "BATTLE_MAPINFO"}}), nullptr);
}

// A story opened before a battle leaves into the battle scene itself, and a double press of 105
// leaves once.
TEST(StoryScreen, ABeforeBattleTalkStartsTheBattleOnce) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(openStory("ZQBattle_TalkingMiddleDialog.xml", "ZQBattle_StartMiddleDialog.xml:2") +
                                     "on middle_changed name=BATTLE_TALK +30 press 105\n"
                                     "on middle_changed name=BATTLE_TALK +31 press 105\n"
                                     "on story_left +60 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_EQ(run.events("story_left").size(), 1u);
    EXPECT_NE(run.find("story_left", {{"battle", "true"}}), nullptr);
    EXPECT_NE(run.find("scene_created", {{"id", "4"}, {"class", "ZQBattleScene"}}), nullptr);
    EXPECT_EQ(run.find("full_screen", {{"on", "false"}}), nullptr) << "the battle scene replaces the menu's look";
}

}  // namespace
