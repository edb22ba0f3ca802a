#pragma once
// The trade house's barter: the kind a trade house row asks for, the card a barter reply names
// and the owned-card list a won card joins by its id. Plain functions over the game's data; GL
// thread only, as the data is the game's.

#include <optional>
#include <string>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"

class ZQcardInfoData;
class ZQUserCommonData;

namespace guildbarter {

// The owned-card list a card id belongs to: ids 1 to 2000 are normal cards, 2001 to 4000
// secret-plan cards, above 6000 treasure-material cards; 4001 to 6000 (and ids below 1) join none.
enum class CardList { Normal, SecretPlan, TreasureMaterial, None };
CardList cardListOf(int cardId);
const char* nameOf(CardList list);

// The barter kind of the trade house view's parameter (the menu's row number); 0 for a parameter
// that is no row number (empty, not a number, negative or above 255).
int barterKindOf(const std::string& parameter);

// The won card of a barter reply's "avatar" (an array's first card), its element from the card
// table; none when the reply names no card.
std::optional<_ST_AVATAR> wonCard(const Json::Value& reply, const ZQcardInfoData& cards);

// Appends card to the owned-card list of its id (nothing for CardList::None) and marks its id as
// obtained in the collection; returns the list it joined.
CardList putIntoInventory(ZQUserCommonData& profile, const _ST_AVATAR& card);

}  // namespace guildbarter
