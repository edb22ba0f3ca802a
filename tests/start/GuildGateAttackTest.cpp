// The guild war's gate attack on a stand-in battlefield, against a scripted wire: the deck swipe
// of the team confirmation, the stamina check before anything is sent, what is sent, and every
// answer with what the battlefield is asked to do after it.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/Node.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/guild/GuildGateAttack.h"
#include "manager/LayoutManager.h"
#include "start/GuildScreenTest.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

// Has no sample layout; SetUp writes a screen under this name, so the attack has a middle dialog
// to put its popups on.
constexpr const char* kBattlefield = "ZQGuild_MenuBattleAttackMiddleDialog.xml";
constexpr const char* kCommand = "pvp_enterguildbattle_attackgate";

// The battlefield as the attack sees it: what it was asked to do.
struct StandInBattlefield : GuildGateAttackHost {
    // Not owned: the layout manager's current middle dialog, set in SetUp once the screen is open.
    engine::Node* screen = nullptr;
    int gate = 3;
    // Both the "need 5" of the confirmation and the limit of the stamina check: 4 is refused, 5 is
    // enough.
    int need = 5;
    // Keeps each request with its effect and in order, so a missing, doubled or wrong refresh
    // shows in one comparison.
    std::vector<int> refreshes;
    int stops = 0;

    engine::Node* attackScreen() override { return screen; }
    int chosenGate() const override { return gate; }
    int staminaNeed() const override { return need; }
    void refreshBattleInfo(PendingEffect pending) override { refreshes.push_back(pending); }
    void stopCountdownForReplay() override { ++stops; }
};

// A won fight either way. Undefended, the enemy list is empty and the party and the history are
// absent; defended, there is one card on each side and one blow, which is enough for a replay.
Json::Value fight(bool defended) {
    Json::Value reply(Json::objectValue);
    reply["success"] = "true";
    reply["errcode"] = 0;
    reply["win"] = "true";
    // Differs from the 5 the player starts with, so a test can tell that the stamina was taken
    // from the answer.
    reply["ssPVPStaminaNow"] = 1;
    reply["enemylist"] = Json::Value(Json::arrayValue);
    if (defended) {
        // Cards the table does not know: nothing to fetch.
        Json::Value enemy(Json::objectValue);
        enemy["slPlayerUniqueNumber"] = 9021;
        enemy["sl64AvatarUniqueNumber"] = "5000000301";
        enemy["slAvatarXmlUnique"] = 9999;
        reply["enemylist"].append(enemy);
        Json::Value mine(Json::objectValue);
        mine["sl64AvatarUniqueNumber"] = "200000000001";
        mine["slAvatarXmlUnique"] = 9998;
        reply["mypartylist"].append(mine);
        Json::Value blow(Json::objectValue);
        blow["ID"] = 10;
        // The same number as the enemy card's above, so the blow refers to a card that is in the
        // fight.
        blow["DN"] = "5000000301";
        blow["DHP"] = 0;
        reply["battlehistory"].append(blow);
    }
    return reply;
}

class GuildGateAttackTest : public GuildScreenTest {
 protected:
    void SetUp() override {
        GuildScreenTest::SetUp();
        useSampleLayouts({"ZQPVPBattleStartPopup.xml", "ZQDefualtPopup2.xml", "ZQNetworkDownloading.xml"});
        loadStrings({{"ErrorCode", "ErrorCode %d"},
                     {"strBattleGuildBattlePointWin", "win +"},
                     {"strBattleGuildBattlePointLose", "lose +"},
                     {"strBattleGuildBattleNeedPoint", "need "}},
                    {"NetworkDisconnect", "WebError", "NetworkWait", "PVPTeamCheck", "strTextTeam",
                     "NoPvpEnergyGotoShop", "strEnterErrorPVP", "BattleStartFail", "FullVersionDownLoading"});
        giveCard();
        writeScreen(kBattlefield, "GUILD_MENU_BATTLE_ATTACK");
        game().SetRefreshTime();
        ASSERT_NE(openMenu(), nullptr);
        open(kBattlefield);
        battlefield_.screen = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        ASSERT_NE(battlefield_.screen, nullptr);
        attack_ = GuildGateAttack::create(battlefield_);
        profile().SetActivatedPVPDeckIndex(1);
        profile().SetPVPStaminaNow(5);
    }
    void TearDown() override {
        // Let go before the base class takes down the screens the attack has its popups on.
        attack_.reset();
        GuildScreenTest::TearDown();
    }
    // The confirmation opened and swiped by dx from deck `deck`.
    void confirmOnDeck(int deck, int dx = 0) {
        // The confirmation starts at the activated deck, so this has to be set before it opens.
        profile().SetActivatedPVPDeckIndex(static_cast<short>(deck));
        attack_->showBattleTeamConfirm();
        ASSERT_NE(attack_->confirm(), nullptr);
        if (dx == 0) return;
        // A touch that begins at x 300 and ends at 300 + dx; only the distance between the two
        // matters. With dx 0 no touch is sent at all.
        attack_->confirm()->targerTeamBGCallback(1, 0, 300.0f, 0.0f);
        attack_->confirm()->targerTeamBGCallback(2, 0, 300.0f + dx, 0.0f);
    }
    // The confirmation on deck 2, its start pressed, the answer given.
    void attackWith(Answer answer) {
        // Set before the start is pressed, because the press sends the request.
        net().answer(kCommand, std::move(answer));
        // From deck 1, -101 is just far enough to turn to deck 2, so the deck shown differs from
        // the activated one when the request is made.
        confirmOnDeck(1, -101);
        pressPopup(107);
        settle();
    }
    // The id of the last scene created since the trace was cleared, or -1 if there was none.
    int createdScene() const {
        int id = -1;
        for (const engine::TraceEvent& e : capture_->named("scene_created")) id = static_cast<int>(e.integer("id", -1));
        return id;
    }

    // Declared before attack_, so it is destroyed after it and outlives the attack that refers to
    // it.
    StandInBattlefield battlefield_;
    engine::RefPtr<GuildGateAttack> attack_;
};

// Exactly 100 points turn nothing, 101 turn one deck. A swipe to the left goes up and one to the
// right goes down, without wrapping: deck 3 stays at 3 and deck 1 at 1.
TEST_F(GuildGateAttackTest, ASwipeOfMoreThanAHundredPointsTurnsTheDeckWithinTheThree) {
    const struct {
        int deck;
        int dx;
        int shown;
    } cases[] = {{1, -100, 1}, {1, -101, 2}, {3, -101, 3}, {2, 101, 1}, {1, 101, 1}, {2, 100, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deck << " by " << c.dx);
        confirmOnDeck(c.deck, c.dx);
        EXPECT_EQ(attack_->shownDeck(), c.shown);
        // Takes the confirmation away so that the next case opens its own on its own deck.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(battlefield_.screen);
    }
    confirmOnDeck(1);
    EXPECT_EQ(testing_support::probe::textOf(popup(), 301), "win +5\nlose +1");
    EXPECT_EQ(testing_support::probe::textOf(popup(), 302), "need 5");
}

TEST_F(GuildGateAttackTest, TheStartChecksTheStaminaAndSendsTheGateAndTheDeckShown) {
    // One below the need of 5: the press must end in the shop hint with nothing sent.
    profile().SetPVPStaminaNow(4);
    confirmOnDeck(1, -101);
    pressPopup(107);
    EXPECT_EQ(sent(kCommand), 0);
    EXPECT_EQ(popupText(), "NoPvpEnergyGotoShop");
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(battlefield_.screen);

    profile().SetPVPStaminaNow(5);
    attackWith(Answer::refused(777));
    // Gate 3 is the battlefield's choice, and slot 2 is the deck swiped to, not the activated deck
    // 1.
    EXPECT_NE(body(kCommand).find("&ucGateNumber=3&ssActiveSlotID=2&"), std::string::npos) << body(kCommand);
}

TEST_F(GuildGateAttackTest, EachAnswerLeavesTheBattlefieldAsItShould) {
    const struct {
        const char* name;
        Answer answer;
        // Of the popup left open ("" none; the waiting popup stays for the battle info asked).
        std::string text;
        std::vector<int> refreshes;  // after the popup's 105, when there is one
        int stops;
        bool replayMark;
        int scene;
    } cases[] = {
        {"too little stamina", Answer::refused(20004), "strEnterErrorPVP", {}, 0, false, -1},
        {"a guild mate took the gate", Answer::refused(10510), "", {GuildGateAttackHost::kGuildMateOccupies}, 0, false, -1},
        {"a refusal without a code", Answer::refused(0), "", {}, 0, false, -1},
        {"another refusal", Answer::refused(777), "ErrorCode 777", {GuildGateAttackHost::kNoEffect}, 0, false, -1},
        {"the transport failed", Answer::dropped(), "NetworkDisconnect", {GuildGateAttackHost::kNoEffect}, 0, false, -1},
        {"an undefended gate", Answer::json(fight(false)), "NetworkWait", {GuildGateAttackHost::kNoEffect}, 1, false, -1},
        {"a fight with nothing to fetch", Answer::json(fight(true)), "", {}, 1, true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battlefield_.refreshes.clear();
        battlefield_.stops = 0;
        game().getZQGuildData()->setBattleGuildPVP(false);
        capture_->clear();
        attackWith(c.answer);
        EXPECT_EQ(popupText(), c.text);
        // A refresh after an error is asked for only once its popup is closed. The waiting popup
        // is left alone, since its refresh has already been asked for.
        if (!c.text.empty() && c.text != "NetworkWait") pressPopup(105);
        EXPECT_EQ(battlefield_.refreshes, c.refreshes);
        EXPECT_EQ(battlefield_.stops, c.stops);
        EXPECT_EQ(game().getZQGuildData()->getBattleGuildPVP(), c.replayMark);
        EXPECT_EQ(createdScene(), c.scene);
        // The countdown stops only for an answer that was a fight, so these values are checked
        // just for the two accepted attacks.
        if (c.stops > 0) {
            EXPECT_EQ(profile().GetActivatedPVPDeckIndex(), 2) << "the deck shown is the activated one";
            EXPECT_EQ(game().getZQGuildData()->getSelectedGateNumber(), 3);
            EXPECT_EQ(profile().GetPVPStaminaNow(), 1);
        }
        // It also ends the loop, so this case has to stay last in the table.
        if (c.scene == 6) return;  // the replay scene replaced the main menu
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(battlefield_.screen);
        net().reset();
        profile().SetActivatedPVPDeckIndex(1);
        // An accepted attack leaves the stamina at 1, which would stop the next case at the check
        // of 5 before anything is sent.
        profile().SetPVPStaminaNow(5);
    }
}

}  // namespace
}  // namespace start_test
