#pragma once
// What every exchange screen shares (the shop's exchange house, the campaign's exchange zones, the
// guild's exchange house): packing a list row and a material slot into one touch value, removing a
// card from an owned-card list, spending a trade's materials from the player's local state, the
// texts of a trade's materials, results and refusals, and the drawing of a material cell.
// GL thread only, as the screens are.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/ExchangeHouse.h"

namespace engine {
class Node;
}
class DefaultDialog;
class ZQUserGameData;

// A list row and a material slot as one value: row × 1000 + slot.
int encodeCellDataIdx(int row, int slot);
// The row and slot of a value (row = value / 1000, slot = value mod 1000); returns the row.
int decodeCellDataIdx(int value, int& row, int& slot);
// Removes the first card of list whose unique number is unique; nothing when none is.
void deleteCardFromList(std::int64_t unique, std::vector<_ST_AVATAR>& list);

namespace exchangehouse {

// Material kinds with their own meaning; the others are amounts of the gift kind of that number.
constexpr int kCardsOfId = 3;
constexpr int kCardsAtMaxLevel = 71;
// Cards of an id that the server chooses itself: the values are never sent.
constexpr int kServerChosenCards = 75;
constexpr int kFirstGroup = 101;
constexpr int kLastGroup = 175;

bool isCardKind(int kind);
bool isGroupKind(int kind);
// A slot the screens leave out: no material, or none of it needed.
bool isEmptySlot(const nsExchangeHouse::_MATERIAL& material);

// What happens to the cards of a server-chosen (kind 75) material when a trade is spent.
enum class ServerChosen {
    Remove,  // removed as the list worked them out (the order of unique numbers)
    Leave,   // left in place: the caller reloads the cards of that kind from the server
};

// Spends trade's materials from the player's local state: currencies, stamina and counters are
// lowered by the amount needed, the chosen cards are removed from their owned-card list (and
// their collection entry updated). With mainMenu given, the top bar's premium, money and stamina
// counters (401 to 404) follow, and the bottom bar is refreshed. A missing trade or one that is
// not available logs the assertion line and spends nothing (false). Traced as
// "exchange_materials_spent".
bool spendMaterials(ZQUserGameData& data, const nsExchangeHouse::_TRADE* trade, DefaultDialog* mainMenu,
                    ServerChosen serverChosen);

// The card kinds (ZQcardInfoData::kCardKind*) of trade's server-chosen materials.
std::set<int> serverChosenCardKinds(const nsExchangeHouse::_TRADE& trade);

// The name of a group material (kinds 101 to 175): the country's text, then the test's text after
// a blank. None for a country above 17 or a test digit other than 1 to 5.
std::optional<std::string> groupName(int kind, int param);

// The popup text of a refused exchange by its code.
std::string codeErrorText(int code);

// The reward's name by its kind as the result popup says it (a card by its name, and its rank
// label for a character card).
std::string rewardNameOf(int kind, int param);
// The result popup's text: result 1 with the first reward's kind and parameter and the number of
// rewards, or result 2; empty when there is nothing to say.
std::string resultText(int result, int rewardKind, int rewardParam, int rewards);

// The card choice after a tap on unique: a chosen card is unmarked; another is added, first
// dropping the most recently added cards while needed or more are chosen.
std::vector<std::int64_t> toggleChoice(std::vector<std::int64_t> chosen, std::int64_t unique, std::size_t needed);

// Opens the card choice screen layout for material slot of trade row of list (its selected trade
// and material set first). Traced as "exchange_choice_opened".
void openCardChoice(nsExchangeHouse::_INFO& list, int row, int slot, DefaultDialog* mainMenu, const char* layout);

// The success (result 1) or failure (result 2) effect of an exchange: its sound and motion of
// "ZQ/effect/MenuEffect.xml" in the blocking popup "ZQDummyPopup.xml" on parent (the window
// covered, buttons to handler). Returns the seconds until the result popup is due (the motion's
// length, or 0.2 s without a motion, plus 0.3 s); nothing and a negative value for any other
// result.
float playResultEffect(engine::Node* parent, const engine::MenuCallback& handler, int result);

// Colours of a material cell (picture 201, labels 301 and 302) by whether it is satisfied.
void colourMaterialCell(engine::Node* cell, bool satisfied);
// The picture (201), frame (202) and name (300) of card cardId in a material or reward cell, by
// the card's kind; returns the name (empty for kinds that draw nothing).
std::string fillCardPictureAndName(engine::Node* cell, int cardId);

}  // namespace exchangehouse
