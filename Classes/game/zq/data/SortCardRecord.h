#pragma once
// _ST_SORT_CARD: one card of a card selection list: the owned card, whether the screen marked it
// as chosen, and the key the list is sorted by.

#include <cstdint>

#include "game/zq/data/AvatarRecord.h"

struct _ST_SORT_CARD : _ST_AVATAR {
    std::uint8_t selected = 0;
    std::int32_t sortKey = 0;
    std::int32_t further = 0;
    // The owned card's fields, keyed by its card id.
    void Init(const _ST_AVATAR& card);
};
