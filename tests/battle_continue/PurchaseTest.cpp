// The in-battle soul star purchase against the development server and a recorded store: the
// list, the store purchase, the pending-purchase keys written in one save before the proof goes
// out and cleared only once the server credited it, the '+' of the proof escaped, the continue
// popup showing the new balance; and each way the store or the server can fail, with the proof
// kept until it is credited.

#include <gtest/gtest.h>

#include <string>

#include "battle_continue/ContinueFixture.h"
#include "devserver/world/PremiumScripts.h"
#include "engine/Node.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "platform/CCInAppPurchase.h"
#include "platform/JavaChannels.h"
#include "uicontrol/PopupDialog.h"

namespace continue_test {
namespace {

// The store's purchase data of a product, as the Google Play store hands it over.
std::string purchaseData(const std::string& product, const std::string& order) {
    return R"({"orderId":")" + order + R"(","packageName":"zq.test","productId":")" + product +
           R"(","purchaseState":0,"purchaseToken":"token-)" + order + R"("})";
}
// A signature whose Base64 holds '+' and '/'.
constexpr const char* kSignature = "q+Zs/0Ln+Yw==";

class PurchaseTest : public ContinueTest {
 protected:
    void SetUp() override {
        ContinueTest::SetUp();
        // Publishers 0 and 1 sell soul stars in the battle.
        GameContext::getCtx()->setPublisher(1);
    }
    // Lost, then the shop asked for from the not-enough path, the store's check answered with
    // nothing unfinished: the list stands.
    void openShop() {
        ASSERT_NE(loseBattle(), nullptr);
        pressPopup(111);
        ASSERT_EQ(java_.take(JavaChannel::kCheckUnfinishedPurchase).size(), 1u);
        CCInAppPurchase::sharedIAP()->notiWeHaveItem(nullptr);
        settle();
        ASSERT_EQ(popupLayout(), "ZQBattleGmae_ChargeCashPopup.xml");
    }
    // Presses row (0-based) of the list, as the list's press of its cell does.
    void pressRow(int row) {
        engine::RefPtr<engine::Node> cell = engine::RefPtr<engine::Node>::adopt(new engine::Node());
        cell->setTag(45000 + row);
        layer_->menu_ChargingSoulStarPopup(cell.get());
        settle();
    }
    // Buys row 1 (35 soul stars, bonus 3) up to the store's request.
    void buySecondRow() {
        openShop();
        pressRow(1);
        ASSERT_EQ(popupLayout(), "ZQDefualtPopup2.xml");
        EXPECT_EQ(popupText(), "Buy 35 soul stars\nfor $2.99?");
        pressPopup(106);
        const std::vector<testing_support::JavaCall> buys = java_.take(JavaChannel::kBuyProduct);
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys.front().first.value_or(""), "zq.soulstar.35");
    }
};

TEST_F(PurchaseTest, BoughtSoulStarsAreKeptUntilCreditedThenTheContinuePopupShowsThem) {
    buySecondRow();
    const std::string data = purchaseData("zq.soulstar.35", "GPA.1");
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(data.c_str(), kSignature);

    // Before the server answered: the purchase's keys, written in one save.
    const PendingPurchaseRecord kept = game().loadPendingPurchase();
    EXPECT_EQ(kept.platform, 2);
    EXPECT_EQ(kept.data, data);
    EXPECT_EQ(kept.extraData, kSignature);
    EXPECT_EQ(kept.itemIndex, 2);
    EXPECT_EQ(kept.changeCount, 35);
    EXPECT_EQ(kept.ageIndex, 0);
    ASSERT_EQ(events("purchase_keys_saved").size(), 1u);
    EXPECT_TRUE(events("purchase_keys_saved").front().text("saved") == "true");
    EXPECT_EQ(events("buy_soulstar_sent").back().integer("plusEscaped"), 2);

    settle();
    const std::vector<devserver::LoggedRequest> sent = requests("buy_soulstar");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().field("signature"), kSignature) << "the '+' arrive as '+'";
    EXPECT_EQ(sent.front().field("responseData"), data);
    EXPECT_EQ(sent.front().field("slRazideradeChangeCount"), "35");
    EXPECT_EQ(sent.front().outcome, "ok");

    const int credited = 35 + 3;
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance + credited);
    EXPECT_FALSE(game().loadPendingPurchase().pending()) << "the keys are cleared once credited";
    EXPECT_TRUE(CCInAppPurchase::pendingPurchaseStore().pending().empty());
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryPopup.xml");
    EXPECT_EQ(popupText(301), "A continue costs 5 soul stars (you have 158).");
    EXPECT_EQ(layer_->chosenRow(), 0);

    // The continue the purchase paid for.
    pressPopup(107);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance + credited - kPrice);
    EXPECT_FALSE(layer_->flow()->RetryShown());
}

TEST_F(PurchaseTest, ListShowsEveryProductAndOtherPublishersSellNothing) {
    openShop();
    EXPECT_EQ(layer_->products().size(), 4u);
    EXPECT_EQ(popupText(), "Buy soul stars");
    EXPECT_EQ(events("battle_shop_shown").back().integer("rows"), 4);
    GameContext::getCtx()->setPublisher(2);
    pressRow(0);
    EXPECT_EQ(popup(), nullptr) << "no confirmation";
    EXPECT_EQ(layer_->chosenRow(), 1);
    EXPECT_TRUE(java_.take(JavaChannel::kBuyProduct).empty());
}

TEST_F(PurchaseTest, UnfinishedPurchaseIsShownWithItsRowsCountAndAnUnknownOneWithTheFirstRows) {
    const struct {
        const char* product;
        const char* text;
    } cases[] = {
        {"zq.soulstar.60", "A purchase of 60 soul stars was not finished. It will be delivered now."},
        {"zq.unknown", "A purchase of 10 soul stars was not finished. It will be delivered now."},
    };
    ASSERT_NE(loseBattle(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        layer_->ShowBuySoulStarPopup();
        settle();
        ASSERT_EQ(java_.take(JavaChannel::kCheckUnfinishedPurchase).size(), 1u);
        CCInAppPurchase::sharedIAP()->notiWeHaveItem(c.product);
        settle();
        EXPECT_EQ(popupLayout(), "ZQDefualtBigPopup.xml");
        EXPECT_EQ(popupText(), c.text);
        pressPopup(105);
        EXPECT_EQ(popupLayout(), "ZQBattleGmae_ChargeCashPopup.xml");
    }
}

TEST_F(PurchaseTest, StoreRefusalAndAnOwnedItemLeadBackToTheListOrADeliveryRetry) {
    buySecondRow();
    CCInAppPurchase::sharedIAP()->failBuySoulStar();
    settle();
    EXPECT_EQ(popupText(), "The purchase did not go through.");
    EXPECT_FALSE(game().loadPendingPurchase().pending());
    EXPECT_TRUE(requests("buy_soulstar").empty());
    pressPopup(105);
    EXPECT_EQ(requests("get_shop_iteminfos").size(), 2u) << "the list is asked for again";

    // The store still holds the product: the retry asks it to deliver, and the delivery is bought.
    CCInAppPurchase::sharedIAP()->notiWeHaveItem(nullptr);
    settle();
    pressRow(1);
    pressPopup(106);
    java_.take(JavaChannel::kBuyProduct);
    CCInAppPurchase::sharedIAP()->notiWeHaveItem("zq.soulstar.35");
    settle();
    EXPECT_EQ(popupText(), "The store still holds a purchase. Deliver it now?");
    pressPopup(105);
    const std::vector<testing_support::JavaCall> finishing = java_.take(JavaChannel::kFinishPurchase);
    ASSERT_EQ(finishing.size(), 1u);
    EXPECT_EQ(finishing.front().first.value_or(""), "zq.soulstar.35");
    const std::string data = purchaseData("zq.soulstar.35", "GPA.2");
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(data.c_str(), kSignature);
    settle();
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance + 38);
}

TEST_F(PurchaseTest, LostOrRefusedConfirmationKeepsTheProofAndSendingAgainCreditsOnce) {
    buySecondRow();
    faults().set("buy_soulstar", devserver::Fault::of(devserver::FaultKind::Drop, 1));
    const std::string data = purchaseData("zq.soulstar.35", "GPA.3");
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(data.c_str(), kSignature);
    settle();
    EXPECT_EQ(popupText(), "The connection to the server was lost. Please try again.");
    EXPECT_EQ(game().loadPendingPurchase().data, data) << "kept while unconfirmed";
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance);

    // The server refuses once: the proof stays, and the player may send it again.
    faults().set("buy_soulstar", devserver::Fault::errorCode(devserver::PremiumCodes::kBadProof, 1));
    pressPopup(105);
    EXPECT_EQ(popupLayout(), "ZQDefualtPopup2.xml");
    EXPECT_EQ(popupText(), "The server could not confirm the purchase. Send it again?");
    EXPECT_EQ(game().loadPendingPurchase().data, data);

    pressPopup(106);
    ASSERT_EQ(requests("buy_soulstar").size(), 3u);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance + 38);
    EXPECT_FALSE(game().loadPendingPurchase().pending());

    // The same order once more (a reply lost after the server credited it) is not credited again.
    layer_->ShowBuySoulStarPopup();
    settle();
    CCInAppPurchase::sharedIAP()->notiWeHaveItem(nullptr);
    settle();
    pressRow(1);
    pressPopup(106);
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(data.c_str(), kSignature);
    settle();
    EXPECT_EQ(events("buy_soulstar_reply").back().integer("count"), 38);
}

TEST_F(PurchaseTest, ProofOfAProductTheStoreDoesNotSellIsRefusedAndKept) {
    buySecondRow();
    const std::string bad = purchaseData("zq.unknown", "GPA.4");
    CCInAppPurchase::sharedIAP()->completeBuySoulStar(bad.c_str(), kSignature);
    settle();
    EXPECT_EQ(events("buy_soulstar_reply").back().integer("errcode"), devserver::PremiumCodes::kBadProof);
    EXPECT_EQ(popupLayout(), "ZQDefualtPopup2.xml");
    EXPECT_EQ(game().loadPendingPurchase().data, bad);
    EXPECT_EQ(game().getZQUserCommonData()->GetRazideRadeCount(), kStartBalance);
}

TEST_F(PurchaseTest, ShopListFailuresOfferToAskAgain) {
    ASSERT_NE(loseBattle(), nullptr);
    faults().set("get_shop_iteminfos", devserver::Fault::of(devserver::FaultKind::Empty, 1));
    pressPopup(111);
    EXPECT_EQ(popupText(), "The connection to the server was lost. Please try again.");
    pressPopup(105);
    EXPECT_EQ(requests("get_shop_iteminfos").size(), 2u);
    EXPECT_EQ(java_.take(JavaChannel::kCheckUnfinishedPurchase).size(), 1u);
}

TEST_F(PurchaseTest, AGuestIsToldToSignInAndSentBackToTheContinuePopup) {
    game().setIntValue("LoginType", 0);
    ASSERT_NE(loseBattle(), nullptr);
    pressPopup(111);
    EXPECT_TRUE(requests("get_shop_iteminfos").empty());
    EXPECT_EQ(popupLayout(), "ZQDefualtPopup.xml");
    pressPopup(105);
    EXPECT_EQ(popupLayout(), "ZQBattleGmae_RetryPopup.xml");
}

}  // namespace
}  // namespace continue_test
