// The zone map list on the game's road (the screen driver): the tutorial zone of a player who has
// cleared its map asks before the battle is played again, and its entry's failures answer as the
// tutorial's own: the world map, the sign-in, or the code's text. The speech popup's second
// button enters the second tutorial map; the special field lists its open map.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's chain closed, zone 0 chosen and its list opened, its only row pressed (the
// template's clears hold map 50001, so no tutorial speaks), and the second button of the question.
const std::string kPlayAgain =
    "on start_ready press 50105\n"
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on home_big_banner +5 press 105\n"
    "on home_chain step=banners +30 map 50001\n"
    "on home_chain step=banners +31 middle ZQBattle_ZoneMiddleDialog.xml\n"
    "on middle_changed name=BATTLE_ZONE +30 press 45000\n"
    "on popup_opened layout=ZQDefualtPopup2.xml +10 press 106\n";

std::string fieldOf(const devserver::LoggedRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.fields)
        if (key == name) return value;
    return "(absent)";
}

TEST(ZoneScreen, AClearedTutorialMapAsksAndItsSecondButtonPlaysItAgain) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kPlayAgain + "on scene_replaced class=ZQBattleScene +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.find("tutorial_popup"), nullptr) << "a player with a cleared map hears no tutorial";
    const std::vector<std::string> texts = run.popupTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("already. Play it again?") != std::string::npos; }));
    const auto entries = run.requestsFor("dungeon_enter");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(fieldOf(entries[0], "slMapInfoID"), "50001");
    EXPECT_NE(fieldOf(entries[0], "ssActiveSlotID"), "(absent)");
    EXPECT_EQ(fieldOf(entries[0], "sl64MaterialParam1"), "(absent)");
    const Json::Value* entered = run.find("dungeon_entered", {{"map", "50001"}});
    ASSERT_NE(entered, nullptr);
    // The tutorial party's five pictures and the two enemies' (the same card twice).
    EXPECT_EQ((*entered)["pictures"].asInt(), 7);
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQNetworkDownloading.xml"}}), nullptr)
        << "the tutorial keeps the waiting popup instead";
    // The starting state is saved after the last picture, before the battle's scene.
    const long finished = run.indexOf("card_download", {{"state", "finished"}});
    const long battle = run.indexOf("scene_replaced", {{"class", "ZQBattleScene"}});
    ASSERT_GE(finished, 0);
    bool saved = false;
    for (long i = finished; i < battle; ++i)
        saved = saved || (run.trace[static_cast<std::size_t>(i)]["ev"].asString() == "file_written" &&
                          run.trace[static_cast<std::size_t>(i)]["path"].asString() == "ZQ/ZQOriginalBattleData.xml");
    EXPECT_TRUE(saved);
}

TEST(ZoneScreen, AFailedTutorialEntryAnswersAsTheTutorialDoes) {
    const struct {
        const char* name;
        const char* fault;
        const char* text;   // the popup's text (empty: none)
        const char* after;  // what follows the reply: the world map, or the popup's press closing it
    } cases[] = {
        {"the world map only", "errcode:11021", "", "middle_changed"},
        {"not enough stamina is the code's text here", "errcode:11002", "Something went wrong (error 11002).",
         "popup_closed"},
        {"another code", "errcode:11000", "Something went wrong (error 11000).", "popup_closed"},
        {"the connection lost", "drop", "", "popup_closed"},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(std::string("@1 fault dungeon_enter ") + c.fault + "\n" + kPlayAgain +
                                         "on reply_ladder cmd=dungeon_enter +10 press 105\n"
                                         "on reply_ladder cmd=dungeon_enter +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name;
        EXPECT_EQ(run.requestsFor("dungeon_enter").size(), 1u) << c.name;
        EXPECT_EQ(run.find("dungeon_entered"), nullptr) << c.name;
        EXPECT_EQ(run.find("scene_replaced", {{"class", "ZQBattleScene"}}), nullptr) << c.name;
        const long judged = run.indexOf("reply_ladder", {{"cmd", "dungeon_enter"}});
        ASSERT_GE(judged, 0) << c.name;
        if (*c.text) {
            const std::vector<std::string> texts = run.popupTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.name;
        }
        bool led = false;
        for (std::size_t i = static_cast<std::size_t>(judged); i < run.trace.size(); ++i) {
            const Json::Value& e = run.trace[i];
            led = led || (e["ev"].asString() == c.after &&
                          (std::string(c.after) != "middle_changed" || e["name"].asString() == "BATTLEMAP"));
        }
        EXPECT_TRUE(led) << c.name << ": " << c.after;
    }
}

// The special field (201) lists the special maps open now: the sample world keeps map 2001 open,
// and its row leads to that map's information.
TEST(ZoneScreen, TheSpecialFieldListsItsOpenMapWhichLeadsToItsInformation) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(
        "on start_ready press 50105\n"
        "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
        "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
        "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
        "on home_big_banner +5 press 105\n"
        "on home_chain step=banners +30 map 2001\n"
        "on home_chain step=banners +31 middle ZQBattle_ZoneMiddleDialog.xml\n"
        "on middle_changed name=BATTLE_ZONE +30 press 45000\n"
        "on middle_changed name=BATTLE_MAPINFO +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("zone_list", {{"field", "201"}, {"rows", "1"}, {"special", "1"}}), nullptr);
    EXPECT_NE(run.find("zone_row_pressed", {{"row", "0"}, {"map", "2001"}}), nullptr);
    EXPECT_NE(run.find("map_info_shown", {{"map", "2001"}}), nullptr);
}

// The tutorial's speech popup with all three buttons (the sample layout has only next, 105): 106
// makes the second tutorial map current and enters its battle.
TEST(ZoneScreen, TheTutorialSpeechPopupsSecondButtonEntersTheSecondTutorialMap) {
    ScreenDriver driver;
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(driver.folder().file("assets"));
    fs::copy(driver.options().assets, assets, fs::copy_options::recursive);
    std::string popup = testing_support::TempFolder::readAll(assets / "ZQTutorialPopup.xml");
    const std::string next = "<BaseButton tag=\"BUTTON_ACTION1\"";
    const std::size_t at = popup.find(next);
    ASSERT_NE(at, std::string::npos);
    popup.insert(at, "<BaseButton tag=\"BUTTON_ACTION2\" src=\"ZQ/Image/ZQ_Button.png\" x=\"-150\" y=\"-400\"/>\n"
                     "    <BaseButton tag=\"BUTTON_ACTION3\" src=\"ZQ/Image/ZQ_Button.png\" x=\"150\" y=\"-400\"/>\n    ");
    testing_support::TempFolder::writeAll(assets / "ZQTutorialPopup.xml", popup);
    driver.options().assets = assets.string();
    driver.options().player = 9004;  // no map cleared: the tutorial speaks
    const ScreenRun run = driver.run("on start_ready press 50105\n"
                                     "on middle_changed name=BATTLEMAP +20 map 50001\n"
                                     "on middle_changed name=BATTLEMAP +21 middle ZQBattle_ZoneMiddleDialog.xml\n"
                                     "on tutorial_popup name=Tutorial1_ZONE1 +30 press 106\n"
                                     "on scene_replaced class=ZQBattleScene +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto entries = run.requestsFor("dungeon_enter");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(fieldOf(entries[0], "slMapInfoID"), "50002");
    EXPECT_NE(run.find("dungeon_entered", {{"map", "50002"}}), nullptr);
    EXPECT_NE(run.find("scene_replaced", {{"class", "ZQBattleScene"}}), nullptr);
}

}  // namespace
