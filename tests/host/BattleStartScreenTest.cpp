// The battle start screen on the game's road (the screen driver): map 5 chosen and the screen
// opened from the main menu, start pressed twice. One entry goes out; its reply's battle is set up
// and started, or its failure answered with the popup whose button leads where the code says.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The start screen of map 5 from the main menu, and one press of its start button.
const std::string kOpenOnce =
    "on start_ready press 50105\n"
    "on middle_changed name=MAIN +20 map 5\n"
    "on middle_changed name=MAIN +21 middle ZQBattle_StartMiddleDialog.xml\n"
    "on middle_changed name=BATTLE_START +40 press 105\n";
// The same with a second press in the next frame, while the entry waits for its reply.
const std::string kOpen = kOpenOnce + "on middle_changed name=BATTLE_START +41 press 105\n";

TEST(BattleStartScreen, TwoPressesSendOneEntryAndTheBattleStartsWithItsPicturesFetched) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kOpen + "on scene_replaced class=ZQBattleScene +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto entries = run.requestsFor("dungeon_enter");
    ASSERT_EQ(entries.size(), 1u) << "the second press waits for the reply";
    const devserver::LoggedRequest& entry = entries[0];
    const auto field = [&entry](const std::string& name) {
        for (const auto& [key, value] : entry.fields)
            if (key == name) return value;
        return std::string("(absent)");
    };
    EXPECT_EQ(field("slMapInfoID"), "5");
    EXPECT_EQ(field("slFriendUniqueNumber"), "0");
    for (const char* name : {"slSacrifiedUnique1", "slSacrifiedUnique2", "slSacrifiedUnique3", "slSacrifiedUnique4"})
        EXPECT_EQ(field(name), "0") << name;
    EXPECT_EQ(field("sl64MaterialParam1"), "(absent)");
    EXPECT_NE(field("ssActiveSlotID"), "(absent)");

    const Json::Value* entered = run.find("dungeon_entered", {{"map", "5"}});
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ((*entered)["stages"].asInt(), 2);
    // Every picture of the list is fetched (or found) in order before the battle starts.
    std::vector<std::string> fetched;
    for (const Json::Value& e : run.events("card_download"))
        if (e["state"].asString() == "fetching") fetched.push_back(e["name"].asString());
    EXPECT_EQ(static_cast<int>(fetched.size()), (*entered)["pictures"].asInt());
    const long finished = run.indexOf("card_download", {{"state", "finished"}});
    const long battle = run.indexOf("scene_replaced", {{"class", "ZQBattleScene"}});
    ASSERT_GE(finished, 0);
    EXPECT_GT(battle, finished);
    // The starting state is saved after the last picture, before the battle's scene.
    bool saved = false;
    for (long i = finished; i < battle; ++i)
        saved = saved || (run.trace[static_cast<std::size_t>(i)]["ev"].asString() == "file_written" &&
                          run.trace[static_cast<std::size_t>(i)]["path"].asString() == "ZQ/ZQOriginalBattleData.xml");
    EXPECT_TRUE(saved);
    EXPECT_NE(run.find("popup_opened", {{"layout", "ZQNetworkDownloading.xml"}}), nullptr);
}

TEST(BattleStartScreen, AFailedEntryAnswersWithItsPopupAndItsButtonLeadsOn) {
    const struct {
        const char* name;
        const char* fault;
        const char* text;   // the popup's text (empty: no popup)
        // An event after the reply: the popup's press closing it (its zone list is not built
        // yet), the sign-in's scene, the world map.
        const char* after;
    } cases[] = {
        {"refused", "errcode:11000", "Something went wrong (error 11000).", "popup_closed"},
        {"out of stamina", "errcode:11002", "Not enough stamina to enter this map.", "popup_closed"},
        {"identity refused without a database code", "errcode:11006", "Your session has ended. Please sign in again.", "scene_replaced"},
        {"the world map only", "errcode:11021", "", "middle_changed"},
        {"the connection lost", "drop", "", "popup_opened"},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        // One press: a second one could land after a failure's popup closed and start again.
        const ScreenRun run = driver.run(std::string("@1 fault dungeon_enter ") + c.fault + "\n" + kOpenOnce +
                                         "on reply_ladder cmd=dungeon_enter +10 press 105\n"
                                         "on reply_ladder cmd=dungeon_enter +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name;
        EXPECT_EQ(run.requestsFor("dungeon_enter").size(), 1u) << c.name;
        EXPECT_EQ(run.find("scene_replaced", {{"class", "ZQBattleScene"}}), nullptr) << c.name;
        EXPECT_EQ(run.find("dungeon_entered"), nullptr) << c.name;
        const long judged = run.indexOf("reply_ladder", {{"cmd", "dungeon_enter"}});
        ASSERT_GE(judged, 0) << c.name;
        if (*c.text) {
            const std::vector<std::string> texts = run.popupTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.name;
        }
        bool led = false;
        for (std::size_t i = static_cast<std::size_t>(judged); i < run.trace.size(); ++i)
            led = led || run.trace[i]["ev"].asString() == c.after;
        EXPECT_TRUE(led) << c.name << ": " << c.after;
    }
}

TEST(BattleStartScreen, SigningInAgainRestartsAtTheInitScene) {
    ScreenDriver driver;
    const ScreenRun run = driver.run("@1 fault dungeon_enter errcode:11006\n" + kOpen +
                                     "on reply_ladder cmd=dungeon_enter +10 press 105\n"
                                     "on reply_ladder cmd=dungeon_enter +60 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const long judged = run.indexOf("reply_ladder", {{"cmd", "dungeon_enter"}, {"code", "11006"}});
    ASSERT_GE(judged, 0);
    bool restarted = false;
    for (std::size_t i = static_cast<std::size_t>(judged); i < run.trace.size(); ++i)
        restarted = restarted || (run.trace[i]["ev"].asString() == "scene_replaced" &&
                                  run.trace[i]["class"].asString() == "ZQInitScene");
    EXPECT_TRUE(restarted);
}

}  // namespace
