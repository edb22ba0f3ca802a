#pragma once
// Where store purchase proofs wait until the game server has confirmed them. Money first: a proof
// the store has handed over is parked here before anything else happens to it, and only the code
// that hears the server's success or definite refusal for it removes it, so a proof can never be
// lost to a screen that went away, an ad screen that happened to be waiting, or a crash.
//
// The game keeps these in its local key/value store (the pending-purchase keys, saved in one
// atomic write); until that store takes over through CCInAppPurchase::setPendingPurchaseStore,
// the in-memory store below keeps them for the run.
//
// GL thread only.

#include <optional>
#include <string>
#include <vector>

// The store's two proof texts of one purchase: the purchase data and its signature (the store may
// give none).
struct PendingPurchase {
    std::string data;
    std::optional<std::string> signature;

    bool operator==(const PendingPurchase& other) const {
        return data == other.data && signature == other.signature;
    }
};

class PendingPurchaseStore {
 public:
    virtual ~PendingPurchaseStore() = default;

    // Keeps purchase until removed. A proof with the same data as one already kept replaces it
    // (the store reports one purchase once more), so a proof is never kept twice. False when it
    // could not be kept durably; the caller then still hands the proof on.
    [[nodiscard]] virtual bool park(const PendingPurchase& purchase) = 0;
    // Every kept proof, oldest first.
    virtual std::vector<PendingPurchase> pending() const = 0;
    // Forgets the proof with this data; false when none was kept.
    virtual bool remove(const std::string& data) = 0;
};

class InMemoryPendingPurchaseStore : public PendingPurchaseStore {
 public:
    bool park(const PendingPurchase& purchase) override;
    std::vector<PendingPurchase> pending() const override { return purchases_; }
    bool remove(const std::string& data) override;

 private:
    std::vector<PendingPurchase> purchases_;
};
