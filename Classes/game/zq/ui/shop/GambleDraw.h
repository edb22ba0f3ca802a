#pragma once
// What the card draws read from the game server: the offer kinds by their texts, the price list
// of "get_gacha_probability" laid over the gacha list, the count of a counted draw, the drawn
// records of a buy reply and the rank odds text. Plain functions over the card table; GL thread
// only, as the table is the game's.
//
// A drawn record is an owned-card record: a card keeps its unique number, card id, experience
// and over-levels (and the low byte of its element); any other reward is an item record of card
// id kItemCardId, its gift kind in the unique-number field and its amount in the experience
// field.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/GambleRecords.h"

class ZQcardInfoData;

// The offer kind a server or data text names (E_GAMBLE_KIND_OF), by exact comparison; 0 for any
// other text, the empty one included.
int String2GambleTypeEnum(const std::string& text);

namespace GambleDraw {

// The card id of a drawn record that is no card.
constexpr std::int32_t kItemCardId = 10001;
// The "gi_item" kind that stands for the next drawn card.
constexpr int kCardEntry = 3;
// The most draws a counted draw asks for.
constexpr int kMostCountedDraws = 10;

// The gacha list reset to the loaded one, then every usable entry of the reply's
// "aProbilityList" (not null, with "wstrDesc", "ucType", "slNeedPoint" and "ucGachaGroup")
// giving the offer of its kind and sub-type its price and group. Returns the entries applied;
// entries naming no offer are passed over.
int applyPriceList(const Json::Value& reply, ZQcardInfoData& cards);

// The card draw screen's parameter after the price list: "1" when the first premium draw is due
// ("ucFirstGacha" above 0), else "0".
std::string firstDrawParameter(const Json::Value& reply);

// The draws a counted draw (kinds 12 to 14) asks for with balance at one-draw price: the most
// the balance pays, at most kMostCountedDraws; 0 for a price of 0 or less.
int pullCount(std::int64_t balance, std::int32_t price);

// The draws the buy of kind pays for at once: 11, 10, the counted draw's count, or 1.
int drawsOf(int kind, int counted);

struct Drawn {
    // In the order the results are shown.
    std::vector<_ST_AVATAR> records;
    // The pictures of the drawn character cards to fetch before the results show (each once).
    std::vector<std::string> pictures;
};
// A one-card reply: its "avatar" card (an array's first card), else one item record from
// "gi_item" (kind 0 and amount 0 when that is missing too).
Drawn readSingle(const Json::Value& reply, const ZQcardInfoData& cards);
// A several-card reply: "gi_item" gives the order, each card entry (kind kCardEntry) taking the
// next card of "avatar" (an object counts as a list of one), every other entry with an amount
// above 0 an item record. Cards no entry takes are dropped but their pictures are still fetched.
Drawn readSeveral(const Json::Value& reply, const ZQcardInfoData& cards);

// The rank odds of a "RankProbability" list for the labels S, A, B, C and D (in that order):
// each label's text of format (label, percent), the percentages 0 unless an entry names the
// label's rank (a later entry for one label wins); blanks after the first, third and fifth,
// a line break after the second and fourth.
std::string oddsText(const Json::Value& list, const std::string& format);

}  // namespace GambleDraw
