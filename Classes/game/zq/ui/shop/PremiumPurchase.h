#pragma once
// One purchase of the premium currency, from the product list to the server's credit, shared by
// every screen that sells it (the shop's currency screen and the battle's soul star shop). The
// screen keeps one of these, is the target of the store's and the server's answers, and shows its
// own popups; the steps, the kept proof and what is traced live here:
//
//   readList        the "get_shop_iteminfos" reply: products, list text, first-purchase figures
//   choose          a row pressed: the product, its count and its row number (row index + 1)
//   askStore        the store's purchase (Java channel 0) or its delivery retry (channel 3)
//   storeAnswered   the store's answer: bought (the proof is taken), held, or failed
//   keepThenSend    the six pending-purchase keys in one save, then "buy_soulstar" with the proof
//   resend          the same proof once more (a lost or refused answer)
//   judge / credit  the server's answer read; on success the keys cleared and the count added
//
// Money first: the proof is sent only once the keys hold it, and the keys are cleared only on a
// "success" of "true". A lost, refused or unreadable answer keeps them, for a resend from the
// screen or at the next start (AbsStartLayer::resendPurchase, which shares send and forget).
//
// Trace: "purchase_keys_saved" (saved, row, count), "buy_soulstar_sent" (sent, platform and how
// many '+' of the proof the request escapes, never the proof), "buy_soulstar_reply" (outcome,
// success, errcode, count), "purchase_credited" (count, added, balance) and
// "purchase_keys_cleared". GL thread only, as the screens are.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "game/zq/data/PurchaseItem.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "network/CCAsyncHttp.h"
#include "platform/CCInAppPurchase.h"

struct PendingPurchaseRecord;
class ZQUserGameData;

class PremiumPurchase {
 public:
    // What the store answered to a purchase or a retry.
    enum class StoreAnswer {
        Bought,  // the proof was taken: keep it, then send it
        Held,    // the store still holds the product: offer the retry at the store
        Failed,  // refused or cancelled
    };
    // How keepThenSend went.
    enum class Sending {
        NotKept,  // the keys could not be written: nothing was sent (offer to try again)
        NotSent,  // the proof lacks a text its form needs: kept, nothing sent
        Sent,     // the answer comes to the given target
    };
    // The server's answer to "buy_soulstar".
    struct Answer {
        bool success = false;
        std::int64_t errcode = 0;
        std::int32_t count = 0;
    };

    PremiumPurchase() = default;
    PremiumPurchase(const PremiumPurchase&) = delete;
    PremiumPurchase& operator=(const PremiumPurchase&) = delete;

    // The store platform (ZQItemData::getPlatformEnum; 0 without game data), asked once.
    void askPlatform();
    int platform() const { return platform_; }
    // The store platform that is asked for unfinished purchases before the list is shown.
    static constexpr int kAsksUnfinishedFirst = 2;
    bool asksUnfinishedFirst() const { return platform_ == kAsksUnfinishedFirst; }
    // Seconds the player data's last refresh moves back after a first purchase with coupons, so
    // that the coupons' gifts are fetched soon.
    static constexpr int kCouponRefreshSeconds = 1200;

    // ---- The product list.
    // Reads the list reply: the products, the first-purchase coupon count and flag.
    void readList(const Json::Value& reply);
    const std::vector<_ST_PURCHASEITEM>& products() const { return list_.items; }
    const std::string& productListText() const { return list_.productListText; }
    int firstPurchaseCouponCount() const { return couponCount_; }
    int firstPurchase() const { return firstPurchase_; }
    // The product the store's unfinished-purchase check names: the row with that item code, else
    // the first row; null when the list is empty.
    const _ST_PURCHASEITEM* productOf(const std::string& code) const;
    // Asks the store for purchases it still holds (Java channel 1) with the list text.
    void askUnfinished(engine::Ref* target, CCInAppPurchase::SEL_IAPResult selector);

    // ---- The choice and the store.
    // Chooses the product of row index: chosen row index + 1, its code and count. Null (and
    // nothing chosen) for a row outside the list.
    const _ST_PURCHASEITEM* choose(int index);
    int chosenRow() const { return chosenRow_; }
    const std::string& chosenProductId() const { return chosenProductId_; }
    int chosenCount() const { return chosenCount_; }
    // The chosen product's store purchase (retry: its delivery); false, and nothing asked, while
    // another store answer is awaited.
    bool askStore(engine::Ref* target, CCInAppPurchase::SEL_IAPResult selector, bool retry);
    // True once for the awaited store answer (purchase, retry or unfinished check): a second
    // answer, or one nobody waits for, is ignored.
    bool takeStoreAnswer();
    bool storeAwaited() const { return storePending_; }
    // The store's answer: a proof is taken in memory (kept by keepThenSend), a held product
    // remembered.
    StoreAnswer storeAnswered(bool ok, const char* text, const char* extra);
    // The held product the unfinished-purchase check named (memory only).
    void rememberHeld(const std::string& product) { receipt_ = product; }

    // ---- Keeping and sending the proof.
    // The keys hold one purchase: while they hold a proof the server has not confirmed, that proof
    // is taken into memory (with its platform, row and count) so that it is sent again before any
    // new purchase could take its place in them. False when the keys hold none.
    bool adoptKept();
    Sending keepThenSend(engine::Ref* target, SEL_HttpReply selector);
    // Sends the proof in memory again; false when its form lacks a text (nothing sent).
    bool resend(engine::Ref* target, SEL_HttpReply selector);
    // True once for the awaited "buy_soulstar" answer.
    bool takeReply();
    bool replyAwaited() const { return replyPending_; }
    // Reads and traces the answer of a judged reply (any outcome).
    static Answer judge(const screenkit::ReplyResult& result);
    // A success: the keys cleared, count added, the revenue events sent while a row is chosen,
    // and the choice forgotten. Returns the count added.
    std::int32_t credit(std::int32_t count);
    // The first-purchase coupons were shown: none are left.
    void useCoupons() { couponCount_ = 0; }

    // Forgets the kept purchase: the pending-purchase keys and the proof texts.
    void InitInAppData();
    void sendSDKLogBuyCash();

    // ---- Shared with the start scene's resend.
    // Sends record's proof as "buy_soulstar" for the signed-in player; false when the form lacks a
    // text (nothing sent).
    static bool send(engine::Ref* target, SEL_HttpReply selector, const PendingPurchaseRecord& record);
    // Forgets the proof data in the store bridge and clears the keys when they hold it; true when
    // they no longer hold it.
    static bool forget(ZQUserGameData& game, const std::string& data);

 private:
    PendingPurchaseRecord record() const;
    bool sendKept(engine::Ref* target, SEL_HttpReply selector);

    int platform_ = 0;
    PurchaseItemList list_;
    int couponCount_ = 0;
    int firstPurchase_ = 0;
    int chosenRow_ = 0;
    std::string chosenProductId_;
    int chosenCount_ = 0;
    // The buyer's age bracket: never chosen here, sent as 0.
    int ageChoice_ = 0;
    std::string receipt_;
    std::string extraReceipt_;
    bool storePending_ = false;
    bool replyPending_ = false;
};
