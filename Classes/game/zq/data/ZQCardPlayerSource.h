#pragma once
// What the card table reads of the player's profile: the balances that pay for card draws and
// the player's normal owned cards. The profile (ZQUserCommonData) implements it and the game
// data aggregate hands it to its card table; a card table without one sees a player with
// nothing (every balance 0, no cards).
//
// Called on the GL thread. The card table does not own its source; the source outlives it or is
// detached (setPlayerSource(nullptr)) first.

#include <cstdint>
#include <vector>

#include "game/zq/data/AvatarRecord.h"

// The currencies a draw can cost.
enum class ZQGambleCurrency {
    SoulStar,  // the premium currency
    GameMoney,
    FriendPoint,
    PvpPoint,
    FreeCoupon,
    PremiumCoupon,
};

class ZQCardPlayerSource {
 public:
    virtual ~ZQCardPlayerSource() = default;
    // The player's current balance of currency.
    virtual std::int64_t gambleBalance(ZQGambleCurrency currency) const = 0;
    // The player's normal owned cards, in the profile's order.
    virtual std::vector<_ST_AVATAR> ownedCards() const = 0;
    // Whether the player is in PVP mode, and the active deck (1..3, 0 none) of the PVP or PVE
    // party; the selection lists put the active deck's cards first.
    virtual bool isPVPMode() const { return false; }
    virtual int activeDeckIndex(bool pvp) const {
        (void)pvp;
        return 0;
    }
};
