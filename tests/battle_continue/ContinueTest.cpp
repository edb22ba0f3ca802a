// The continue after a defeat against the development server: the paid continue charges the
// server's price once and plays on with the party restored, the server's own count corrects the
// client's, every failure of the reply ends in its popup with nothing charged, and the free
// continue, the give-up and the client's own shortfall send nothing.

#include <gtest/gtest.h>

#include <string>

#include "battle_continue/ContinueFixture.h"
#include "devserver/world/PremiumScripts.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "manager/NetworkManager.h"
#include "uicontrol/PopupDialog.h"

namespace continue_test {
namespace {

// The cast gives a plain int, so two counts can be subtracted and compared with literals.
int count(const std::vector<std::string>& all, const std::string& cmd) {
    return static_cast<int>(std::count(all.begin(), all.end(), cmd));
}

// Follows one continue from the popup through the request and its reply back into play: the
// balance goes from 120 to 115, and the flow and the user data must agree on the refilled party.
TEST_F(ContinueTest, PaidContinueChargesTheServersPriceOnceAndPlaysOnWithTheFullParty) {
    ZQBattleLayer* layer = loseBattle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryPopup.xml");
    EXPECT_EQ(popupText(301), "A continue costs 5 soul stars (you have 120).");

    pressPopup(107);

    // Stops the test here if nothing was sent, since front() on an empty vector is undefined.
    ASSERT_EQ(requests("dungeon_retry").size(), 1u);
    const devserver::LoggedRequest sent = requests("dungeon_retry").front();
    EXPECT_EQ(sent.field("slPlayerUniqueNumber"), std::to_string(kPlayer));
    // The map ID that SetUp stored in the map info data.
    EXPECT_EQ(sent.field("slMapInfoID"), "5");
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance - kPrice);
    BattleFlow& flow = *layer->flow();
    EXPECT_EQ(flow.partyHP(), flow.FullPartyHP());
    EXPECT_EQ(game().getZQUserBattleData()->GetCurrentHealPoint(), flow.FullPartyHP());
    EXPECT_EQ(popup(), nullptr) << "the battle goes on with no popup";
    EXPECT_FALSE(flow.RetryShown());
    // Two seconds of play at 1/60 s, enough turn updates to show that the battle does not drop
    // straight back into defeat.
    frames(120);
    EXPECT_NE(flow.CurrentStateId(), E_BATTLE_STATE_FAIL_BATTLE) << "the turn update ran";

    // A reply that arrives again changes nothing.
    layer->res_dungeon_retry(nullptr);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance - kPrice);
    EXPECT_EQ(popup(), nullptr);
}

// The client believes it has 120 while the server has 0, so the first press reaches the server and
// is refused. The refusal brings the server's figures, and from then on the client can see the
// shortfall by itself.
TEST_F(ContinueTest, ServersShortfallCorrectsPriceAndBalanceAndShowsTheContinuePopupAgain) {
    // The server's balance is spent elsewhere: it holds less than the client believes.
    NetworkManager* net = NetworkManager::getNetworkManager();
    // 120 / 5 = 24 paid requests bring the server's balance to 0. They name no receiver, so the
    // client's own count stays at 120.
    for (int i = 0; i < kStartBalance / kPrice; ++i) net->req_dungeon_retry(nullptr, nullptr, kPlayer, 5, game().getZQUserCommonData()->GetSecurityKey());
    // All 24 requests must be answered before the battle starts, or the continue below could still
    // find soul stars on the server.
    settle();
    ASSERT_NE(loseBattle(), nullptr);
    pressPopup(107);
    EXPECT_EQ(events("battle_continue_reply").back().integer("errcode"), devserver::PremiumCodes::kNotEnough);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), 0) << "the server's count";
    EXPECT_EQ(game().getZQUserBattleData()->GetRetryRazideRade(), kPrice);
    EXPECT_EQ(popupText(), "Your soul stars were counted again. Please check the price.");
    pressPopup(105);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryPopup.xml");
    EXPECT_EQ(popupText(301), "A continue costs 5 soul stars (you have 0).");
    EXPECT_TRUE(layer_->flow()->RetryShown()) << "not continued";

    // Now the client's own count is short: the not-enough popup, and no request.
    const std::size_t before = requests("dungeon_retry").size();
    // The client compares its corrected count, 0, with the price of 5 and stops before the
    // transport, so the number of logged requests stays the same.
    pressPopup(107);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryFailPopup.xml");
    EXPECT_EQ(requests("dungeon_retry").size(), before);
}

// One way for the reply to fail, with the layout and the message (text 300) of the popup it must
// lead to.
struct FaultCase {
    const char* name;
    devserver::Fault fault;
    const char* layout;
    const char* text;
};

// One lost battle serves all the cases. That works only because a failed reply leaves the battle
// waiting at the continue, with balance and price as they were.
TEST_F(ContinueTest, EachFailedReplyEndsInItsPopupAndChargesNothing) {
    using devserver::Fault;
    using devserver::FaultKind;
    const FaultCase cases[] = {
        {"connection dropped", Fault::of(FaultKind::Drop), "ZQDefualtPopup.xml",
         "The connection to the server was lost. Please try again."},
        {"empty body", Fault::of(FaultKind::Empty), "ZQDefualtPopup.xml",
         "The connection to the server was lost. Please try again."},
        {"404 page", Fault::of(FaultKind::NotFoundPage), "ZQDefualtPopup.xml",
         "The server could not be reached. Please try again later."},
        {"not json", Fault::of(FaultKind::NonJson), "ZQDefualtPopup.xml",
         "The server sent an answer the game cannot read. Send a report?"},
        {"json array", Fault::of(FaultKind::JsonArray), "ZQDefualtPopup.xml",
         "The server sent an answer the game cannot read. Send a report?"},
        {"another error", Fault::errorCode(31), "ZQDefualtPopup.xml", "Something went wrong (error 31)."},
        {"short without figures", Fault::errorCode(11017), "ZQDefualtPopup.xml",
         "Your soul stars were counted again. Please check the price."},
    };
    ASSERT_NE(loseBattle(), nullptr);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's fault, so only the one set next can act on the request.
        faults().clearAll();
        faults().set("dungeon_retry", c.fault);
        // Button 107 belongs to the continue popup, so that popup has to be the open one before
        // the press.
        if (popupLayout() != "ZQBattleGmae_RetryPopup.xml") layer_->ShowRetryPopup();
        pressPopup(107);
        EXPECT_EQ(popupLayout(), c.layout);
        EXPECT_EQ(popupText(), c.text);
        EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance);
        // The price is checked too, because a shortfall reply may carry a new one. The case with
        // code 11017 brings no figures, so 120 and 5 must both survive it.
        EXPECT_EQ(game().getZQUserBattleData()->GetRetryRazideRade(), kPrice);
        EXPECT_TRUE(layer_->flow()->RetryShown());
        layer_->ShowRetryPopup();
    }
}

TEST_F(ContinueTest, LostReplyIsSentAgainFromItsPopupAndChargedOnce) {
    ASSERT_NE(loseBattle(), nullptr);
    // The count of 1 limits the fault to the first request, so the second one gets through.
    faults().set("dungeon_retry", devserver::Fault::of(devserver::FaultKind::Drop, 1));
    pressPopup(107);
    EXPECT_EQ(popupText(), "The connection to the server was lost. Please try again.");
    pressPopup(106);  // either answer sends it again
    // The dropped request is logged as well, hence two entries but only one charge: 120 - 5 = 115.
    EXPECT_EQ(count(commands(), "dungeon_retry"), 2);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance - kPrice);
    EXPECT_FALSE(layer_->flow()->RetryShown());
}

// Maintenance is the one failure here that does not stay at the continue: the battle record is
// closed and the battle is left for scene 1.
TEST_F(ContinueTest, MaintenanceEndsTheBattleRecordAndLeavesForTheInitScene) {
    ASSERT_NE(loseBattle(), nullptr);
    faults().set("dungeon_retry", devserver::Fault::of(devserver::FaultKind::Maintenance));
    pressPopup(107);
    ASSERT_FALSE(events("battle_leave").empty());
    EXPECT_EQ(events("battle_leave").back().integer("scene"), 1);
    EXPECT_FALSE(events("battle_record_ended").empty());
}

TEST_F(ContinueTest, UnreadableReplyOffersADebugReportWithTheProofsBlanked) {
    ASSERT_NE(loseBattle(), nullptr);
    faults().set("dungeon_retry", devserver::Fault::of(devserver::FaultKind::NonJson));
    pressPopup(107);
    pressPopup(105);  // the report's "send" answer
    const std::vector<devserver::LoggedRequest> reports = requests("senddebugdata");
    // Exactly one report, and front() below relies on it.
    ASSERT_EQ(reports.size(), 1u);
    const std::string data = reports.front().field("data");
    EXPECT_NE(data.find("cmd=dungeon_retry"), std::string::npos) << data;
    EXPECT_EQ(data.find("ssSecurityKey=" + std::to_string(game().getZQUserCommonData()->GetSecurityKey())),
              std::string::npos)
        << "the key is blanked: " << data;
    EXPECT_TRUE(layer_->flow()->RetryShown()) << "the battle stays where the reply left it";
    // Once the report has gone, the continue whose answer could not be read is offered again,
    // so the battle is never left without a way on.
    EXPECT_EQ(popupText(), "The server could not be reached. Please try again later.");
    // The fault has stayed active until now; without clearing it the repeated continue would be
    // unreadable again.
    faults().clearAll();
    pressPopup(106);
    EXPECT_EQ(count(commands(), "dungeon_retry"), 2);
    // Two requests but one price paid, so the unreadable reply charged nothing.
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance - kPrice);
    EXPECT_FALSE(layer_->flow()->RetryShown());
}

// The popup's answer is handled in the client alone: the party is refilled and the battle waits
// for input again, with the balance still at 120.
TEST_F(ContinueTest, FreeContinueOfZoneZeroSendsNothing) {
    ASSERT_NE(loseBattle(losingSetup(0)), nullptr);
    EXPECT_EQ(popupLayout(), "ZQDefualtPopup.xml");
    EXPECT_EQ(popupText(), "Your party has fallen. Continue the battle?");
    pressPopup(106);
    EXPECT_EQ(count(commands(), "dungeon_retry"), 0);
    EXPECT_EQ(layer_->flow()->CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    EXPECT_EQ(layer_->flow()->partyHP(), layer_->flow()->FullPartyHP());
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance);
}

// Walks the question both ways: 108 asks, 110 returns to the continue popup, and 109 confirms and
// leaves for scene 3.
TEST_F(ContinueTest, GivingUpReportsNothingAndLeavesForTheMainMenu) {
    ASSERT_NE(loseBattle(), nullptr);
    pressPopup(108);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryNotPopup.xml");
    EXPECT_EQ(popupText(), "Give up? Everything found in this battle will be lost.");
    pressPopup(110);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryPopup.xml") << "back";
    pressPopup(108);
    pressPopup(109);
    ASSERT_FALSE(events("battle_leave").empty());
    EXPECT_EQ(events("battle_leave").back().integer("scene"), 3);
    EXPECT_EQ(count(commands(), "dungeon_retry"), 0);
    EXPECT_EQ(count(commands(), "update_score"), 0);
    EXPECT_FALSE(GameContext::getCtx()->getEnterBattleSucess());
}

TEST_F(ContinueTest, GiveUpPopupShowsTheCoinsAndCardsTheBattlePickedUp) {
    ZQBattleLayer* layer = loseBattle();
    ASSERT_NE(layer, nullptr);
    BattleCombat& drops = layer->flow()->combat();
    // The counters are written directly, so the test does not depend on what the battle happened
    // to drop. This must come before the press, as the popup's texts are set when it opens.
    drops.gainCoins = 370;
    drops.gainSouls = 2;
    drops.gainMaterials = 5;
    pressPopup(108);
    ASSERT_EQ(popupLayout(), "ZQBattleGmae_RetryNotPopup.xml");
    EXPECT_EQ(popupText(302), "370");
    // Only the 2 souls show up in this text; the 5 materials are not added.
    EXPECT_EQ(popupText(303), "2 cards") << "souls and strategy cards";
}

TEST_F(ContinueTest, ConnectLogGoesEveryFiveMinutesAlsoUnderAPopup) {
    ASSERT_NE(loseBattle(), nullptr);
    // The battle may already have sent such logs while it was being played, so only the difference
    // counts.
    const int before = count(commands(), "log_player_connect_info");
    ASSERT_NE(popup(), nullptr);
    // With one log every 300 s, 600.5 s hold two of them. Steps of 0.5 add up exactly in binary
    // floating point, so no rounding shifts the total.
    frames(1201, 0.5f);  // 600.5 s of virtual time with the continue popup open
    settle();
    EXPECT_EQ(count(commands(), "log_player_connect_info") - before, 2);
    const devserver::LoggedRequest log = requests("log_player_connect_info").back();
    EXPECT_EQ(log.field("slPlayerUniqueNumber"), std::to_string(kPlayer));
    EXPECT_EQ(log.field("ucPlatform"), "2");
    EXPECT_EQ(log.outcome, "ok") << "the session's key went with it";
}

}  // namespace
}  // namespace continue_test
