/*
 * Keeps unconfirmed purchase proofs in two places: one in the saved keys and the rest in
 * overflow_, in memory. park() tries the keys first and falls back to memory, pending() lists the
 * saved proof ahead of those in memory, and remove() drops a proof from both places and then lets
 * promote() fill the freed keys. A proof is identified by its data text alone.
 */
#include "game/zq/data/LocalPendingPurchaseStore.h"

#include <algorithm>

#include "game/zq/data/AbsUserGameData.h"

namespace {

// The keys store a missing signature as empty text, so empty text is turned back into an unset
// signature here.
PendingPurchase fromRecord(const PendingPurchaseRecord& record) {
    PendingPurchase purchase;
    purchase.data = record.data;
    if (!record.extraData.empty()) purchase.signature = record.extraData;
    return purchase;
}

}  // namespace

bool LocalPendingPurchaseStore::park(const PendingPurchase& purchase) {
    if (AbsUserGameData* store = this->store()) {
        PendingPurchaseRecord record = store->loadPendingPurchase();
        if (!record.pending() || record.data == purchase.data) {
            // Leftover values in keys that hold no purchase must not be saved with the new one.
            // When the same proof is waiting, the loaded record is kept so its other keys survive.
            if (!record.pending()) record = PendingPurchaseRecord();
            record.data = purchase.data;
            record.extraData = purchase.signature.value_or(std::string());
            if (store->savePendingPurchase(record)) {
                // The proof is now saved, so a copy kept in memory by an earlier attempt would be
                // a duplicate.
                overflow_.erase(
                    std::remove_if(overflow_.begin(), overflow_.end(),
                                   [&](const PendingPurchase& kept) { return kept.data == purchase.data; }),
                    overflow_.end());
                return true;
            }
        }
    }
    // Reached without a store, with another proof in the keys, or after a failed save.
    auto same = std::find_if(overflow_.begin(), overflow_.end(),
                             [&](const PendingPurchase& kept) { return kept.data == purchase.data; });
    if (same != overflow_.end()) {
        *same = purchase;
    } else {
        overflow_.push_back(purchase);
    }
    return false;
}

std::vector<PendingPurchase> LocalPendingPurchaseStore::pending() const {
    std::vector<PendingPurchase> all;
    if (AbsUserGameData* store = this->store()) {
        const PendingPurchaseRecord record = store->loadPendingPurchase();
        if (record.pending()) all.push_back(fromRecord(record));
    }
    for (const PendingPurchase& kept : overflow_) {
        // A failed save can leave one proof in both places; the saved one, at the front, wins.
        if (all.empty() || kept.data != all.front().data) all.push_back(kept);
    }
    return all;
}

bool LocalPendingPurchaseStore::remove(const std::string& data) {
    bool removed = false;
    if (AbsUserGameData* store = this->store()) {
        const PendingPurchaseRecord record = store->loadPendingPurchase();
        if (record.pending() && record.data == data) {
            // A failed save is traced ("pending_purchase_saved", saved false); the proof then stays
            // on disk and is offered once more at the next start, which the server answers as
            // settled. Nothing is lost either way.
            static_cast<void>(store->clearPendingPurchase());
            removed = true;
        }
    }
    auto same = std::find_if(overflow_.begin(), overflow_.end(),
                             [&](const PendingPurchase& kept) { return kept.data == data; });
    if (same != overflow_.end()) {
        overflow_.erase(same);
        removed = true;
    }
    // Runs after both removals, so the proof just removed cannot be moved back into the keys. With
    // A saved and B, C in memory, removing A saves B and leaves C waiting.
    promote();
    return removed;
}

void LocalPendingPurchaseStore::promote() {
    AbsUserGameData* store = this->store();
    if (!store || overflow_.empty() || store->loadPendingPurchase().pending()) return;
    PendingPurchaseRecord record;
    record.data = overflow_.front().data;
    record.extraData = overflow_.front().signature.value_or(std::string());
    // The memory copy goes only after a successful save; otherwise it waits for a later call.
    if (store->savePendingPurchase(record)) overflow_.erase(overflow_.begin());
}
