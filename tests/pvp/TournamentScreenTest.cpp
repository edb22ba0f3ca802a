// The tournament's opponents as a player meets them, run on the development world: what the
// screen asks for by what it is fed, the holders paged here out of one answer, the shield that
// ends an entry on the result screen without a fight, and which refusal leaves the screen.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kList = "ZQPVP_Tournament_EnemyListMiddleDialog.xml";

// From the home screen (its entry chain's popups closed) to the list fed parameter, then the
// given lines.
std::string toList(const std::string& parameter, const std::string& then) {
    // The space and the parameter are added just when there is one, so an empty parameter feeds
    // the screen nothing. kList is wrapped in a std::string because two C strings cannot be joined
    // with +.
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle " +
           std::string(kList) + (parameter.empty() ? "" : " " + parameter) + "\n" + then;
}

class TournamentScreenTest : public ::testing::Test {
 protected:
    // A copy of the sample world whose world-wide replies are changed by edit.
    void editWorld(const std::function<void(Json::Value& replies)>& edit) {
        const fs::path from = devserver::GameWorld::defaultDataDir();
        const fs::path to = driver.folder().path() / "world";
        // Removing an earlier copy first lets a test call this more than once; copy_file would
        // otherwise throw on the files already there.
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
        Json::Value world;
        std::ifstream in(to / "world.json");
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &world, nullptr));
        edit(world["replies"]);
        // The temporary stream closes at the end of this statement, so the driver finds a complete
        // file.
        std::ofstream(to / "world.json", std::ios::trunc) << world.toStyledString();
        driver.options().world = to.string();
    }

    testing_support::ScreenDriver driver;
};

// The three kinds of input differ in what they cause: a material alone asks for its holders, a
// material with an opponent shows that opponent without asking, and nothing at all asks for
// nothing. An unknown material and 0 are still sent, and the refusal comes back as a popup.
TEST_F(TournamentScreenTest, WhatTheListAsksForFollowsWhatItIsFed) {
    const struct {
        const char* fed;
        int requests;          // "pvp_tournamentenemylist" asked
        const char* material;  // the material asked for
        int rows;              // list 1's rows; -1: never drawn
        const char* text;      // the popup's text; empty: none
    } cases[] = {
        {"6001", 1, "6001", 51, ""},
        {"6001:9001", 0, "", 1, ""},  // the rematch: the last opponent alone
        {"", 0, "", -1, ""},          // nothing fed: an empty list
        {"6003", 1, "6003", -1, "Nobody holds this material right now. Try again later."},
        {"7777", 1, "7777", -1, "This card is not a treasure material."},
        {"0", 1, "0", -1, "This card is not a treasure material."},
    };
    for (const auto& c : cases) {
        // The wait after the screen opens leaves time for the answer and its popup. Stopping at
        // once could make a missing popup look like a correct result.
        const auto run = driver.run(toList(c.fed, "on middle_changed name=PVP_TOURNAMENT_ENEMYLIST +60 stop\n"));
        ASSERT_NE(run.find("middle_changed", {{"name", "PVP_TOURNAMENT_ENEMYLIST"}}), nullptr) << c.fed;
        const auto asked = run.requestsFor("pvp_tournamentenemylist");
        ASSERT_EQ(static_cast<int>(asked.size()), c.requests) << c.fed;
        for (const auto& r : asked) {
            EXPECT_EQ(r.field("slMaterialXmlUnique"), c.material) << c.fed;
            // The request starts at 0 and asks for 100 whatever page is shown, because the pages
            // are cut here out of the one answer.
            EXPECT_EQ(r.field("slStartCount"), "0") << c.fed;
            EXPECT_EQ(r.field("slCount"), "100") << c.fed;
        }
        const auto rows = run.rows(40000);
        // rows is empty when no list was drawn. That case and a list of 0 rows both become -1, and
        // the optional is read through * just when it holds a positive count.
        EXPECT_EQ(rows.value_or(-1) > 0 ? *rows : -1, c.rows) << c.fed;
        const auto texts = run.popupTexts();
        // Tests the first character, so an empty text means that no popup may open.
        if (*c.text) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.fed;
        } else {
            EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDefualtPopup.xml"}}), nullptr) << c.fed;
        }
    }
}

TEST_F(TournamentScreenTest, NoHolderSaysSoAndItsButtonLeavesForTheTournamentMenu) {
    // The table above checks the text for material 6003; this run checks the popup's button.
    // Pressing 106 has to bring up the tournament menu.
    const auto run = driver.run(toList("6003", "on popup_opened layout=ZQDefualtPopup.xml +5 press 106\n"
                                               "on middle_changed name=PVP_TOURNAMENT_LISTMENU +5 stop\n"));
    EXPECT_NE(run.find("middle_changed", {{"name", "PVP_TOURNAMENT_LISTMENU"}}), nullptr);
}

TEST_F(TournamentScreenTest, TheNextRowShowsTheRestOfTheSameAnswerAskedForAgain) {
    std::string then = "on pvp_enemy_list page=0 +30 drag 540 1500 540 500 2\n";
    // With the drag above this makes ten, at +30, +70 and so on up to +390. They scroll the list
    // down to its last row, and the press at +460 comes after the last of them.
    for (int i = 1; i < 10; ++i) then += "on pvp_enemy_list page=0 +" + std::to_string(30 + 40 * i) + " drag 540 1500 540 500 2\n";
    // Rows count from 0: the 50 holders of page 0 are rows 0 to 49 and row 50 is the next-page
    // row. On page 1, row 0 leads back, so the run goes forward once and back once.
    then += "on pvp_enemy_list page=0 +460 press 50\n"
            "on pvp_enemy_list page=1 +40 press 0\n"
            "on pvp_enemy_list page=1 +120 stop\n";
    const auto run = driver.run(toList("6001", then));
    // 55 holders are known, but page 0 draws 50 of them and the next-page row, 51 in all.
    EXPECT_NE(run.find("pvp_enemy_list", {{"page", "0"}, {"enemies", "55"}, {"rows", "51"}, {"next", "true"}}), nullptr);
    // Page 1: the previous-page row and holders 51 to 55.
    EXPECT_NE(run.find("pvp_enemy_list", {{"page", "1"}, {"enemies", "55"}, {"rows", "6"}, {"next", "false"}}), nullptr);
    // One request opens the list, one follows the next-page row and one the previous-page row.
    const auto asked = run.requestsFor("pvp_tournamentenemylist");
    ASSERT_EQ(asked.size(), 3u) << "each page press asks for the list again";
    for (const auto& r : asked) {
        EXPECT_EQ(r.field("slStartCount"), "0");
        EXPECT_EQ(r.field("slCount"), "100");
    }
}

TEST_F(TournamentScreenTest, AShieldPlaysOnlyTheTrapAndOpensTheResultWithTheRewardsStored) {
    // The shield's answer also carries whole teams and a fight, which must not be read.
    editWorld([](Json::Value& replies) {
        // A reference into the replies, so the fields set here join those the sample's answer
        // already has. What makes it a shield's answer is not set here and comes from the sample.
        Json::Value& answer = replies["pvp_entertournament"];
        answer["RewardCardXmlUnique"] = 1;
        answer["sl64RewardCardUniqueNumber"] = "5000000001";
        Json::Value member(Json::objectValue);
        member["sl64AvatarUniqueNumber"] = "700010";
        member["slAvatarXmlUnique"] = 5;
        member["slAvatarExp"] = 400;
        // Four equal members for each team. append turns a missing field into an array, so neither
        // list has to exist beforehand.
        for (const char* team : {"enemylist", "mypartylist"})
            for (int i = 0; i < 4; ++i) answer[team].append(member);
        // One record of a fight. If the screen read it, the round count checked below would not
        // stay 0.
        Json::Value blow(Json::objectValue);
        blow["ID"] = 1;
        blow["DN"] = 700010;
        blow["DHP"] = 0;
        answer["battlehistory"].append(blow);
    });
    // Pressing row 1 picks the second opponent of the list, 9002, and 107 in the next popup starts
    // the entry. The run stops a little after the result screen has opened.
    const auto run = driver.run(toList("6001", "on pvp_enemy_list +40 press 1\n"
                                               "on popup_opened layout=ZQPVPBattleStartPopup.xml +20 press 107\n"
                                               "on middle_changed name=PVP_RESULT +30 stop\n"));
    const auto entered = run.requestsFor("pvp_entertournament");
    // Has to stop the test on a wrong count, since the lines below read element 0.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].field("slEnemyPlayerUniqueNumber"), "9002");
    EXPECT_EQ(entered[0].field("slMaterialXmlUnique"), "6001");
    EXPECT_NE(entered[0].field("wstrPushTitle"), "");
    const Json::Value* trap = run.find("pvp_shield_trap");
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ((*trap)["effect"].asBool(), true);
    EXPECT_EQ((*trap)["opponent"].asInt(), 9002) << "the opponent stored for the result";
    EXPECT_EQ((*trap)["material"].asInt(), 6001);
    EXPECT_EQ((*trap)["rewardCard"].asInt(), 1);
    EXPECT_EQ((*trap)["pvpExp"].asInt(), 5);
    // No fight was played earlier in this run, so the stored rounds are 0, although the answer
    // itself carries a record.
    EXPECT_EQ((*trap)["rounds"].asInt(), 0) << "the last fight's rounds stay as they were";
    const long opened = run.indexOf("popup_opened", {{"layout", "ZQDummyPopup.xml"}});
    const long result = run.indexOf("middle_changed", {{"name", "PVP_RESULT"}});
    // Needed beside the comparison below: if the popup had not been found, a negative index would
    // let any result position pass as later.
    EXPECT_GE(opened, 0);
    EXPECT_GT(result, opened) << "the result opens once the trap has played";
    // The traces of an ordinary entry must all be missing: the entry itself, the download of cards
    // and scene 5, the replay.
    EXPECT_EQ(run.find("pvp_entered"), nullptr);
    EXPECT_EQ(run.find("card_download"), nullptr);
    EXPECT_EQ(run.find("placeholder_scene_shown", {{"id", "5"}}), nullptr);
}

// The popup opens for each of the three codes; the difference lies in its button. After 21015 the
// press leads to the tournament menu, and after 21011 and 21018 the opponents' list stays.
TEST_F(TournamentScreenTest, RefusalTwentyOneThousandFifteenLeavesAndTheOthersOnlyClose) {
    const struct {
        const char* code;
        bool leaves;
    } cases[] = {{"21015", true}, {"21011", false}, {"21018", false}};
    for (const auto& c : cases) {
        // The popup's button carries 106 when it leaves, 105 when it only closes.
        const auto run = driver.run(toList(
            "6001", std::string("on pvp_enemy_list +1 fault pvp_entertournament errcode:") + c.code + "\n" +
                        "on pvp_enemy_list +40 press 2\n"
                        "on popup_opened layout=ZQPVPBattleStartPopup.xml +20 press 107\n" +
                        "on popup_opened layout=ZQDefualtPopup.xml +20 press " + (c.leaves ? "106" : "105") + "\n" +
                        "on popup_opened layout=ZQDefualtPopup.xml +80 stop\n"));
        EXPECT_NE(run.find("reply_ladder", {{"cmd", "pvp_entertournament"}, {"code", c.code}}), nullptr) << c.code;
        EXPECT_NE(run.find("popup_closed", {{"layout", "ZQDefualtPopup.xml"}}), nullptr) << c.code;
        // Compares presence with the expected flag, so it fails both when 21015 stays and when one
        // of the others leaves.
        EXPECT_EQ(run.find("middle_changed", {{"name", "PVP_TOURNAMENT_LISTMENU"}}) != nullptr, c.leaves) << c.code;
    }
}

TEST_F(TournamentScreenTest, ReplyFaultsOfBothCommandsAnswerAsEveryScreensDo) {
    const struct {
        const char* cmd;
        const char* fault;
        // The field and value that show how the reply was judged. A failed transfer is recognised
        // by its text, a reply that cannot be parsed by its verdict.
        std::pair<std::string, std::string> judged;
    } cases[] = {
        {"pvp_tournamentenemylist", "404", {"text", "WebError"}},
        {"pvp_tournamentenemylist", "drop", {"text", "NetworkDisconnect"}},
        {"pvp_tournamentenemylist", "nonjson", {"verdict", "unreadable"}},
        {"pvp_entertournament", "nonjson", {"verdict", "unreadable"}},
        {"pvp_entertournament", "404", {"text", "WebError"}},
    };
    for (const auto& c : cases) {
        // Decides when the fault is set up. For the list it has to be in place before the screen
        // sends its request, so it goes in at the start; for the entry it waits until the list has
        // arrived.
        const bool entry = std::string(c.cmd) == "pvp_entertournament";
        const std::string fault = std::string("fault ") + c.cmd + " " + c.fault + "\n";
        // The stop hangs on the change of screen, which does not need a list, so the run also ends
        // when the list's own reply fails. Its +300 is far beyond the +40 and +20 of the presses,
        // which leaves time for the entry and its reply.
        const auto run = driver.run(toList(
            "6001", (entry ? "on pvp_enemy_list +1 " + fault : "on start_ready +1 " + fault) +
                        "on pvp_enemy_list +40 press 1\n"
                        "on popup_opened layout=ZQPVPBattleStartPopup.xml +20 press 107\n"
                        "on middle_changed name=PVP_TOURNAMENT_ENEMYLIST +300 stop\n"));
        EXPECT_NE(run.find("reply_ladder", {{"cmd", c.cmd}, c.judged}), nullptr) << c.cmd << " " << c.fault;
        // Whichever command fails, and however it fails, nothing may look like a successful entry:
        // no trap, no fight and no result screen.
        EXPECT_EQ(run.find("pvp_shield_trap"), nullptr) << c.cmd << " " << c.fault;
        EXPECT_EQ(run.find("pvp_entered"), nullptr) << c.cmd << " " << c.fault;
        EXPECT_EQ(run.find("middle_changed", {{"name", "PVP_RESULT"}}), nullptr) << c.cmd << " " << c.fault;
    }
}

}  // namespace
