// The exchange houses: the local table, the trade-list reader and the availability rules.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// The number passed after the function name in each assertion tells the call sites apart: 1 is the
// reader, 2 to 6 are the two rebuild overloads.
constexpr const char* kAssertFile = "ZQUserGameData.cpp";
using X = MasterTableXml;
using namespace nsExchangeHouse;

// Types 3, 71 and 75 name a card ID in the material's param, and 101 to 175 carry a criterion
// there. Either way the reader must keep param apart from the count. For other types param is a
// multiplier and is folded into the count.
bool isCardMaterial(int type) {
    return type == 3 || type == 71 || type == 75 || (type >= 101 && type <= 175);
}

// count × param as the 32-bit amount it stands for: worked out in 64 bits and held at the 32-bit
// limits, so a huge pair can never wrap into a small or negative price.
std::int32_t saturatedProduct(std::int32_t a, std::int32_t b) {
    // For example 100000 × 100000 is 10000000000 in 64 bits and comes back as 2147483647. Two
    // 32-bit factors cannot overflow the 64-bit product.
    const std::int64_t product = std::int64_t{a} * std::int64_t{b};
    // The clamp names its type because the product is 64-bit and the two limits are 32-bit, so the
    // type could not be deduced. After the clamp the narrowing cast loses nothing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(product, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// "ucMaterial" + n + "_Type" and the like.
std::string key(const char* head, int n, const char* tail) {
    return head + std::to_string(n) + tail;
}

}  // namespace

// Replaces the whole local table. Pointers handed out earlier by findExchangeDataByUnique no
// longer hold once the rows are cleared, so callers must copy what they need, as the trade-list
// reader does.
void nsExchangeHouse::_DATA::initXmlData() {
    m_rows.clear();
    // The row nodes are handles into this document, so it has to stay alive until the loop has
    // finished.
    auto document = X::open(DataTableFiles::kExchangeInfo);
    X::forEachRow(X::element(document.get(), "ZQ_ExchangeInfo"), [&](pugi::xml_node row) {
        _EXCHANGE_DATA data;
        data.exchangeUnique = X::integer(row, "exchangeUnique", -1);
        data.title = X::text(row, "title");
        data.description = X::text(row, "desc");
        data.rewardName = X::text(row, "rewardName");
        data.rewardImage = X::text(row, "rewardImage");
        // Without the attribute the struct's own default scale stays. Both axes are read
        // independently.
        if (X::has(row, "scaleX")) data.scaleX = static_cast<float>(X::realNumber(row, "scaleX"));
        if (X::has(row, "scaleY")) data.scaleY = static_cast<float>(X::realNumber(row, "scaleY"));
        data.rewardPercent = X::integer(row, "rewardPercent", 1000);
        // emplace keeps the first row of a repeated number. Rows without an exchangeUnique all
        // share the key -1, so at most one of them is stored.
        m_rows.emplace(data.exchangeUnique, std::move(data));
    });
    DataTableFiles::reportLoaded("exchange_info", DataTableFiles::kExchangeInfo, m_rows.size());
}

// Gives null for an unknown number. Otherwise the pointer leads into the table itself and is good
// only until the next initXmlData.
const _EXCHANGE_DATA* nsExchangeHouse::_DATA::findExchangeDataByUnique(std::int32_t id) const {
    auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &it->second;
}

// Kinds count from 1 and the array from 0, so kind 1 is element 0. Anything outside 1 to kKinds
// gives null. The pointer refers to a member array, so callers change the stored house and not a
// copy.
_INFO* ZQUserGameData::getExchangeHouseInfo(int kind) {
    if (kind < 1 || kind > kKinds) return nullptr;
    return &m_arrExchangeInfo[static_cast<std::size_t>(kind - 1)];
}

// Rebuilds one house's list from a server reply. Each trade starts from the local table's texts,
// scales and percentage, and fields present in the row then override them. Only the trade data is
// read here: which trades the player can afford is worked out by rebuildExchangeTradeInfo, which
// has to run afterwards.
void ZQUserGameData::setExchangeHouseTradeList(const Json::Value& rows, int kind) {
    if (kind < kExchangeHouse || kind > kGuildBuffExchange) {
        engine::Log::assertion(kAssertFile, "setExchangeHouseTradeList", 1);
        return;
    }
    using JsonRead::has;
    // The dereference relies on the range check above, since the lookup returns null for a kind it
    // does not know.
    _INFO& info = *getExchangeHouseInfo(kind);
    // The old list goes before any row is read, so an empty reply leaves an empty house. The
    // available count stays 0 until the next rebuild.
    info.trades.clear();
    info.availableCount = 0;
    int dropped = 0;
    for (const Json::Value& row : JsonRead::array(rows)) {
        if (row.isNull()) continue;
        _TRADE trade;
        if (has(row, "slUniqueNumber")) trade.unique = JsonRead::integer(row, "slUniqueNumber");
        if (has(row, "slExchangeUniqueNumber")) trade.exchangeUnique = JsonRead::integer(row, "slExchangeUniqueNumber");
        // This must come before the row's own title, reward name, image, scales, percentage and
        // description are read, or the local values would overwrite the server's. A number missing
        // from the local table leaves the struct defaults in place.
        if (const _EXCHANGE_DATA* local = m_ExchangeData.findExchangeDataByUnique(trade.exchangeUnique)) {
            trade.title = local->title;
            trade.rewardName = local->rewardName;
            trade.rewardImage = local->rewardImage;
            trade.description = local->description;
            trade.scaleX = local->scaleX;
            trade.scaleY = local->scaleY;
            trade.successPercent = local->rewardPercent;
        }
        trade.endDate = JsonRead::text(row, "dtEndDate");
        if (has(row, "wstrTitle")) trade.title = JsonRead::text(row, "wstrTitle");

        for (int n = 1; n <= kMaterials; ++n) {
            _MATERIAL& material = trade.materials[n - 1];
            const std::string typeKey = key("ucMaterial", n, "_Type");
            // A slot without a type gets -1, which the rebuild treats as unused.
            const int type = has(row, typeKey.c_str()) ? JsonRead::integer(row, typeKey.c_str()) : -1;
            const std::int32_t param = JsonRead::integer(row, key("slMaterial", n, "_Param").c_str());
            const std::int32_t count = JsonRead::integer(row, key("ssMaterial", n, "_Count").c_str());
            material.type = type;
            if (isCardMaterial(type)) {
                material.param = param;
                material.count = count;
            } else {
                // For plain goods only the total matters: a count of 3 with a param of 500 is
                // stored as 1500, and param itself is not kept.
                material.count = saturatedProduct(count, param);
            }
        }

        if (has(row, "ucReward_Type")) trade.rewardType = JsonRead::integer(row, "ucReward_Type");
        trade.rewardParam = JsonRead::integer(row, "slReward_Param");
        trade.rewardCount = JsonRead::integer(row, "ssReward_Count");
        // Types 3 and 90 keep param and count separate. For other types the count becomes the
        // total, so param 200 and count 5 give 1000. A total of 0 means there is nothing to hand
        // out, and the trade is dropped.
        if (trade.rewardType != 3 && trade.rewardType != 90) {
            trade.rewardCount = saturatedProduct(trade.rewardParam, trade.rewardCount);
            if (trade.rewardCount == 0) {
                ++dropped;
                continue;
            }
        }

        if (has(row, "ssAllowDuplicateCount")) trade.allowedCount = JsonRead::int16(row, "ssAllowDuplicateCount");
        if (has(row, "ssRewardedCount")) {
            const int rewarded = JsonRead::int16(row, "ssRewardedCount");
            // Held between 0 and the allowed count, which must therefore be read first. With 5
            // allowed, 7 rewarded is stored as 5. This lets the rebuild detect a used-up trade by
            // testing for equality alone.
            trade.rewardedCount =
                static_cast<std::int16_t>(std::max(0, std::min<int>(rewarded, trade.allowedCount)));
        }

        if (has(row, "slCoolTimeSeconds") && has(row, "dtDate")) {
            trade.lastExchangeTime = Timer::convertString2time_t(JsonRead::text(row, "dtDate"));
            // The normal cooldown counts from the last exchange. Reward types 81 and 80 replace it
            // with the end date of their own buff when the row carries one, so those checks have
            // to follow this line.
            trade.availableAgainTime = trade.lastExchangeTime + JsonRead::integer(row, "slCoolTimeSeconds");
            if (trade.rewardType == 81 && has(row, "dtExpBuffDate"))
                trade.availableAgainTime = Timer::convertString2time_t(JsonRead::text(row, "dtExpBuffDate"));
            if (trade.rewardType == 80 && has(row, "dtGameMoneyBuffDate"))
                trade.availableAgainTime = Timer::convertString2time_t(JsonRead::text(row, "dtGameMoneyBuffDate"));
        }

        if (has(row, "ucGuildLevelCondition")) trade.guildLevelCondition = JsonRead::int16(row, "ucGuildLevelCondition");
        if (has(row, "ucBarterLevelCondition"))
            trade.barterLevelCondition = JsonRead::int16(row, "ucBarterLevelCondition");
        if (has(row, "wstrRewardName")) trade.rewardName = JsonRead::text(row, "wstrRewardName");
        if (has(row, "wstrRewardImage")) trade.rewardImage = JsonRead::text(row, "wstrRewardImage");
        // A scale below 0.001, zero and negatives included, is ignored and the value from the
        // local table stays.
        if (has(row, "fScaleX") && JsonRead::number(row, "fScaleX") >= 0.001)
            trade.scaleX = static_cast<float>(JsonRead::number(row, "fScaleX"));
        if (has(row, "fScaleY") && JsonRead::number(row, "fScaleY") >= 0.001)
            trade.scaleY = static_cast<float>(JsonRead::number(row, "fScaleY"));
        // A percentage of 0 counts as not given and leaves the local one.
        if (has(row, "ssSuccessPercent") && JsonRead::integer(row, "ssSuccessPercent") != 0)
            trade.successPercent = JsonRead::integer(row, "ssSuccessPercent");
        if (has(row, "wstrDescription")) trade.description = JsonRead::text(row, "wstrDescription");

        // A trade that allows no exchanges is not listed, but it is counted as dropped together
        // with the empty rewards. Null rows are skipped without being counted.
        if (trade.allowedCount == 0) {
            ++dropped;
            continue;
        }
        info.trades.push_back(std::move(trade));
    }
    engine::trace::emit("exchange_list_loaded",
                        {{"kind", kind}, {"trades", static_cast<int>(info.trades.size())}, {"dropped", dropped}});
}

// Looks through each slot of each deck in both the normal and the PVP team, so a card in a deck
// that is not the active one is also held back. The number 0 never counts as used, even if a slot
// holds 0.
bool ZQUserGameData::doesUseForParty(std::int64_t unique) const {
    for (const ZQTeamData* team : {&m_TeamData, &m_PVPTeamData})
        for (int deck = 0; deck < ZQTeamData::kDeckCount; ++deck)
            for (int slot = 0; slot < ZQTeamData::kDeckSlots; ++slot)
                if (team->GetUnitCards(deck, slot).uniqueNumber == unique && unique != 0) return true;
    return false;
}

// Checks the kind, finds its house and passes both on. An empty result means the rebuild could not
// be done, which differs from 0, where it ran and no trade was available.
std::optional<int> ZQUserGameData::rebuildExchangeTradeInfo(int kind) {
    if (kind < kExchangeHouse || kind > kGuildBuffExchange) {
        engine::Log::assertion(kAssertFile, "rebuildExchangeTradeInfo", 2);
        return std::nullopt;
    }
    return rebuildExchangeTradeInfo(getExchangeHouseInfo(kind), kind);
}

// Works out for each trade how much of each material the player has, which cards would be spent
// and whether the exchange can be made. Results are written into the trades in place. It reads
// cards, decks, items and guild data as they are now, so it has to run again after any of these
// change.
std::optional<int> ZQUserGameData::rebuildExchangeTradeInfo(_INFO* info, int kind) {
    if (!info) {
        engine::Log::assertion(kAssertFile, "rebuildExchangeTradeInfo", 3);
        return std::nullopt;
    }
    if (kind > kExchangeZone) {
        engine::Log::assertion(kAssertFile, "rebuildExchangeTradeInfo", 4);
        return std::nullopt;
    }
    ZQcardInfoData& cards = m_CardInfoData;
    cards.initSortCardList(false, false);
    // The sorted list is prepared just before and then copied, so one snapshot serves all the
    // trades of this run.
    const std::vector<_ST_SORT_CARD> allCards = cards.getBaseSortCardList();
    const bool guildKind = kind == kGuildExchangeHouse || kind == kGuildBuffExchange;

    // The player's cards to use: the select order reversed (lowest keys first).
    auto pickOrder = [](std::vector<_ST_SORT_CARD>& list) {
        // Sorting downwards and then reversing is not the same as sorting upwards, because equal
        // entries end up in reverse order. Keys 5, 2a, 2b sort to 5, 2a, 2b and reverse to 2b, 2a,
        // 5. A direct ascending sort would pick 2a first and spend a different card.
        std::stable_sort(list.begin(), list.end(), [](const _ST_SORT_CARD& a, const _ST_SORT_CARD& b) {
            if (a.selected != b.selected) return a.selected > b.selected;
            return a.sortKey > b.sortKey;
        });
        std::reverse(list.begin(), list.end());
    };
    // Picks from the front until count is reached and tells whether it was. With count 3 and two
    // cards, both are picked and the result is false. A count of 0 picks nothing and succeeds.
    auto takeUniques = [](const std::vector<_ST_SORT_CARD>& list, std::int32_t count, _SELECTION& selection) {
        for (const _ST_SORT_CARD& card : list) {
            if (static_cast<std::int64_t>(selection.uniques.size()) >= count) break;
            selection.uniques.push_back(card.uniqueNumber);
        }
        return static_cast<std::int64_t>(selection.uniques.size()) >= count;
    };

    int available = 0;
    for (_TRADE& trade : info->trades) {
        bool ok = true;
        for (int m = 0; m < kMaterials; ++m) {
            _MATERIAL& material = trade.materials[m];
            _SELECTION& selection = trade.selections[m];
            material.have = 0;
            material.candidates.clear();
            // Counts, candidates and picks are reset before the type is looked at, so nothing from
            // an earlier rebuild remains in a slot that is then skipped.
            selection = _SELECTION();
            const int type = material.type;
            if (type < 0 || (type >= 80 && type <= 100) || type > 175) continue;

            if (type == 3 || type == 71 || type == 75) {
                const int cardKind = ZQcardInfoData::getCardTypebyID(material.param);
                std::vector<_ST_AVATAR> owned;
                if (cardKind == ZQcardInfoData::kCardKindStrategy) {
                    owned = m_UserCommonData.GetListSecretPlan();
                } else if (cardKind == ZQcardInfoData::kCardKindCharacter) {
                    owned = m_UserCommonData.GetMapCard();
                } else if (cardKind == ZQcardInfoData::kCardKindMaterial) {
                    owned = m_UserCommonData.GetListTreasureMaterialCard();
                } else {
                    engine::Log::assertion(kAssertFile, "rebuildExchangeTradeInfo", 5);
                    continue;
                }
                for (const _ST_AVATAR& card : owned) {
                    if (card.cardId != material.param) continue;
                    if (cardKind == ZQcardInfoData::kCardKindCharacter) {
                        // Character cards placed in a deck are neither counted nor offered.
                        // Strategy and material cards are not checked against the decks.
                        if (doesUseForParty(card.uniqueNumber)) continue;
                        if (type == 71) {
                            const _ST_ZQ_CARD_INFO& row = cards.getZQcardInfobyID(card.cardId);
                            // Type 71 accepts only cards that have reached their maximum level,
                            // which is worked out from the experience and the card's level table.
                            if (cards.getCardLevelbyEXP(card.exp, row.levelTable) < row.levelMax) continue;
                        }
                    }
                    _ST_SORT_CARD candidate;
                    candidate.Init(card);
                    material.candidates.push_back(candidate);
                }
                material.have = static_cast<std::int32_t>(material.candidates.size());
                if (type == 75) {
                    // Type 75 spends the lowest unique numbers first. It sorts a copy so that the
                    // candidates keep the order of the owned list.
                    std::vector<_ST_SORT_CARD> ascending = material.candidates;
                    std::stable_sort(ascending.begin(), ascending.end(),
                                     [](const _ST_SORT_CARD& a, const _ST_SORT_CARD& b) {
                                         return a.uniqueNumber < b.uniqueNumber;
                                     });
                    // takeUniques stands on the left of && so that it still runs when an earlier
                    // material has already failed. Turned round, the later slots would show no
                    // picks.
                    ok = takeUniques(ascending, material.count, selection) && ok;
                } else {
                    if (cardKind == ZQcardInfoData::kCardKindCharacter) pickOrder(material.candidates);
                    ok = takeUniques(material.candidates, material.count, selection) && ok;
                }
            } else if (type >= 101) {
                // The type packs two conditions. For 123 the remainder 23 gives tens 2 and units
                // 3: cards of country 2 whose card type equals param. For 101 tens is 0, so the
                // country does not matter.
                const int tens = (type - 100) / 10;
                const int units = (type - 100) % 10;
                // isCardMaterial accepts the whole range 101 to 175, so values such as 106 or 110,
                // with units 6 or 0, get this far and have to be caught here.
                if (units < 1 || units > 5) {
                    // The trade list keeps what was worked out before this trade.
                    engine::Log::assertion(kAssertFile, "rebuildExchangeTradeInfo", 6);
                    return std::nullopt;
                }
                for (const _ST_SORT_CARD& card : allCards) {
                    if (doesUseForParty(card.uniqueNumber)) continue;
                    const _ST_ZQ_CARD_INFO& row = cards.getZQcardInfobyID(card.cardId);
                    const int cardType = cards.getZQcardStatusbyID(card.cardId).cardType;
                    if (tens != 0 && row.country != tens) continue;
                    // Cards of type 7 and 8 are left out of the general conditions. They count
                    // only when the trade asks for card type 7 or 8 by name, so a trade taking any
                    // card will not use them up.
                    if ((cardType == 7 || cardType == 8) && !(units == 3 && (material.param == 7 || material.param == 8)))
                        continue;
                    bool fits = false;
                    switch (units) {
                        case 1: fits = material.param == -1; break;
                        case 2: fits = row.rank == material.param; break;
                        case 3: fits = cardType == material.param; break;
                        case 4: fits = row.element == material.param; break;
                        case 5: fits = row.gender == material.param; break;
                    }
                    if (!fits) continue;
                    _ST_SORT_CARD candidate = card;
                    // With selected cleared and the level as the key, pickOrder puts the lowest
                    // levels first. If two cards are needed and the levels are 40, 1 and 12, the
                    // picks are 1 and 12.
                    candidate.selected = 0;
                    candidate.sortKey = cards.getCardLevelbyEXP(card.exp, row.levelTable);
                    material.candidates.push_back(candidate);
                }
                material.have = static_cast<std::int32_t>(material.candidates.size());
                pickOrder(material.candidates);
                ok = takeUniques(material.candidates, material.count, selection) && ok;
            } else {
                material.have = getItemCountByType(type);
                // For goods the selection holds the amount to pay, not a card's unique number, so
                // a reader of uniques has to look at the material type first.
                selection.uniques.push_back(material.count);
                // In the two guild houses a shortage of type 0 does not make the trade
                // unavailable. The owned amount is still recorded in have.
                if (material.have < material.count && !(guildKind && type == 0)) ok = false;
            }

            // The limit applies only when the allowed count is positive.
            if (trade.allowedCount > 0 && trade.rewardedCount == trade.allowedCount) ok = false;
            if (guildKind && m_GuildData.getGuildLevel() < trade.guildLevelCondition) ok = false;
        }

        // In this house rewards 80 and 81 clear the guild war mark, and other rewards set it.
        // Rewards 82, 83 and 84 are unavailable while the matching guild battle buff count is not
        // 0.
        if (kind == kGuildBuffExchange) {
            trade.guildWarBuff = 1;
            if (trade.rewardType == 80 || trade.rewardType == 81) trade.guildWarBuff = 0;
            if (trade.rewardType == 82 && m_GuildData.getGuildBattleAttackBuffCount() != 0) ok = false;
            if (trade.rewardType == 83 && m_GuildData.getGuildBattleDefenseBuffCount() != 0) ok = false;
            if (trade.rewardType == 84 && m_GuildData.getGuildBattleAttackGoodsBuffCount() != 0) ok = false;
        }
        trade.available = ok ? 1 : 0;
        if (ok) ++available;
    }
    // Written only after the loop, so a rebuild that stops early leaves the previous count in
    // place.
    info->availableCount = available;
    engine::trace::emit("exchange_list_rebuilt",
                        {{"kind", kind}, {"trades", static_cast<int>(info->trades.size())}, {"available", available}});
    return available;
}
