#pragma once
// What the player's profile (ZQUserCommonData) asks of the other game data: the card master
// table's kind of a card id, the achievement tables, the local notification types, the two
// parties and the card table's history marks. The aggregate ZQUserGameData implements it over its
// members; a profile without links behaves as if those tables were empty (no card has a kind, no
// notification is scheduled, deck indices read 0).
//
// GL thread only. The profile does not own its links; they outlive it or are detached first.

#include <vector>

#include "game/zq/data/AvatarRecord.h"

class ZQProfileLinks {
 public:
    virtual ~ZQProfileLinks() = default;

    // The card's kind by the card table: 3 character card, 2 hidden strategy card, 1 treasure card,
    // 0 material card, 4 shop item card.
    virtual int cardType(int cardId) = 0;
    // A card was obtained: every achievement family marks it as newly collected.
    virtual void cardObtained(int cardId) = 0;
    // Schedules the local notification that tells the player the stamina is full, after
    // delaySeconds; the notification's id, or 0 when nothing was scheduled.
    virtual int scheduleStaminaFull(int delaySeconds) = 0;
    // The composition deck index of the PVP party (pvp) or the PVE party.
    virtual int compositionDeckIndex(bool pvp) = 0;
    virtual void setCompositionDeckIndex(bool pvp, int index) = 0;
    // The owned character cards were replaced: the card table's history marks follow them.
    virtual void ownedCardsReplaced(const std::vector<_ST_AVATAR>& cards) = 0;
};
