/*
 * Holds parked purchase proofs in a vector that lives and dies with the store object, finding them
 * by their data text alone.
 */
#include "platform/PendingPurchaseStore.h"

#include <algorithm>

bool InMemoryPendingPurchaseStore::park(const PendingPurchase& purchase) {
    auto same = std::find_if(purchases_.begin(), purchases_.end(),
                             [&](const PendingPurchase& kept) { return kept.data == purchase.data; });
    // Overwriting in place refreshes the signature and leaves the proof's position in pending()
    // unchanged.
    if (same != purchases_.end()) {
        *same = purchase;
    } else {
        purchases_.push_back(purchase);
    }
    return true;
}

bool InMemoryPendingPurchaseStore::remove(const std::string& data) {
    auto same = std::find_if(purchases_.begin(), purchases_.end(),
                             [&](const PendingPurchase& kept) { return kept.data == data; });
    if (same == purchases_.end()) return false;
    purchases_.erase(same);
    return true;
}
