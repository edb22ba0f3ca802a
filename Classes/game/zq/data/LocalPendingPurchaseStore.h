#pragma once
// The store bridge's pending-purchase store (platform/PendingPurchaseStore.h) kept in the local
// key/value store's pending-purchase keys, so a proof the game server has not confirmed survives a
// restart. The keys hold one purchase: a proof parked while another one waits there is kept in
// memory for the run and park() reports it as not kept durably; it moves into the keys as soon as
// they are free (the waiting one was confirmed). A proof with the data of the one in the keys
// replaces its signature only; the purchase's other keys (platform, item, amount, age) are the
// shop's and stay as they are.
//
// Does not own the store: it reaches it through a shared link that the store's owner empties when
// the store goes; from then on this object keeps proofs in memory only. GL thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PendingPurchaseStore.h"

class AbsUserGameData;

class LocalPendingPurchaseStore : public PendingPurchaseStore {
 public:
    explicit LocalPendingPurchaseStore(std::shared_ptr<AbsUserGameData*> store) : store_(std::move(store)) {}

    bool park(const PendingPurchase& purchase) override;
    std::vector<PendingPurchase> pending() const override;
    bool remove(const std::string& data) override;

    // Whether this object keeps its proofs in the store behind link.
    bool usesStore(const std::shared_ptr<AbsUserGameData*>& link) const { return store_ == link; }

 private:
    // Moves the oldest proof kept in memory into the free keys.
    void promote();

    AbsUserGameData* store() const { return store_ ? *store_ : nullptr; }

    std::shared_ptr<AbsUserGameData*> store_;
    std::vector<PendingPurchase> overflow_;
};
