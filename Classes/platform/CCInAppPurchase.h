#pragma once
// The native side of the store (purchases of the premium currency) and of rewarded video ads. A
// screen asks for a purchase or an ad with itself as target and one of its methods as answer; the
// bridge keeps the screen (retained) and sends the Java channel; the Java part's answer, a native
// event, reaches that method once, and the screen is released.
//
// Purchases and ads wait in separate slots, so an ad answer can never reach a purchase screen
// and a purchase answer never reaches an ad screen. In each slot a new request replaces the one
// waiting (its screen is released unanswered). Every purchase proof the store hands over is first
// parked in the pending-purchase store (PendingPurchaseStore.h): the screen that reports it to the
// game server removes it once the server has answered, and a proof arriving with no purchase
// waiting stays parked instead of being dropped.
//
// Answers (selector arguments: success, first text, second text):
//   completeBuySoulStar(data, signature)  purchase went through: (true, data, signature or none);
//                                         without data it proves nothing and counts as a failure
//   failBuySoulStar()                     refused or cancelled: (false, none, none)
//   notiWeHaveItem(text)                  an unconsumed purchase: (false, text, none); the screen
//                                         then finishes it with retrybuySoulStar
//   onAdEnd(result, text)                 1 watched: (true, none, none); 0 skipped: (false, none,
//                                         none); other (the Java part sends -1 for an error):
//                                         (false, text, none)
// An answer with nothing waiting in its slot is dropped. Each answer is traced as "platform_answer"
// with whether it reached a screen.
//
// When the Java sender is not bound or the Java method is missing, nothing is sent and no answer
// comes: the screen keeps waiting. GL thread only.

#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "platform/PendingAnswer.h"
#include "platform/PendingPurchaseStore.h"

class CCInAppPurchase : public engine::Ref {
 public:
    // An answer method of the waiting screen: (success, first text, second text); the texts may be
    // null and live only for the call.
    typedef void (engine::Ref::*SEL_IAPResult)(bool success, const char* text1, const char* text2);

    static CCInAppPurchase* sharedIAP();
    // Releases and forgets the shared instance (its waiting screens are released unanswered).
    static void end();

    // Requests. A null target or selector sends the request all the same but leaves nothing
    // waiting for its answer.
    void buySoulStar(const char* productId, engine::Ref* target, SEL_IAPResult selector);
    void checkErrorbuySoulStar(const char* productId, engine::Ref* target, SEL_IAPResult selector);
    void retrybuySoulStar(const char* productId, engine::Ref* target, SEL_IAPResult selector);
    // Sends the player's unique number in decimal with the request.
    void playAd(engine::Ref* target, SEL_IAPResult selector);

    // Answers (the native event entry).
    void completeBuySoulStar(const char* data, const char* signature);
    void failBuySoulStar();
    void notiWeHaveItem(const char* text);
    void onAdEnd(int result, const char* text);

    bool isPurchaseWaiting() const { return purchase_.waiting(); }
    bool isAdWaiting() const { return ad_.waiting(); }

    // Where purchase proofs are parked; an in-memory store until the game's local store is
    // installed. Installing one moves the proofs kept so far into it. A null store is refused.
    static void setPendingPurchaseStore(std::unique_ptr<PendingPurchaseStore> store);
    static PendingPurchaseStore& pendingPurchaseStore();

    // The player's unique number, which the ad request carries; the game installs the source once
    // the player's data exist. Without one the number is 0. An empty function puts that back.
    static void setPlayerNumberSource(std::function<int()> source);

 private:
    CCInAppPurchase() = default;
    ~CCInAppPurchase() override = default;

    void requestPurchase(int channel, const char* productId, engine::Ref* target, SEL_IAPResult selector);

    PendingAnswer<SEL_IAPResult> purchase_;
    PendingAnswer<SEL_IAPResult> ad_;
};

#define iap_selector(_SELECTOR) static_cast<CCInAppPurchase::SEL_IAPResult>(&_SELECTOR)
