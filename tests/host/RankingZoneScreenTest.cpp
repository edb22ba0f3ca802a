// The ranking zone's two screens on the game's road (the screen driver): the entry's refusals
// (a level outside the map's window, a balance short of the reset, the server refusing the
// reset), the replies' failures and where their buttons lead, the friends' list without paging,
// and the nickname search's empty and unknown texts.

#include "common/ScreenDriver.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's chain closed, then map's ranking zone opened straight.
std::string toRankingZone(int map) {
    // The map number is set at +30 and the screen opened at +31, so the zone finds its map already
    // chosen. With 1001 the script gets the line "map 1001" just before the one that opens the
    // zone.
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 map " +
           std::to_string(map) +
           "\n"
           "on home_chain step=banners +31 middle ZQBattle_RankingzoneMiddleDialog.xml\n";
}

// Compares whole texts over the entire run, so a popup with a slightly different wording or number
// does not count.
bool showed(const ScreenRun& run, const std::string& text) {
    const std::vector<std::string> texts = run.popupTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The built-in world with one field of the template player's info changed (the field's text as the
// file has it, and its new one); empty when the file does not hold the field.
std::string worldWithTemplate(const testing_support::TempFolder& folder, const std::string& field,
                              const std::string& changed) {
    namespace fs = std::filesystem;
    // The copy lives in the driver's own folder, so the built-in data is not touched.
    const fs::path world = folder / "world";
    fs::copy(fs::path(ZQ_SOURCE_DIR) / "devserver/world/data", world, fs::copy_options::recursive);
    const fs::path player = world / "player-10001.json";
    std::string text = testing_support::TempFolder::readAll(player);
    // Only the first match is replaced, and the field has to be written with the file's exact
    // spacing and old value.
    const std::size_t at = text.find(field);
    // The callers assert that the path is not empty, so a change in the data file fails the test
    // at once and does not let it run on an unedited player.
    if (at == std::string::npos) return std::string();
    text.replace(at, field.size(), changed);
    testing_support::TempFolder::writeAll(player, text);
    return world.string();
}

// The map is refused for two reasons at once, the level and the cool time, so the text that
// appears shows which one is checked first.
TEST(RankingZoneScreen, ALevelOutsideTheWindowIsRefusedBeforeTheCoolTime) {
    // Level 9 (1300 to 1574 points): map 1001 asks for level 10, and is cooling down.
    ScreenDriver driver;
    // 1400 points lie between 1300 and 1574, which makes the player level 9, one short of the 10
    // needed.
    driver.options().world = worldWithTemplate(driver.folder(), "\"slExp\": 18400", "\"slExp\": 1400");
    ASSERT_FALSE(driver.options().world.empty());
    const ScreenRun run = driver.run(toRankingZone(1001) +
                                     "on ranking_zone_ranks +10 press 107\n"
                                     "on ranking_zone_entry +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // The zone must really be cooling down, or the missing cool time question below would prove
    // nothing.
    ASSERT_NE(run.find("ranking_zone_shown", {{"map", "1001"}, {"free", "false"}}), nullptr);
    const Json::Value* entry = run.find("ranking_zone_entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((*entry)["level"].asInt(), 9);
    EXPECT_EQ((*entry)["outcome"].asString(), "level");
    EXPECT_TRUE(showed(run, "Your level does not fit this ranking dungeon."));
    EXPECT_FALSE(showed(run, "The dungeon is cooling down. Enter now for 10 soul stars?"));
    EXPECT_EQ(run.find("middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}), nullptr);
}

// Button 107 asks to enter, the first 106 accepts paying for the reset, and the second 106 accepts
// the visit to the shop.
TEST(RankingZoneScreen, AShortBalanceSendsNoResetAndLeadsToThePremiumShop) {
    ScreenDriver driver;
    // 9 is one less than the price of 10, the nearest balance that must still be refused.
    driver.options().world = worldWithTemplate(driver.folder(), "\"slSoulCount\": 120", "\"slSoulCount\": 9");
    ASSERT_FALSE(driver.options().world.empty());
    const ScreenRun run = driver.run(toRankingZone(1002) +
                                     "on ranking_zone_ranks +10 press 107\n"
                                     "on ranking_zone_entry +10 press 106\n"
                                     "on ranking_reset_refused +10 press 106\n"
                                     "on middle_changed name=SHOP_BUYRAZIDERADE +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("ranking_reset_refused", {{"balance", "9"}, {"price", "10"}}), nullptr);
    EXPECT_TRUE(showed(run, "You do not have enough soul stars. Visit the shop?"));
    // The balance is compared before anything is sent, so the server does not hear of the attempt.
    EXPECT_TRUE(run.requestsFor("dungeon_cooltime_reset").empty());
    EXPECT_NE(run.find("middle_changed", {{"name", "SHOP_BUYRAZIDERADE"}}), nullptr);
    EXPECT_EQ(run.find("middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}), nullptr);
}

// A refusal and a lost answer must end alike: one request, its text, no reset and no change of
// screen.
TEST(RankingZoneScreen, AFailedResetChargesNothingAndStays) {
    const struct {
        const char* fault;
        const char* text;
    } cases[] = {
        {"errcode:11032", "Something went wrong (error 11032)."},
        {"drop", "The connection to the server was lost. Please try again."},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(std::string("@1 fault dungeon_cooltime_reset ") + c.fault + "\n" +
                                         toRankingZone(1002) +
                                         "on ranking_zone_ranks +10 press 107\n"
                                         "on ranking_zone_entry +10 press 106\n"
                                         "on reply_ladder cmd=dungeon_cooltime_reset +10 press 105\n"
                                         "on reply_ladder cmd=dungeon_cooltime_reset +30 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.fault;
        // The button pressed after the failure must not send the reset again, even when the answer
        // was lost.
        EXPECT_EQ(run.requestsFor("dungeon_cooltime_reset").size(), 1u) << c.fault;
        EXPECT_TRUE(showed(run, c.text)) << c.fault;
        EXPECT_EQ(run.find("ranking_cool_time_reset"), nullptr) << c.fault;
        EXPECT_EQ(run.find("middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}), nullptr) << c.fault;
        // The index is negative when no reply was judged; the lower limit of 0 keeps the cast
        // below valid.
        const long judged = run.indexOf("reply_ladder", {{"cmd", "dungeon_cooltime_reset"}});
        for (std::size_t i = static_cast<std::size_t>(std::max(judged, 0L)); i < run.trace.size(); ++i)
            EXPECT_NE(run.trace[i]["ev"].asString(), "middle_changed") << c.fault << ": its button only closes";
    }
}

// Each case names the command that fails and the screen its popup leads to. A failed own rank
// leaves the zone for BATTLE_ZONE, while a failed list or search returns to the zone itself. The
// script is empty for the own rank because opening the zone already sends that request.
TEST(RankingZoneScreen, FailedRepliesOfferTheWayBack) {
    const struct {
        const char* name;
        const char* fault;
        const char* script;  // after the ranking zone: the press that sends the command, when any
        const char* cmd;
        const char* back;    // the screen the popup's button opens
    } cases[] = {
        {"my rank, lost", "get_myrank drop", "", "get_myrank", "BATTLE_ZONE"},
        {"my rank, refused", "get_myrank errcode:9", "", "get_myrank", "BATTLE_ZONE"},
        {"the total ranks, lost", "get_ranklist drop", "on ranking_zone_ranks +10 press 105\n", "get_ranklist",
         "BATTLE_RANKINGZONE"},
        {"the friends' ranks, a 404", "get_friendrank 404", "on ranking_zone_ranks +10 press 106\n", "get_friendrank",
         "BATTLE_RANKINGZONE"},
        {"the search, lost", "search_friendrank drop",
         "on ranking_zone_ranks +10 press 105\non ranking_list +10 press 340\non ranking_list +15 type Aren\n"
         "on ranking_list +20 press 107\n",
         "search_friendrank", "BATTLE_RANKINGZONE"},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        // The fault is set at the very start, so the first request of that command meets it. The
        // popup's button is pressed 10 after the reply is judged, and the run goes on to 40 to let
        // the next screen open.
        const ScreenRun run = driver.run(std::string("@1 fault ") + c.fault + "\n" + toRankingZone(1001) + c.script +
                                         "on reply_ladder cmd=" + c.cmd + " +10 press 105\n" +
                                         "on reply_ladder cmd=" + c.cmd + " +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name;
        const long judged = run.indexOf("reply_ladder", {{"cmd", c.cmd}});
        ASSERT_GE(judged, 0) << c.name;
        // Only screens after the judged reply count, since BATTLE_RANKINGZONE was already shown on
        // the way in.
        bool back = false;
        for (std::size_t i = static_cast<std::size_t>(judged); i < run.trace.size(); ++i)
            back = back || (run.trace[i]["ev"].asString() == "middle_changed" && run.trace[i]["name"].asString() == c.back);
        EXPECT_TRUE(back) << c.name;
        // No rows shown but the page the search was typed on.
        EXPECT_EQ(run.find("ranking_list") != nullptr, std::string(c.cmd) == "search_friendrank") << c.name;
        // A lost search must not be reported as a search without a match.
        EXPECT_EQ(run.find("ranking_search"), nullptr) << c.name;
    }
}

// The press waits for ranking_zone_shown and not for ranking_zone_ranks, the event the list tests
// wait for, so one script serves both commands.
TEST(RankingZoneScreen, MaintenanceInAnyReplyLeavesForTheInitScene) {
    for (const char* cmd : {"get_myrank", "get_ranklist"}) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(std::string("@1 fault ") + cmd + " maintenance\n" + toRankingZone(1001) +
                                         "on ranking_zone_shown +20 press 105\n"
                                         "on reply_ladder cmd=" + cmd + " +30 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << cmd;
        const long judged = run.indexOf("reply_ladder", {{"cmd", cmd}});
        ASSERT_GE(judged, 0) << cmd;
        bool init = false;
        // As above, only what follows the judged reply counts: the scene must be replaced by the
        // init scene because of it.
        for (std::size_t i = static_cast<std::size_t>(judged); i < run.trace.size(); ++i)
            init = init || (run.trace[i]["ev"].asString() == "scene_replaced" &&
                            run.trace[i]["class"].asString() == "ZQInitScene");
        EXPECT_TRUE(init) << cmd;
        EXPECT_EQ(run.find("ranking_list"), nullptr) << cmd;
    }
}

// Button 106 opens the friends' ranks, which come from their own command in a single request.
TEST(RankingListScreen, TheFriendsRanksComeWithoutPaging) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toRankingZone(1001) +
                                     "on ranking_zone_ranks +10 press 106\n"
                                     "on ranking_list +10 widgets 52000\n"
                                     "on ranking_list +12 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.requestsFor("get_friendrank").size(), 1u);
    EXPECT_TRUE(run.requestsFor("get_ranklist").empty());
    const Json::Value* list = run.find("ranking_list", {{"mode", "friends"}});
    ASSERT_NE(list, nullptr);
    // More than 20 rows from that one request show that the list is not cut into pages.
    EXPECT_GT((*list)["rows"].asInt(), 20);
    EXPECT_EQ((*list)["first"].asInt(), 1) << "numbered among the friends";
    const Json::Value* tree = run.find("widget_tree", {{"tag", "52000"}});
    ASSERT_NE(tree, nullptr);
    // The tree is one text with a line for each widget, searched here for the two page buttons.
    const std::string text = (*tree)["tree"].asString();
    for (const char* button : {"tag=105 ", "tag=106 "}) {
        // The space after the number keeps tag=105 from matching a longer tag such as 1050.
        const std::size_t at = text.find(std::string("BaseButton ") + button);
        ASSERT_NE(at, std::string::npos) << button;
        EXPECT_NE(text.find("visible=0", at), std::string::npos) << button;
        // The first visible=0 behind the button must come before the end of its line; a later one
        // would belong to another widget.
        EXPECT_LT(text.find("visible=0", at), text.find('\n', at)) << button << " is hidden";
    }
}

// The first press of 107 finds the field empty. Button 340 then opens the field for typing, and
// the second press sends the nickname.
TEST(RankingListScreen, AnEmptySearchSendsNothingAndAnUnknownNicknameIsSaidSo) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toRankingZone(1001) +
                                     "on ranking_zone_ranks +10 press 105\n"
                                     "on ranking_list +10 press 107\n"
                                     "on ranking_list +20 press 340\n"
                                     "on ranking_list +25 type Nobody\n"
                                     "on ranking_list +30 press 107\n"
                                     "on ranking_search +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto searches = run.requestsFor("search_friendrank");
    // One request for two presses; the result checked next belongs to the second.
    ASSERT_EQ(searches.size(), 1u) << "the empty text sent nothing";
    EXPECT_NE(run.find("ranking_search", {{"found", "false"}}), nullptr);
    EXPECT_TRUE(showed(run, "No player has that nickname."));
    // The rank popup is for a player who was found, so here the text alone may appear.
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQBattleZoneRankPopup.xml"}}), nullptr);
}

}  // namespace
