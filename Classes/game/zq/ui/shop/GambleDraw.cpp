/*
 * Turns the server's JSON replies about card draws into prices, draw counts, drawn records and the
 * odds text. Cards and plain items are packed into the same _ST_AVATAR record, so one list can
 * hold a mixed draw in order. The two read functions get their cards through cardEntries and
 * cardOf and collect the picture names of character cards on the way. Only applyPriceList changes
 * lasting state, the gamble list in ZQcardInfoData; the other functions return their results.
 */
#include "game/zq/ui/shop/GambleDraw.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace {

// The texts are compared exactly, including case. A kind missing here reads as GAMBLE_KIND_NONE,
// and applyPriceList then has no offer to put its price on.
constexpr std::pair<const char*, int> kKindTexts[] = {
    {"GACHA_SOULSTAR", GACHA_SOULSTAR},
    {"GACHA11_SOULSTAR", GACHA11_SOULSTAR},
    {"GACHA_GAMEMONEY", GACHA_GAMEMONEY},
    {"GACHA10_GAMEMONEY", GACHA10_GAMEMONEY},
    {"GACHA_MP", GACHA_MP},
    {"GACHA10_MP", GACHA10_MP},
    {"GACHA_BP", GACHA_BP},
    {"GACHA10_BP", GACHA10_BP},
    {"GACHA_FREECOUPON", GACHA_FREECOUPON},
    {"GACHA_PREMIUMCOUPON", GACHA_PREMIUMCOUPON},
    {"GACHA_PLATINUMCOUPON", GACHA_PLATINUMCOUPON},
    {"GACHA_N_GAMEMONEY", GACHA_N_GAMEMONEY},
    {"GACHA_N_MP", GACHA_N_MP},
    {"GACHA_N_BP", GACHA_N_BP},
    {"GACHA_GUILD", GACHA_GUILD},
    {"PACKAGE_SOULSTAR", PACKAGE_SOULSTAR},
};

// The rank labels the odds show, in order.
constexpr std::array<const char*, 5> kOddsLabels = {"S", "A", "B", "C", "D"};

_ST_AVATAR cardOf(const Json::Value& entry, const ZQcardInfoData& cards) {
    _ST_AVATAR card;
    card.uniqueNumber = JsonRead::int64(entry, "sl64AvatarUniqueNumber");
    card.cardId = JsonRead::integer(entry, "slAvatarXmlUnique");
    card.exp = JsonRead::integer(entry, "slAvatarExp");
    card.overLevel = JsonRead::uint8(entry, "slOverLevel");
    card.overSkill = JsonRead::uint8(entry, "slOverSkill");
    // The element is not read from the reply but looked up by card id, so cardId has to be set
    // first. Only the low 8 bits are kept.
    card.element = static_cast<std::uint8_t>(cards.getZQcardInfobyID(card.cardId).element & 0xFF);
    return card;
}

// Reuses the card fields: uniqueNumber holds the gift kind and exp the amount, so 500 of kind 2 is
// stored as 2 and 500. Test cardId against kItemCardId before treating uniqueNumber as a card's
// number.
_ST_AVATAR itemOf(int giftKind, std::int32_t amount) {
    _ST_AVATAR item;
    item.uniqueNumber = giftKind;
    item.cardId = GambleDraw::kItemCardId;
    item.exp = amount;
    return item;
}

// A character card with a unique number needs its picture on the device.
void notePicture(const _ST_AVATAR& card, std::vector<std::string>& pictures) {
    if (card.uniqueNumber <= 0 || ZQcardInfoData::getCardTypebyID(card.cardId) != ZQcardInfoData::kCardKindCharacter)
        return;
    std::string name = DungeonEntry::pictureName(card.cardId);
    // Keeps the order of first appearance and lists a picture once, however often its card was
    // drawn.
    if (std::find(pictures.begin(), pictures.end(), name) == pictures.end()) pictures.push_back(std::move(name));
}

// The cards of "avatar": an array's non-null objects in order, or an object alone.
std::vector<const Json::Value*> cardEntries(const Json::Value& reply) {
    // The pointers lead into reply, so it must outlive the returned vector.
    std::vector<const Json::Value*> entries;
    const Json::Value& avatar = JsonRead::member(reply, "avatar");
    if (avatar.isObject()) {
        entries.push_back(&avatar);
    } else if (avatar.isArray()) {
        for (const Json::Value& entry : avatar)
            if (entry.isObject()) entries.push_back(&entry);
    }
    return entries;
}

}  // namespace

int String2GambleTypeEnum(const std::string& text) {
    for (const auto& [name, kind] : kKindTexts)
        if (text == name) return kind;
    return GAMBLE_KIND_NONE;
}

namespace GambleDraw {

int applyPriceList(const Json::Value& reply, ZQcardInfoData& cards) {
    cards.initGambleList();
    // Prices are set in this copy and stored together after the loop; without setGambleInfoList
    // they would be lost.
    std::vector<_ST_GAMBLE_INFO> list = cards.getGambleInfoList();
    int applied = 0;
    for (const Json::Value& entry : JsonRead::array(JsonRead::member(reply, "aProbilityList"))) {
        if (!entry.isObject()) continue;
        bool complete = true;
        // An entry lacking one of these four fields is skipped whole, so an offer never gets a
        // price without its group.
        for (const char* key : {"wstrDesc", "ucType", "slNeedPoint", "ucGachaGroup"})
            complete = complete && JsonRead::has(entry, key);
        if (!complete) continue;
        const int kind = String2GambleTypeEnum(JsonRead::text(entry, "wstrDesc"));
        const _ST_GAMBLE_INFO offer = cards.getGambleInfo(kind, JsonRead::uint8(entry, "ucType"));
        // The position is used as an index into the copy, so it is checked at both ends first: in
        // a list of 16, position 16 is already outside.
        if (offer.kind == GAMBLE_KIND_NONE || offer.position < 0 ||
            static_cast<std::size_t>(offer.position) >= list.size())
            continue;
        _ST_GAMBLE_INFO& target = list[static_cast<std::size_t>(offer.position)];
        target.price = JsonRead::integer(entry, "slNeedPoint");
        target.group = JsonRead::uint8(entry, "ucGachaGroup");
        // Counts entries, not offers: two entries for the same offer count as 2, and the later
        // price stays.
        ++applied;
    }
    cards.setGambleInfoList(list);
    return applied;
}

std::string firstDrawParameter(const Json::Value& reply) {
    return JsonRead::integer(reply, "ucFirstGacha") > 0 ? "1" : "0";
}

int pullCount(std::int64_t balance, std::int32_t price) {
    // Also keeps a price of 0 from reaching the division.
    if (price <= 0 || balance <= 0) return 0;
    // Rounds down, and limits the count in 64 bits before narrowing it: a balance of 3500 at price
    // 300 pays for 11 draws, if the limit allows that many.
    return static_cast<int>(std::min<std::int64_t>(balance / price, kMostCountedDraws));
}

// The counted argument matters only for the three N kinds; a kind not listed counts as one draw.
int drawsOf(int kind, int counted) {
    switch (kind) {
        case GACHA11_SOULSTAR:
            return 11;
        case GACHA10_GAMEMONEY:
        case GACHA10_MP:
        case GACHA10_BP:
            return 10;
        case GACHA_N_GAMEMONEY:
        case GACHA_N_MP:
        case GACHA_N_BP:
            return counted;
        default:
            return 1;
    }
}

// Returns exactly one record: the first card if there is one, otherwise the item, which is taken
// without the amount check of readSeveral.
Drawn readSingle(const Json::Value& reply, const ZQcardInfoData& cards) {
    Drawn drawn;
    const std::vector<const Json::Value*> entries = cardEntries(reply);
    if (!entries.empty()) {
        drawn.records.push_back(cardOf(*entries.front(), cards));
        notePicture(drawn.records.back(), drawn.pictures);
        return drawn;
    }
    const Json::Value& item = JsonRead::object(JsonRead::member(reply, "gi_item"));
    drawn.records.push_back(itemOf(JsonRead::integer(item, "ucType"), JsonRead::integer(item, "slAvatarXmlID")));
    return drawn;
}

// The gi_item list sets the order, and its kCardEntry entries are places for the cards of
// "avatar". Cards A and B with items card, 500 of kind 2, card give A, the item, B.
Drawn readSeveral(const Json::Value& reply, const ZQcardInfoData& cards) {
    Drawn drawn;
    std::vector<_ST_AVATAR> queue;
    for (const Json::Value* entry : cardEntries(reply)) {
        queue.push_back(cardOf(*entry, cards));
        notePicture(queue.back(), drawn.pictures);
    }
    std::size_t next = 0;
    const Json::Value& items = JsonRead::member(reply, "gi_item");
    std::vector<const Json::Value*> order;
    if (items.isObject()) order.push_back(&items);
    for (const Json::Value& entry : JsonRead::array(items)) order.push_back(&entry);
    for (const Json::Value* entry : order) {
        if (!entry->isObject() || !JsonRead::has(*entry, "ucType")) continue;
        const int kind = JsonRead::integer(*entry, "ucType");
        if (kind == kCardEntry) {
            // Card places beyond the number of cards received are skipped rather than read past
            // the end of the queue.
            if (next < queue.size()) drawn.records.push_back(queue[next++]);
            continue;
        }
        const std::int32_t amount = JsonRead::integer(*entry, "slAvatarXmlID");
        // Despite its name, slAvatarXmlID holds the amount for an item; amounts of 0 or less add
        // no record.
        if (amount > 0) drawn.records.push_back(itemOf(kind, amount));
    }
    return drawn;
}

std::string oddsText(const Json::Value& list, const std::string& format) {
    // Starts at zero, so a rank absent from the list is still printed, with 0. If a rank comes
    // twice, the later entry counts.
    std::array<double, kOddsLabels.size()> percent{};
    for (const Json::Value& entry : JsonRead::array(list)) {
        if (!entry.isObject()) continue;
        const std::string& label = ZQcardInfoData::getCardRank(JsonRead::integer(entry, "rank"));
        for (std::size_t i = 0; i < kOddsLabels.size(); ++i)
            if (label == kOddsLabels[i]) percent[i] = JsonRead::number(entry, "percent");
    }
    std::string text;
    for (std::size_t i = 0; i < kOddsLabels.size(); ++i) {
        text += SafeFormat::format(format, kOddsLabels[i], percent[i]);
        // Puts two ranks on a line: S and A, then B and C, then D alone, which ends with the four
        // blanks.
        text += i % 2 == 0 ? "    " : "\n";
    }
    return text;
}

}  // namespace GambleDraw
