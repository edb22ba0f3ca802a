// The store and rewarded-ad bridge: separate waiting slots for purchases and ads, one answer per
// request, and purchase proofs parked until the server has them.

#include "BridgeFixture.h"

namespace bridge_test {
namespace {

using InAppPurchase = BridgeTest;

// Four requests, four calls, although they share one screen and the later purchase requests
// replace the earlier ones in their slot. Replacing a waiting request doesn't take back what was
// already sent to Java, so the calls are compared in the order they were made.
TEST_F(InAppPurchase, RequestsSendTheirChannelsWithTheProductIdAndThePlayerNumber) {
    // Has to be installed before playAd. An ad request has no product id, so its text is this
    // number in decimal: the source returns 904173 and channel 43 carries "904173".
    CCInAppPurchase::setPlayerNumberSource([] { return 904173; });
    auto shop = screen("shop");
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->buySoulStar("soulstar_10", shop.get(), iap_selector(Screen::onIAP));
    iap->checkErrorbuySoulStar("soulstar_20", shop.get(), iap_selector(Screen::onIAP));
    iap->retrybuySoulStar("soulstar_30", shop.get(), iap_selector(Screen::onIAP));
    iap->playAd(shop.get(), iap_selector(Screen::onIAP));
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 4u);
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "soulstar_10"}, {1, "soulstar_20"}, {3, "soulstar_30"}, {43, "904173"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].channel, expected[i].first);
        EXPECT_EQ(calls[i].first, expected[i].second);
    }
}

// The ad is answered first although the purchase was requested first. This shows that an answer
// finds its screen by kind and not by the order of the requests.
TEST_F(InAppPurchase, AnAdAnswerNeverReachesThePurchaseScreenNorAPurchaseAnswerTheAdScreen) {
    auto shop = screen("shop");
    auto ad = screen("ad");
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->buySoulStar("soulstar_10", shop.get(), iap_selector(Screen::onIAP));
    iap->playAd(ad.get(), iap_selector(Screen::onIAP));

    iap->onAdEnd(1, nullptr);
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"ad.iap(1,null,null)"}));
    // The ad answer empties the ad slot only. If the two kinds shared one slot, the playAd above
    // would have pushed the shop out and this would be false.
    EXPECT_TRUE(iap->isPurchaseWaiting());

    iap->completeBuySoulStar("{\"orderId\":\"GPA.1\"}", "c2ln");
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"shop.iap(1,\"{\"orderId\":\"GPA.1\"}\",\"c2ln\")"}));
    EXPECT_FALSE(iap->isAdWaiting());
    EXPECT_FALSE(iap->isPurchaseWaiting());
}

// A proof stands for a purchase and must outlive the lack of a screen. It goes to the store, the
// ad screen hears nothing, and the ad slot stays filled.
TEST_F(InAppPurchase, AProofWithNoPurchaseWaitingIsParkedNotHandedToTheAdScreen) {
    auto ad = screen("ad");
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->playAd(ad.get(), iap_selector(Screen::onIAP));
    iap->completeBuySoulStar("purchase-data", "signature");
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_TRUE(iap->isAdWaiting());
    EXPECT_EQ(CCInAppPurchase::pendingPurchaseStore().pending(),
              (std::vector<PendingPurchase>{{"purchase-data", std::string("signature")}}));
}

// Parking doesn't depend on the answer: "first" reaches the shop and is still parked, because only
// remove() takes a proof out. The later proofs find no purchase waiting, so the shop gets a single
// answer.
TEST_F(InAppPurchase, EveryProofIsParkedUntilItsReporterRemovesIt) {
    auto shop = screen("shop");
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->buySoulStar("soulstar_10", shop.get(), iap_selector(Screen::onIAP));
    iap->completeBuySoulStar("first", nullptr);
    // The store reports the same purchase again (e.g. after a restart): still one proof.
    iap->completeBuySoulStar("first", "late signature");
    iap->completeBuySoulStar("second", "sig");
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"shop.iap(1,\"first\",null)"}));
    PendingPurchaseStore& parked = CCInAppPurchase::pendingPurchaseStore();
    // Proofs are keyed by the purchase data. The second report of "first" fills in the signature
    // that was null before and keeps its place ahead of "second", so three reports leave two
    // entries.
    EXPECT_EQ(parked.pending(), (std::vector<PendingPurchase>{{"first", std::string("late signature")},
                                                              {"second", std::string("sig")}}));
    // remove() tells whether there was something to remove: true the first time, false once the
    // proof is gone. The other proof is left alone.
    EXPECT_TRUE(parked.remove("first"));
    EXPECT_FALSE(parked.remove("first"));
    EXPECT_EQ(parked.pending().size(), 1u);
}

TEST_F(InAppPurchase, InstallingTheGameStoreKeepsTheProofsParkedSoFar) {
    CCInAppPurchase::sharedIAP()->completeBuySoulStar("early", "sig");
    auto store = std::make_unique<InMemoryPendingPurchaseStore>();
    // The bridge takes ownership in the move below, which leaves the unique_ptr empty. This plain
    // pointer is kept to recognise the store by its address, and is valid as long as the bridge
    // holds that store.
    InMemoryPendingPurchaseStore* installed = store.get();
    CCInAppPurchase::setPendingPurchaseStore(std::move(store));
    EXPECT_EQ(&CCInAppPurchase::pendingPurchaseStore(), installed);
    EXPECT_EQ(installed->pending(), (std::vector<PendingPurchase>{{"early", std::string("sig")}}));
    // Null doesn't uninstall anything: the store from before stays in place, and the reference
    // from pendingPurchaseStore() still leads to it.
    CCInAppPurchase::setPendingPurchaseStore(nullptr);
    EXPECT_EQ(&CCInAppPurchase::pendingPurchaseStore(), installed);
}

TEST_F(InAppPurchase, OnlyTheSecondOfTwoRequestsIsAnsweredAndTheFirstScreenIsReleased) {
    auto first = screen("first");
    auto second = screen("second");
    // Counts are compared with this starting value and not with fixed numbers. Both screens are
    // made the same way, so it serves for the second one as well.
    const unsigned before = first->referenceCount();
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->buySoulStar("a", first.get(), iap_selector(Screen::onIAP));
    EXPECT_EQ(first->referenceCount(), before + 1);
    iap->buySoulStar("b", second.get(), iap_selector(Screen::onIAP));
    EXPECT_EQ(first->referenceCount(), before);
    iap->failBuySoulStar();
    // The first failure used up the request of the second screen, so this one finds an empty slot.
    // Without that, the log would hold two answers.
    iap->failBuySoulStar();
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"second.iap(0,null,null)"}));
    EXPECT_EQ(second->referenceCount(), before);
}

// Failures, unconsumed items and ad results are lost when nobody waits. They also leave the proof
// store empty, unlike a completed purchase, which would be parked.
TEST_F(InAppPurchase, AnswersWithNothingWaitingAreDropped) {
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->failBuySoulStar();
    iap->notiWeHaveItem("item");
    iap->onAdEnd(-1, "error");
    iap->onAdEnd(1, nullptr);
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_TRUE(CCInAppPurchase::pendingPurchaseStore().pending().empty());
}

TEST_F(InAppPurchase, AnUnconsumedItemGoesToThePurchaseScreenWhichMayRetryAtOnce) {
    // The screen's answer method asks again, as the shop does with retrybuySoulStar.
    class RetryingShop : public Screen {
     public:
        using Screen::Screen;
        void onItem(bool success, const char* text1, const char* text2) {
            onIAP(success, text1, text2);
            // Runs inside the bridge's own call to the screen. The bridge has to empty its slot
            // before that call; emptying it afterwards would wipe out this new request, and the
            // "data" answer would never arrive. The retry names onIAP and not onItem, so its
            // answer doesn't start another retry.
            CCInAppPurchase::sharedIAP()->retrybuySoulStar(text1, this, iap_selector(RetryingShop::onIAP));
        }
    };
    engine::RefPtr<RetryingShop> shop =
        engine::RefPtr<RetryingShop>::adopt(new RetryingShop("shop", &answers_));
    CCInAppPurchase* iap = CCInAppPurchase::sharedIAP();
    iap->checkErrorbuySoulStar("soulstar_10", shop.get(), iap_selector(RetryingShop::onItem));
    // Forgets the channel 1 call of the check, so that the one call counted below is the retry on
    // channel 3.
    takeJava();
    iap->notiWeHaveItem("soulstar_10");
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 3);
    EXPECT_EQ(calls[0].first, std::string("soulstar_10"));
    iap->completeBuySoulStar("data", "sig");
    EXPECT_EQ(takeAnswers(),
              (std::vector<std::string>{"shop.iap(0,\"soulstar_10\",null)", "shop.iap(1,\"data\",\"sig\")"}));
}

// Without a sender the request still takes the slot and retains its screen. The caller gets no
// failure answer for it.
TEST_F(InAppPurchase, AnUnboundSenderSendsNothingAndTheScreenKeepsWaiting) {
    GameContext::getCtx()->bindXXOSFuncPtr(nullptr);
    auto shop = screen("shop");
    CCInAppPurchase::sharedIAP()->buySoulStar("soulstar_10", shop.get(), iap_selector(Screen::onIAP));
    EXPECT_TRUE(takeJava().empty());
    EXPECT_TRUE(CCInAppPurchase::sharedIAP()->isPurchaseWaiting());
}

TEST_F(InAppPurchase, EndReleasesTheWaitingScreens) {
    auto shop = screen("shop");
    auto ad = screen("ad");
    const unsigned before = shop->referenceCount();
    CCInAppPurchase::sharedIAP()->buySoulStar("a", shop.get(), iap_selector(Screen::onIAP));
    CCInAppPurchase::sharedIAP()->playAd(ad.get(), iap_selector(Screen::onIAP));
    CCInAppPurchase::end();
    EXPECT_EQ(shop->referenceCount(), before);
    EXPECT_EQ(ad->referenceCount(), before);
    // end() leaves the bridge usable: sharedIAP() can be asked for again and starts with an empty
    // purchase slot.
    EXPECT_FALSE(CCInAppPurchase::sharedIAP()->isPurchaseWaiting());
}

}  // namespace
}  // namespace bridge_test
