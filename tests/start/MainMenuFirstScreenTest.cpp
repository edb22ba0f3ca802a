// What the main menu opens first, by the player's data.

#include <gtest/gtest.h>

#include <string>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/mainmenu/MainMenuFirstScreen.h"
#include "start/MainMenuFixture.h"

namespace start_test {
namespace {

using Row = MainMenuFirstScreen::Row;

// Stories told after maps 7 (scenario), 8 (talk), 9 (a full story, which has no screen here) and
// 10 (a scenario already seen).
constexpr const char* kStories =
    "<ZQ_StoryInfo>"
    "<S ID=\"11\" mapID=\"7\" storyType=\"0\" actionType=\"1\"/>"
    "<S ID=\"12\" mapID=\"8\" storyType=\"1\" actionType=\"1\"/>"
    "<S ID=\"13\" mapID=\"9\" storyType=\"2\" actionType=\"1\"/>"
    "<S ID=\"14\" mapID=\"10\" storyType=\"0\" actionType=\"1\"/>"
    "</ZQ_StoryInfo>";

// The defaults describe a player who owns a card, has maps open past the first and has nothing
// waiting, which leads to the home screen. A case therefore names just what it changes. Map 0
// stands for no played map, since the stories above start at map 7.
struct Flags {
    bool cards = true;
    bool result = false;
    bool rank = false;
    bool pvp = false;
    bool guildWar = false;
    bool onlyFirstMapOpen = false;
    int playedMap = 0;
};

class FirstScreenTest : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        // The story file has to be in place before initXmlData reads it. Marking story 14 as seen
        // afterwards is what sets map 10 apart from map 7, whose story has the same types.
        testing_support::TempFolder::writeAll(engine::FileSystem::instance().writableRoot() + "ZQ/data/ZQ_StoryInfo.xml",
                                              kStories);
        game().getZQStoryInfoData()->initXmlData();
        game().getZQStoryInfoData()->setViewThisStoryByID(14);
    }

    // Gives but does not take away: cards = false leaves a card the player already has, and
    // onlyFirstMapOpen = false leaves the map table as it is. The result, rank, PVP and guild war
    // flags are written in both directions, so they need no reset between calls.
    void set(const Flags& flags) {
        if (flags.cards) giveCard();
        game().getZQUserBattleData()->SetShowResult(flags.result);
        game().getZQUserBattleData()->SetShowRank(flags.rank);
        game().getZQUserPVPData()->SetShowResult(flags.pvp);
        game().getZQGuildData()->setBattleGuildPVP(flags.guildWar);
        // With no clears the newest open map is the first one.
        if (flags.onlyFirstMapOpen) game().getZQMapInfoData()->initMapData();
        game().getZQMapInfoData()->setCurMapID(flags.playedMap);
    }
};

TEST_F(FirstScreenTest, EachRowOfTheTableOpensItsScreenFirstMatchWinning) {
    struct Case {
        const char* what;
        Flags flags;
        Row row;
        std::string file;
        std::string parameter;
    };
    // The flag sets overlap on purpose. Where two flags are up, the expected row shows which one
    // wins: result over rank, PVP over guild war, and the missing card over all four.
    Flags everything;
    everything.result = everything.rank = everything.pvp = everything.guildWar = true;
    Flags noCards = everything;
    noCards.cards = false;
    Flags result;
    result.result = true;
    Flags resultAndRank = result;
    resultAndRank.rank = true;
    Flags rank;
    rank.rank = true;
    Flags pvp;
    pvp.pvp = pvp.guildWar = true;
    Flags guildWar;
    guildWar.guildWar = true;
    Flags worldMap;
    worldMap.onlyFirstMapOpen = true;
    // The story cases keep the result waiting, because the story's parameter carries what follows
    // it: map 7 gives the result's layout, a colon and story ID 11. Maps 9 and 10 have the same
    // flag but no story to show, so they fall through to the plain result with parameter 0.
    Flags scenario = result;
    scenario.playedMap = 7;
    Flags talk = result;
    talk.playedMap = 8;
    Flags unknownStory = result;
    unknownStory.playedMap = 9;
    Flags seenStory = result;
    seenStory.playedMap = 10;

    const Case cases[] = {
        {"no card beats every flag", noCards, Row::CardChoice, "", ""},
        {"a result without a story", result, Row::Result, "ZQBattle_ResultMiddleDialog.xml", "0"},
        {"a result beats the rank", resultAndRank, Row::Result, "ZQBattle_ResultMiddleDialog.xml", "0"},
        {"the ranking zone", rank, Row::Ranking, "ZQBattle_RankingzoneMiddleDialog.xml", ""},
        {"the PVP result beats the guild war", pvp, Row::PvpResult, "ZQPVP_ResultMiddleDialog.xml", ""},
        {"the guild war's battlefield", guildWar, Row::GuildWar, "ZQGuild_MenuBattleAttackMiddleDialog.xml", ""},
        {"a player past the first map", Flags{}, Row::Home, "ZQMainMiddleDialog.xml", ""},
        {"a player on the first map", worldMap, Row::WorldMap, "ZQ/en/xml/ZQBattleMap_MiddleDialog.xml", ""},
        {"an unseen scenario", scenario, Row::Story, "ZQBattle_ScenarioMiddleDialog.xml",
         "ZQBattle_ResultMiddleDialog.xml:11"},
        {"an unseen talk", talk, Row::Story, "ZQBattle_TalkingMiddleDialog.xml", "ZQBattle_ResultMiddleDialog.xml:12"},
        {"a story of a type without a screen", unknownStory, Row::Result, "ZQBattle_ResultMiddleDialog.xml", "0"},
        {"a story already seen", seenStory, Row::Result, "ZQBattle_ResultMiddleDialog.xml", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game. The card and the map source are cleared here because set would
        // let those of the case before live on, and a leftover card would hide the card choice.
        game().getZQUserCommonData()->SetMapCard({});
        game().getZQMapInfoData()->setPlayerSource(nullptr);
        set(c.flags);
        const MainMenuFirstScreen first = chooseFirstScreen(game());
        EXPECT_EQ(first.row, c.row);
        EXPECT_EQ(first.file, c.file);
        EXPECT_EQ(first.parameter, c.parameter);
    }
}

// Choosing has a side effect: it clears the flag of the row it picks and leaves lower rows alone.
// With both flags up, three calls in a row give result, ranking and home.
TEST_F(FirstScreenTest, AResultIsBookedOnceWhileTheRankWaitsForTheNextBuild) {
    Flags flags;
    flags.result = flags.rank = true;
    set(flags);
    EXPECT_EQ(chooseFirstScreen(game()).row, Row::Result);
    EXPECT_FALSE(game().getZQUserBattleData()->GetShowResult()) << "the result is shown once";
    EXPECT_TRUE(game().getZQUserBattleData()->GetShowRank()) << "the rank stays for the next build";
    EXPECT_EQ(chooseFirstScreen(game()).row, Row::Ranking);
    EXPECT_FALSE(game().getZQUserBattleData()->GetShowRank());
    EXPECT_EQ(chooseFirstScreen(game()).row, Row::Home) << "nothing is booked twice";
}

// The story row is picked without clearing the result flag, so the result is still there when the
// choice is made again. Marking story 11 as seen removes the story row, and the same flag then
// leads to the result and is used up.
TEST_F(FirstScreenTest, AStoryLeavesTheResultForTheStoryScreenToOpen) {
    Flags flags;
    flags.result = true;
    flags.playedMap = 7;
    set(flags);
    EXPECT_EQ(chooseFirstScreen(game()).row, Row::Story);
    EXPECT_TRUE(game().getZQUserBattleData()->GetShowResult());
    game().getZQStoryInfoData()->setViewThisStoryByID(11);
    EXPECT_EQ(chooseFirstScreen(game()).row, Row::Result) << "once seen, the result itself";
    EXPECT_FALSE(game().getZQUserBattleData()->GetShowResult());
}

TEST_F(FirstScreenTest, TheFrameOpensTheChosenScreenAndTheHomeScreenStartsTheConnectLog) {
    giveCard();
    // A player past the tutorial's first map: the result's booking rebuilds the map tables from
    // the clears, and the newest open map stays past the first one.
    game().getZQUserCommonData()->SetListMapClear({{ZQMapInfoData::kFirstMapId, 1, 0}});
    game().getZQUserBattleData()->SetShowResult(true);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(screenName(), "BATTLE_RESULT");
    // The trace shows what the frame handed to the opened screen. The last event is read, as more
    // than one may have been recorded by then.
    const std::vector<engine::TraceEvent> fed = capture_->named("middle_update_data");
    ASSERT_FALSE(fed.empty());
    EXPECT_EQ(fed.back().text("parameter"), "0");
    // At 60 frames a second this is 301 seconds, one past the log's interval, so a log started by
    // the result screen would have been sent by now.
    frames(60 * 301);
    EXPECT_EQ(sent("log_player_connect_info"), 0) << "only the home screen starts the connect log";

    capture_->clear();
    openMenu();
    EXPECT_EQ(screenName(), "MAIN") << "the result was not booked again";
    EXPECT_FALSE(capture_->named("mini_chat").empty());
    // The second menu is run for 299 seconds and then 2 more, which brackets the 300 second mark
    // from both sides. The count of requests can be compared directly, as the first menu sent
    // none.
    frames(60 * 299);
    EXPECT_EQ(sent("log_player_connect_info"), 0);
    frames(60 * 2);
    settle();
    EXPECT_EQ(sent("log_player_connect_info"), 1) << "every 300 s";
}

}  // namespace
}  // namespace start_test
