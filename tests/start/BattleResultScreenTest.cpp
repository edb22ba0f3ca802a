// The battle result in the main menu's frame: fed "0" it books the clear and the money once and
// runs its notices in order (soul stars, then the add-friend offer), each closed the ordinary way
// calling the next; opened again without a parameter it books nothing; an invite refused for the
// friend maximum shows the maximum twice, and a lost answer its own popup, and both let the chain
// go on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/StringManager.h"
#include "platform/CCPackFileSystem.h"
#include "tools/ZipBuilder.h"
#include "start/MainMenuFixture.h"

namespace start_test {
namespace {

class BattleResultScreen : public MainMenuTest {
 protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        useSampleLayouts({"ZQBattle_ResultMiddleDialog.xml", "ZQDummyPopup.xml", "ZQAddFriendAfterBattlePopup.xml",
                          "ZQShowOffPopup.xml", "ZQDefualtPopup.xml", "ZQDefualtPopup2.xml"});
        const std::string file = engine::FileSystem::instance().writableRoot() + "result-strings.xml";
        testing_support::TempFolder::writeAll(
            file, "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>"
                  "<String name=\"ErrorCode\" value=\"ErrorCode %d\"/>"
                  "<String name=\"NetworkDisconnect\" value=\"NetworkDisconnect\"/>"
                  "<String name=\"BattleZoneClearReward\" value=\"%d soul stars\"/>"
                  "<String name=\"AddFriendError1\" value=\"%d of %d friends\"/>"
                  "<String name=\"AddFriendError2\" value=\"make room\"/>"
                  "</GameString></String>\n");
        StringManager::getStringManager()->initData(file, false);
        giveCard();
        ZQUserGameData& data = game();
        data.getZQUserBattleData()->SetShowResult(true);
        data.getZQUserBattleData()->SetClearMapMoney(120);
        data.getZQUserBattleData()->SetBonusMoney(30);
        data.getZQResultData()->SetSoulStar(3);
        data.getZQMapInfoData()->setCurBattleZoneNum(1);
        data.getZQMapInfoData()->setCurMapID(4);
        // A reinforcement that was not a friend.
        _ST_FRIEND partner;
        partner.playerUniqueNumber = 20001;
        partner.nickName = "Ada";
        data.getZQTeamData()->SetPartyFriend(partner);
        data.getZQTeamData()->SetTeamMember(4, _ST_AVATAR(), 0);
        data.getZQUserCommonData()->SetFriendMax(20);
        data.getZQUserCommonData()->SetGameMoney(1000);
    }

    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const engine::TraceEvent& e : capture_->named("battle_result_notice")) out.push_back(e.text("notice"));
        return out;
    }
    int clearsOf(int mapId) {
        for (const _ST_MAPCLEAR& clear : game().getZQUserCommonData()->GetListMapClear())
            if (clear.mapId == mapId) return clear.clearCount;
        return 0;
    }
};

class BattleResultLevelUp : public BattleResultScreen, public ::testing::WithParamInterface<bool> {};

TEST_F(BattleResultScreen, BooksOnceAndRunsItsNoticesInOrder) {
    ASSERT_NE(openMenu(), nullptr);
    ASSERT_EQ(screenName(), "BATTLE_RESULT");
    EXPECT_EQ(game().getZQUserCommonData()->GetGameMoney(), 1150);
    EXPECT_EQ(clearsOf(4), 1) << "the first clear of the map";
    EXPECT_EQ(notices(), std::vector<std::string>{"soul_stars"});
    EXPECT_EQ(popupText(), "3 soul stars");

    pressPopup(105);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), 3) << "the soul stars are taken";
    EXPECT_EQ(notices(), (std::vector<std::string>{"soul_stars", "add_friend"}));
    pressPopup(108);  // no thanks: the chain goes on to its end
    EXPECT_EQ(notices(), (std::vector<std::string>{"soul_stars", "add_friend", "end"}));
    EXPECT_EQ(sent("set_friend_invite"), 0);

    // Back from the boast screen: no parameter, nothing booked again.
    showScreen("ZQBattle_ResultMiddleDialog.xml");
    EXPECT_EQ(screenName(), "BATTLE_RESULT");
    EXPECT_EQ(game().getZQUserCommonData()->GetGameMoney(), 1150);
    EXPECT_EQ(clearsOf(4), 1);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), 3);
}

TEST_F(BattleResultScreen, AnInviteRefusedForTheFriendMaximumShowsItTwiceAndTheChainGoesOn) {
    ScriptedNetwork::instance().answer("set_friend_invite", Answer::refused(14006));
    ASSERT_NE(openMenu(), nullptr);
    pressPopup(105);
    ASSERT_EQ(notices().back(), "add_friend");
    pressPopup(106);
    EXPECT_EQ(sent("set_friend_invite"), 1);
    EXPECT_EQ(popupText(), "20 of 20 friends\nmake room");
    pressPopup(105);
    EXPECT_EQ(notices().back(), "end") << "every answer of the invite lets the chain go on";
}

TEST_F(BattleResultScreen, ALostInviteAnswerShowsItsPopupAndTheChainGoesOn) {
    ScriptedNetwork::instance().answer("set_friend_invite", Answer::dropped());
    ASSERT_NE(openMenu(), nullptr);
    pressPopup(105);
    pressPopup(106);
    EXPECT_EQ(popupText(), "NetworkDisconnect");
    pressPopup(105);
    EXPECT_EQ(notices().back(), "end");
}

// Two levels gained: the new level's row is applied 3.2 s after the data was set (stamina refilled
// to the new maximum), whether the effects play (then the popup's full-window button goes on to the
// notices once they end) or the motion file is missing (then the blank popup closes at once and
// the chain goes on).
TEST_P(BattleResultLevelUp, AppliesTheNewRowAndLeadsOnToTheNoticesWithOrWithoutItsEffects) {
    const std::string pack = engine::FileSystem::instance().writableRoot() + "ZQ.dat";
    ASSERT_TRUE(tools::ZipBuilder()
                    .file("ZQ/data/PlayerLevel.xml",
                          "<PlayerLevel><Level>"
                          "<Row ID=\"1\" slAccrueExp=\"0\" slNeedExp=\"75\" ssCost=\"22\" ssStaminaMax=\"11\" ssFriendMax=\"20\" ZQ_HIDDEN=\"1\"/>"
                          "<Row ID=\"2\" slAccrueExp=\"75\" slNeedExp=\"100\" ssCost=\"24\" ssStaminaMax=\"12\" ssFriendMax=\"21\" ZQ_HIDDEN=\"1\"/>"
                          "<Row ID=\"3\" slAccrueExp=\"175\" slNeedExp=\"125\" ssCost=\"26\" ssStaminaMax=\"13\" ssFriendMax=\"22\" ZQ_HIDDEN=\"2\"/>"
                          "</Level></PlayerLevel>")
                    .write(pack));
    CCPackFileSystem::getPackageManager()->zip_open("ZQ.dat");
    game().getZQPlayerData()->initXmData();
    CCPackFileSystem::getPackageManager()->zip_close();
    game().getZQUserBattleData()->SetClearMapExp(200);
    game().getZQUserCommonData()->SetPVEStaminaNow(4);
    const bool withEffects = GetParam();
    if (!withEffects) std::filesystem::remove(engine::FileSystem::instance().writableRoot() + "ZQ/effect/MenuEffect.xml");

    ASSERT_NE(openMenu(), nullptr);
    EXPECT_TRUE(notices().empty()) << "the level-up comes first";
    frames(60 * 3);
    EXPECT_TRUE(capture_->named("battle_result_level_up").empty()) << "not before 3.2 s";
    frames(30);
    settle();
    const std::vector<engine::TraceEvent> levelUp = capture_->named("battle_result_level_up");
    ASSERT_EQ(levelUp.size(), 1u);
    EXPECT_EQ(levelUp[0].text("new_level"), "3");
    EXPECT_EQ(capture_->named("battle_result_exp_tick").size(), 3u) << "one tick a level passed through";
    EXPECT_EQ(game().getZQUserCommonData()->GetPVEStaminaNow(), 13);
    EXPECT_EQ(game().getZQUserCommonData()->GetPVEStaminaMax(), 13);
    EXPECT_EQ(game().getZQUserCommonData()->GetFriendMax(), 22);
    EXPECT_EQ(game().getZQUserCommonData()->GetPVEExp(), 200);
    if (withEffects) {
        EXPECT_TRUE(notices().empty()) << "the popup waits for its effects";
        frames(60 * 3);
        settle();
        EXPECT_EQ(capture_->named("battle_result_effect").size(), 2u);
        pressPopup(105);
    }
    EXPECT_EQ(notices(), std::vector<std::string>{"soul_stars"});
    EXPECT_EQ(popupText(), "3 soul stars");
}

INSTANTIATE_TEST_SUITE_P(Effects, BattleResultLevelUp, ::testing::Bool());

}  // namespace
}  // namespace start_test
