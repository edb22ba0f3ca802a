/*
 * Sends purchase and ad requests to the Java part and passes the answers to the screen that waits
 * for them. A request fills its slot first and sends second; an answer goes to the slot of its own
 * kind. A completed purchase is parked in the pending-purchase store before its screen hears of
 * it. The store and the source of the player's number live outside the shared instance, so end()
 * leaves both in place.
 */
#include "platform/CCInAppPurchase.h"

#include <string>
#include <utility>

#include "engine/Trace.h"
#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformTrace.h"

namespace {

engine::RefPtr<CCInAppPurchase>& sharedSlot() {
    static engine::RefPtr<CCInAppPurchase> instance;
    return instance;
}

// Starts with an in-memory store, and setPendingPurchaseStore refuses null, so
// pendingPurchaseStore() can dereference the slot without a check.
std::unique_ptr<PendingPurchaseStore>& storeSlot() {
    static std::unique_ptr<PendingPurchaseStore> store = std::make_unique<InMemoryPendingPurchaseStore>();
    return store;
}

std::function<int()>& playerNumberSource() {
    static std::function<int()> source;
    return source;
}

constexpr const char* kBridge = "iap";

}  // namespace

CCInAppPurchase* CCInAppPurchase::sharedIAP() {
    auto& slot = sharedSlot();
    // Created on first use, and again on the first use after end(), then with both slots empty.
    if (!slot) slot = engine::RefPtr<CCInAppPurchase>::adopt(new CCInAppPurchase());
    return slot.get();
}

void CCInAppPurchase::end() {
    sharedSlot().reset();
}

void CCInAppPurchase::setPendingPurchaseStore(std::unique_ptr<PendingPurchaseStore> store) {
    if (!store) return;
    // A proof the new store cannot keep durably it still keeps for the run (park's contract), so
    // nothing is dropped either way.
    for (const PendingPurchase& purchase : storeSlot()->pending()) static_cast<void>(store->park(purchase));
    // The swap comes after the loop because the loop still reads the old store. The old store is
    // destroyed here, so a reference taken earlier from pendingPurchaseStore() must not be used
    // afterwards.
    storeSlot() = std::move(store);
}

PendingPurchaseStore& CCInAppPurchase::pendingPurchaseStore() {
    return *storeSlot();
}

void CCInAppPurchase::setPlayerNumberSource(std::function<int()> source) {
    playerNumberSource() = std::move(source);
}

void CCInAppPurchase::requestPurchase(int channel, const char* productId, engine::Ref* target,
                                      SEL_IAPResult selector) {
    // Set before the send, so an answer that comes during the send already finds its screen.
    // Buying, checking and finishing share this one slot, so each of them replaces whichever was
    // waiting.
    purchase_.set(target, selector);
    // The store key goes with it as the second text (added by the sender for the purchase channels).
    PlatformEnv::current().sendJavaEvent(channel, productId, 0, 0, "");
}

void CCInAppPurchase::buySoulStar(const char* productId, engine::Ref* target, SEL_IAPResult selector) {
    requestPurchase(JavaChannel::kBuyProduct, productId, target, selector);
}

void CCInAppPurchase::checkErrorbuySoulStar(const char* productId, engine::Ref* target,
                                            SEL_IAPResult selector) {
    requestPurchase(JavaChannel::kCheckUnfinishedPurchase, productId, target, selector);
}

void CCInAppPurchase::retrybuySoulStar(const char* productId, engine::Ref* target, SEL_IAPResult selector) {
    requestPurchase(JavaChannel::kFinishPurchase, productId, target, selector);
}

void CCInAppPurchase::playAd(engine::Ref* target, SEL_IAPResult selector) {
    ad_.set(target, selector);
    const auto& source = playerNumberSource();
    // The source is asked at each request, so the number is the current one. Calling an empty
    // std::function would throw, hence the test.
    const int player = source ? source() : 0;
    PlatformEnv::current().sendJavaEvent(JavaChannel::kPlayAd, std::to_string(player).c_str(), 0, 0, "");
}

void CCInAppPurchase::completeBuySoulStar(const char* data, const char* signature) {
    // A completion without purchase data carries nothing to report to the server.
    if (!data) {
        // Reported as a failure so that the waiting screen gets its answer and is released;
        // nothing is parked.
        failBuySoulStar();
        return;
    }
    // A missing signature is kept as nullopt, distinct from an empty one, and reaches the screen
    // as null again.
    PendingPurchase purchase{data, signature ? std::optional<std::string>(signature) : std::nullopt};
    // Parking comes first so that the answer method can already remove the proof, and so that the
    // proof is kept when no screen waits. The screen is answered whatever kept says.
    const bool kept = pendingPurchaseStore().park(purchase);
    // The proof texts themselves are secrets of the purchase and never traced.
    engine::trace::emit("purchase_parked", {{"kept", kept}, {"waiting", purchase_.waiting()}});
    platformAnswer(kBridge, "completeBuySoulStar",
                   purchase_.answer(true, purchase.data.c_str(),
                                    purchase.signature ? purchase.signature->c_str() : nullptr));
}

void CCInAppPurchase::failBuySoulStar() {
    const char* none = nullptr;
    platformAnswer(kBridge, "failBuySoulStar", purchase_.answer(false, none, none));
}

void CCInAppPurchase::notiWeHaveItem(const char* text) {
    const char* none = nullptr;
    // Success is false as in failBuySoulStar; a text that is not null is what tells the screen
    // about the unconsumed purchase.
    platformAnswer(kBridge, "notiWeHaveItem", purchase_.answer(false, text, none));
}

void CCInAppPurchase::onAdEnd(int result, const char* text) {
    const char* none = nullptr;
    bool delivered = false;
    if (result == 1) {
        delivered = ad_.answer(true, none, none);
    } else if (result == 0) {
        delivered = ad_.answer(false, none, none);
    } else {
        // Only this branch passes the text on: result 0 with a text still gives (false, none,
        // none), while -1 with the same text delivers it.
        delivered = ad_.answer(false, text, none);
    }
    platformAnswer(kBridge, "onAdEnd", delivered);
}
