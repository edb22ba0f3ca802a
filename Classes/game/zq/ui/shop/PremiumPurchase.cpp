/*
 * Carries one purchase from the chosen product through the store's proof to the server's credit.
 * The receipt texts and the chosen row link the steps: choose sets the row, storeAnswered the
 * proof, keepThenSend writes both to the keys and sends them, and credit clears them. Two flags,
 * one for the store and one for the server, mark an awaited answer; the take methods consume them,
 * so an answer is handled once. After a restart adoptKept refills the same fields from the keys,
 * and resend goes on from there.
 */
#include "game/zq/ui/shop/PremiumPurchase.h"

#include <algorithm>
#include <string>

#include "engine/Trace.h"
#include "game/zq/data/AbsUserGameData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/NetworkManager.h"
#include "platform/CCAdjust.h"
#include "platform/JsonRead.h"

namespace {

std::int64_t plusCount(const std::string& text) {
    return static_cast<std::int64_t>(std::count(text.begin(), text.end(), '+'));
}

}  // namespace

void PremiumPurchase::askPlatform() {
    ZQUserGameData* data = screenkit::gameData();
    platform_ = data ? data->getZQItemData()->getPlatformEnum() : 0;
}

// Replaces the list but not the choice, so pointers returned earlier by productOf or choose must
// not be used after it.
void PremiumPurchase::readList(const Json::Value& reply) {
    list_ = ReadPurchaseItems(reply);
    couponCount_ = JsonRead::integer(reply, "ucFirstPurchasePremiumCouponCount");
    firstPurchase_ = JsonRead::integer(reply, "ucFirstPurchase");
}

const _ST_PURCHASEITEM* PremiumPurchase::productOf(const std::string& code) const {
    const auto& items = list_.items;
    if (items.empty()) return nullptr;
    auto row = std::find_if(items.begin(), items.end(),
                            [&](const _ST_PURCHASEITEM& item) { return item.strItemCode == code; });
    return row != items.end() ? &*row : &items.front();
}

void PremiumPurchase::askUnfinished(engine::Ref* target, CCInAppPurchase::SEL_IAPResult selector) {
    // The flag is shared with askStore, so no purchase can start until takeStoreAnswer has
    // consumed this check's answer.
    storePending_ = true;
    CCInAppPurchase::sharedIAP()->checkErrorbuySoulStar(list_.productListText.c_str(), target, selector);
}

const _ST_PURCHASEITEM* PremiumPurchase::choose(int index) {
    // A refused index leaves an earlier choice as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= list_.items.size()) return nullptr;
    const _ST_PURCHASEITEM& item = list_.items[static_cast<std::size_t>(index)];
    // Rows are kept one-based so that 0 can mean no choice: index 2 is stored as row 3.
    chosenRow_ = index + 1;
    chosenProductId_ = item.strItemCode;
    chosenCount_ = item.ssDefaultRazideradeCount;
    return &item;
}

bool PremiumPurchase::askStore(engine::Ref* target, CCInAppPurchase::SEL_IAPResult selector, bool retry) {
    // One store purchase at a time: a second press while the store is asked does nothing.
    if (storePending_) return false;
    // Set before the store is called, so that an answer arriving during the call is still accepted
    // by takeStoreAnswer.
    storePending_ = true;
    CCInAppPurchase* store = CCInAppPurchase::sharedIAP();
    if (retry) {
        store->retrybuySoulStar(chosenProductId_.c_str(), target, selector);
    } else {
        store->buySoulStar(chosenProductId_.c_str(), target, selector);
    }
    return true;
}

bool PremiumPurchase::takeStoreAnswer() {
    if (!storePending_) return false;
    storePending_ = false;
    return true;
}

PremiumPurchase::StoreAnswer PremiumPurchase::storeAnswered(bool ok, const char* text, const char* extra) {
    if (ok) {
        receipt_ = text ? text : "";
        extraReceipt_ = extra ? extra : "";
        return StoreAnswer::Bought;
    }
    // Only a null text counts as failure. In the held case receipt_ carries the store's text
    // rather than a proof to send, so keepThenSend belongs after Bought alone.
    if (text) {
        // An unconsumed purchase of the product: the store delivers it on a retry.
        receipt_ = text;
        return StoreAnswer::Held;
    }
    return StoreAnswer::Failed;
}

PendingPurchaseRecord PremiumPurchase::record() const {
    PendingPurchaseRecord record;
    record.platform = platform_;
    record.data = receipt_;
    record.extraData = extraReceipt_;
    record.itemIndex = chosenRow_;
    record.changeCount = chosenCount_;
    record.ageIndex = ageChoice_;
    return record;
}

PremiumPurchase::Sending PremiumPurchase::keepThenSend(engine::Ref* target, SEL_HttpReply selector) {
    bool saved = false;
    if (ZQUserGameData* data = screenkit::gameData()) {
        // record() does not fill the friend number, so it is read from the keys before the save
        // overwrites them.
        PendingPurchaseRecord kept = record();
        // The friend number is the resend's; it stays as the keys hold it.
        kept.sendPlayerUnique = data->loadPendingPurchase().sendPlayerUnique;
        saved = data->savePendingPurchase(kept);
    }
    engine::trace::emit("purchase_keys_saved", {{"saved", saved}, {"row", chosenRow_}, {"count", chosenCount_}});
    // The proof is sent only once it is kept: a kill before the answer must find it pending.
    if (!saved) return Sending::NotKept;
    return sendKept(target, selector) ? Sending::Sent : Sending::NotSent;
}

bool PremiumPurchase::adoptKept() {
    ZQUserGameData* data = screenkit::gameData();
    if (!data) return false;
    const PendingPurchaseRecord kept = data->loadPendingPurchase();
    // Returns before any field is touched, so a purchase in memory survives when the keys are
    // empty.
    if (!kept.pending()) return false;
    platform_ = kept.platform;
    receipt_ = kept.data;
    extraReceipt_ = kept.extraData;
    // This row refers to the list of the earlier purchase and may lie outside the present one. The
    // product code is not restored, so askStore still uses the last chosen code.
    chosenRow_ = kept.itemIndex;
    chosenCount_ = kept.changeCount;
    ageChoice_ = kept.ageIndex;
    return true;
}

// Doesn't write the keys; it relies on keepThenSend having saved the proof or adoptKept having
// read it from them.
bool PremiumPurchase::resend(engine::Ref* target, SEL_HttpReply selector) {
    return sendKept(target, selector);
}

bool PremiumPurchase::sendKept(engine::Ref* target, SEL_HttpReply selector) {
    const bool sent = send(target, selector, record());
    // The proofs never go into the trace; how many of their '+' the request escapes does.
    engine::trace::emit("buy_soulstar_sent", {{"sent", sent},
                                              {"platform", platform_},
                                              {"plusEscaped", plusCount(receipt_) + plusCount(extraReceipt_)}});
    // When nothing was sent no answer will come, so the flag stays down and takeReply keeps
    // returning false.
    if (sent) replyPending_ = true;
    return sent;
}

bool PremiumPurchase::takeReply() {
    if (!replyPending_) return false;
    replyPending_ = false;
    return true;
}

// Changes no purchase state: the caller decides from success whether to call credit. An absent or
// different success text leaves the kept proof alone.
PremiumPurchase::Answer PremiumPurchase::judge(const screenkit::ReplyResult& result) {
    Answer answer;
    answer.success = JsonRead::text(result.value, "success") == "true";
    answer.errcode = JsonRead::int64(result.value, "errcode");
    answer.count = JsonRead::integer(result.value, "ssItemCount");
    engine::trace::emit("buy_soulstar_reply", {{"outcome", replycheck::name(result.outcome)},
                                               {"success", answer.success},
                                               {"errcode", answer.errcode},
                                               {"count", answer.count}});
    return answer;
}

std::int32_t PremiumPurchase::credit(std::int32_t count) {
    // The proof is dropped before the count is added. This leaves chosenRow_ alone, as the revenue
    // events below still need it.
    InitInAppData();
    ZQUserGameData* data = screenkit::gameData();
    std::int32_t added = 0;
    if (count > 0 && data) added = data->getZQUserCommonData()->AddRazideRade(count);
    engine::trace::emit("purchase_credited",
                        {{"count", count},
                         {"added", added},
                         {"balance", data ? data->getZQUserCommonData()->GetRazideRadeCount() : 0}});
    // A count of 0 still clears the proof and the choice but adds nothing and reports no revenue.
    if (count > 0 && chosenRow_ > 0) sendSDKLogBuyCash();
    chosenRow_ = 0;
    return added;
}

void PremiumPurchase::InitInAppData() {
    bool cleared = true;
    if (ZQUserGameData* data = screenkit::gameData()) {
        // forget compares against receipt_, so it has to run before the texts are cleared below.
        cleared = forget(*data, receipt_);
    } else if (!receipt_.empty()) {
        CCInAppPurchase::pendingPurchaseStore().remove(receipt_);
    }
    receipt_.clear();
    extraReceipt_.clear();
    engine::trace::emit("purchase_keys_cleared", {{"cleared", cleared}});
}

void PremiumPurchase::sendSDKLogBuyCash() {
    CCAdjust* adjust = CCAdjust::shareds_psharedAdjust();
    adjust->send_ADJUST_DAILYPAYUSER();
    adjust->send_ADJUST_DAILYPAYUSER_UNIQUE();
    // The row is one-based: row 3 reads items[2]. An adopted row beyond the loaded list sends the
    // two payer events without a price.
    if (chosenRow_ >= 1 && static_cast<std::size_t>(chosenRow_) <= list_.items.size())
        adjust->send_ADJUST_PURCHASE_PRICE(list_.items[static_cast<std::size_t>(chosenRow_) - 1].fItemPrice);
}

bool PremiumPurchase::send(engine::Ref* target, SEL_HttpReply selector, const PendingPurchaseRecord& record) {
    // Without game data the request goes out with player 0 and key 0. The friend number comes from
    // the record, not from the signed-in player.
    ZQUserGameData* data = screenkit::gameData();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    const short key = data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
    return NetworkManager::getNetworkManager()->req_buy_soulstar(
        target, selector, player, record.sendPlayerUnique, key, record.platform, record.data.c_str(),
        record.extraData.c_str(), record.changeCount, static_cast<unsigned char>(record.ageIndex));
}

bool PremiumPurchase::forget(ZQUserGameData& game, const std::string& data) {
    // The store bridge drops the proof whatever the keys hold. An empty proof has no entry to
    // remove there.
    if (!data.empty()) CCInAppPurchase::pendingPurchaseStore().remove(data);
    // Another proof in the keys is not this one's to clear.
    const PendingPurchaseRecord kept = game.loadPendingPurchase();
    // True here means the keys don't hold this proof, even if they still hold another.
    if (!kept.pending() || kept.data != data) return true;
    return game.clearPendingPurchase();
}
