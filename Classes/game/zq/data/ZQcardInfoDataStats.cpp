// The card table's arithmetic: stat curves, levels from experience, sell prices, combine
// experience and the random reinforcement card.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "game/zq/data/ZQcardInfoData.h"

namespace {

// A value truncated toward zero into an int; NaN gives 0, values past the int range its limit.
int truncateToInt(double value) {
    // NaN fails both comparisons below, so it needs its own test. The limits come before the cast
    // because converting a double outside the int range is undefined.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

int clampToInt(std::int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double sellFactor(int rankGroup) {
    static const double kFactors[] = {0.65, 0.75, 1.25, 1.75, 2.85, 3.75, 4.75};
    // A rank group outside 0 to 6 sells at factor 1.0 instead of reading past the table.
    return rankGroup >= 0 && rankGroup < 7 ? kFactors[rankGroup] : 1.0;
}

}  // namespace

// Single precision throughout, as the stat tables were balanced with it: the same inputs must
// give the same stats on every device.
int ZQcardInfoData::getCardStatusValue(int a, int b, int min, int max, int kind) {
    // Computes a stat at level a of b levels, growing from min to max. Level 0 or a missing
    // maximum gives 0, and a maximum of 1 returns min early because n would be 0 and the divisions
    // below would fail.
    if (a == 0 || b == 0) return 0;
    if (b == 1) return min;
    // The difference is taken in 64 bits, since max - min could overflow an int when the signs
    // differ.
    const float d = static_cast<float>(static_cast<std::int64_t>(max) - min);
    const float h = static_cast<float>(static_cast<std::int64_t>(a) - 1);
    const float n = static_cast<float>(static_cast<std::int64_t>(b) - 1);
    const float low = static_cast<float>(min);
    float v;
    // For min 100, max 200, b 11 and a 6, d is 100, n is 10 and h is 5. Kind 0 gives the straight
    // line, 150. Kind 1 starts slowly and gives 125. Any other kind gives 150 + (150 - 125) = 175,
    // rising fast at first.
    if (kind == 0) {
        v = low + (d / n) * h;
    } else if (kind == 1) {
        v = low + (d / (n * n)) * h * h;
    } else {
        const float line = low + (d / n) * h;
        const float rising = low + (d / (n * n)) * h * h;
        // Mirrors the slow curve across the line. The slow curve is truncated first, so dropping
        // trunc would change some results.
        v = line + (line - std::trunc(rising));
    }
    return truncateToInt(v);
}

// Gives the stat from the level alone. An enemy id of 1 or more switches to the enemy table, where
// the values are fixed and the card id and level are ignored.
int ZQcardInfoData::baseStat(int stat, int id, int level, int enemyId) const {
    if (enemyId >= 1) {
        const _ST_ZQ_ENEMY_STATUS& enemy = getZQEnemyStatusbyID(enemyId);
        // An enemyId of -1 in the row means the enemy was not found. That case and kinds other
        // than 0 and 1 give 0.
        if (enemy.enemyId == -1 || (enemy.kind != 0 && enemy.kind != 1)) return 0;
        switch (stat) {
            case kStatHP:
                return enemy.hp;
            case kStatAttack:
                return enemy.attack;
            case kStatDefence:
                return enemy.defence;
            default:
                // Recovery and agility are not read for enemies, so they come out as 0.
                return 0;
        }
    }
    const _ST_ZQ_CARD_STATUS& status = getZQcardStatusbyID(id);
    return getCardStatusValue(level, getZQcardInfobyID(id).levelMax, status.minimum[stat],
                              status.maximum[stat], status.curve[stat]);
}

int ZQcardInfoData::overStat(int stat, int id, int overLevel, int enemyId) const {
    if (enemyId >= 1) return baseStat(stat, id, overLevel, enemyId);
    const _ST_ZQ_CARD_STATUS& status = getZQcardStatusbyID(id);
    // Uses a second set of limits and curves. Over level 0 gives 0 in getCardStatusValue, so a
    // card without over levels adds nothing here.
    return getCardStatusValue(overLevel, getZQcardInfobyID(id).overLevelMax, status.overMinimum[stat],
                              status.overMaximum[stat], status.overCurve[stat]);
}

int ZQcardInfoData::libraryBonus(int stat) const {
    return stat >= 0 && stat < kStatCount ? m_libraryBonus[stat] : 0;
}

// Only collected entries (state 3) give their bonus.
void ZQcardInfoData::sumLibraryBonus() {
    // The sums run in 64 bits and are limited once at the end, so a large intermediate total
    // cannot wrap. Defence is never added to and stays 0.
    std::int64_t sum[kStatCount] = {0, 0, 0, 0, 0};
    for (const auto& country : m_mapHistoryCard) {
        for (const auto& entry : country) {
            const _ST_ZQ_HISTORYCARD_STATUS& card = entry.second;
            if (card.state != 3) continue;
            sum[kStatHP] += card.bonusHP;
            sum[kStatAttack] += card.bonusAttack;
            sum[kStatRecovery] += card.bonusRecovery;
            sum[kStatAgility] += card.bonusAgility;
        }
    }
    // libraryBonus reads these stored totals, so this has to run again after a history entry
    // changes, or the full stats keep the old bonus.
    for (int s = 0; s < kStatCount; ++s) m_libraryBonus[s] = clampToInt(sum[s]);
}

int ZQcardInfoData::withoutLibrary(int stat, int id, int level, int overLevel, int enemyId) const {
    // One operand is widened before the addition; two large int stats would otherwise overflow
    // before the clamp sees them.
    return clampToInt(static_cast<std::int64_t>(baseStat(stat, id, level, enemyId)) +
                      overStat(stat, id, overLevel, enemyId));
}

// Defence has no history-library bonus.
int ZQcardInfoData::fullStat(int stat, int id, int level, int overLevel, int enemyId) const {
    // The 64-bit type matters here too: it makes the addition in the next line run in 64 bits.
    const std::int64_t bonus = stat == kStatDefence ? 0 : libraryBonus(stat);
    return clampToInt(withoutLibrary(stat, id, level, overLevel, enemyId) + bonus);
}

// With three arguments the third is the enemy id and only the base level counts. With four, the
// third is the over level, and the over stat and library bonus are added. The other stats have the
// same pair of overloads, so a dropped argument still compiles but changes the meaning.
int ZQcardInfoData::getCardStatusHP(int id, int level, int enemyId) const {
    return baseStat(kStatHP, id, level, enemyId);
}
int ZQcardInfoData::getCardStatusOverHP(int id, int overLevel, int enemyId) const {
    return overStat(kStatHP, id, overLevel, enemyId);
}
// Adds base and over level but leaves out the library bonus; the other withoutLibrary methods do
// the same for their stats.
int ZQcardInfoData::getCardStatusHPwithoutLibrary(int id, int level, int overLevel, int enemyId) const {
    return withoutLibrary(kStatHP, id, level, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusHP(int id, int level, int overLevel, int enemyId) const {
    return fullStat(kStatHP, id, level, overLevel, enemyId);
}

int ZQcardInfoData::getCardStatusATT(int id, int level, int enemyId) const {
    return baseStat(kStatAttack, id, level, enemyId);
}
int ZQcardInfoData::getCardStatusOverATT(int id, int overLevel, int enemyId) const {
    return overStat(kStatAttack, id, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusATTwithoutLibrary(int id, int level, int overLevel, int enemyId) const {
    return withoutLibrary(kStatAttack, id, level, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusATT(int id, int level, int overLevel, int enemyId) const {
    return fullStat(kStatAttack, id, level, overLevel, enemyId);
}

int ZQcardInfoData::getCardStatusREC(int id, int level, int enemyId) const {
    return baseStat(kStatRecovery, id, level, enemyId);
}
int ZQcardInfoData::getCardStatusOverREC(int id, int overLevel, int enemyId) const {
    return overStat(kStatRecovery, id, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusRECwithoutLibrary(int id, int level, int overLevel, int enemyId) const {
    return withoutLibrary(kStatRecovery, id, level, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusREC(int id, int level, int overLevel, int enemyId) const {
    return fullStat(kStatRecovery, id, level, overLevel, enemyId);
}

int ZQcardInfoData::getCardStatusAGI(int id, int level, int enemyId) const {
    return baseStat(kStatAgility, id, level, enemyId);
}
int ZQcardInfoData::getCardStatusOverAGI(int id, int overLevel, int enemyId) const {
    return overStat(kStatAgility, id, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusAGIwithoutLibrary(int id, int level, int overLevel, int enemyId) const {
    return withoutLibrary(kStatAgility, id, level, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusAGI(int id, int level, int overLevel, int enemyId) const {
    return fullStat(kStatAgility, id, level, overLevel, enemyId);
}

int ZQcardInfoData::getCardStatusDFF(int id, int level, int enemyId) const {
    return baseStat(kStatDefence, id, level, enemyId);
}
int ZQcardInfoData::getCardStatusOverDFF(int id, int overLevel, int enemyId) const {
    return overStat(kStatDefence, id, overLevel, enemyId);
}
int ZQcardInfoData::getCardStatusDFFwithoutLibrary(int id, int level, int overLevel, int enemyId) const {
    return withoutLibrary(kStatDefence, id, level, overLevel, enemyId);
}
// As defence gets no bonus, this equals getCardStatusDFFwithoutLibrary for the same arguments.
int ZQcardInfoData::getCardStatusDFF(int id, int level, int overLevel, int enemyId) const {
    return fullStat(kStatDefence, id, level, overLevel, enemyId);
}

// This and the next three return the totals stored by sumLibraryBonus and add nothing up
// themselves.
int ZQcardInfoData::getHistoryLibraryCardStatusHP() const {
    return libraryBonus(kStatHP);
}
int ZQcardInfoData::getHistoryLibraryCardStatusATT() const {
    return libraryBonus(kStatAttack);
}
int ZQcardInfoData::getHistoryLibraryCardStatusAGI() const {
    return libraryBonus(kStatAgility);
}
int ZQcardInfoData::getHistoryLibraryCardStatusREC() const {
    return libraryBonus(kStatRecovery);
}

const std::map<int, _ST_ZQ_CARD_LEVEL>* ZQcardInfoData::levelTable(int table) const {
    // Tables are numbered from 1 but stored from index 0. A number outside the range gives null,
    // which both callers check.
    if (table < 1 || table > kLevelTableCount) return nullptr;
    return &m_mapCardLevel[table - 1];
}

_ST_ZQ_CARD_LEVEL ZQcardInfoData::getCardLevelInfobyLevel(int level, int table) const {
    const auto* rows = levelTable(table);
    if (!rows) return _ST_ZQ_CARD_LEVEL();
    auto it = rows->find(level);
    // A missing table or level gives a default-constructed row instead of an error.
    return it == rows->end() ? _ST_ZQ_CARD_LEVEL() : it->second;
}

// Levels are looked up 1, 2, ... up to the table's own row count, so a short table is never
// walked with a longer table's count.
int ZQcardInfoData::getCardLevelbyEXP(int exp, int table) const {
    // No experience, an unknown table or an empty one all count as level 1.
    if (exp <= 0) return 1;
    const auto* rows = levelTable(table);
    if (!rows || rows->empty()) return 1;
    const int count = static_cast<int>(rows->size());
    int level = 1;
    for (int i = 1; i <= count; ++i) {
        auto it = rows->find(i);
        // A gap in the row numbers ends the search with 0, a level that callers can tell apart
        // from a real first level.
        if (it == rows->end()) return 0;
        const _ST_ZQ_CARD_LEVEL& row = it->second;
        level = row.level;
        // A row covers its accrued experience up to, but not including, that plus what it needs:
        // 100 and 50 cover 100 to 149. The sum is widened because the last rows could exceed an
        // int.
        if (row.accruedExp <= exp && exp < static_cast<std::int64_t>(row.accruedExp) + row.neededExp)
            return level;
    }
    // Experience beyond the last row stays at that row's level.
    return level;
}

// The card being strengthened has no influence; only the material counts.
int ZQcardInfoData::getCardCombineEXP(const _ST_AVATAR&, const _ST_AVATAR& material) const {
    return getCardCombineEXP(material);
}

int ZQcardInfoData::getCardCombineEXP(const _ST_AVATAR& material) const {
    const _ST_ZQ_CARD_STATUS& status = getZQcardStatusbyID(material.cardId);
    // The level table number comes from the status row here, while the sort lists take it from the
    // card info.
    const int level = getCardLevelbyEXP(material.exp, status.levelTable);
    // Level 12 with a combineExp of 30 gives 360.
    return clampToInt(static_cast<std::int64_t>(level) * status.combineExp);
}

int ZQcardInfoData::getCardSellMoney(int id, int level) const {
    // The factor is multiplied as a double, then narrowed to float before the sell base is
    // applied. Changing that order can shift the truncated price. Level 10 in rank group 2 gives
    // 12.5, so a sell base of 100 sells for 1250.
    const float factor = static_cast<float>(level * sellFactor(getZQcardInfobyID(id).rankGroup));
    return truncateToInt(static_cast<float>(getZQcardStatusbyID(id).sellBase) * factor);
}

// Builds a card from a random id in m_vecSystemFriend, with a level slightly below n. An empty
// list returns a default card, which also keeps the modulo below from dividing by zero.
_ST_AVATAR ZQcardInfoData::GetRandomCard(int n) {
    _ST_AVATAR card;
    if (m_vecSystemFriend.empty()) return card;
    // A generator supplied through m_pRandom takes precedence; otherwise the object's own one is
    // advanced.
    engine::Rand48& random = m_pRandom ? *m_pRandom : m_ownRandom;
    const long pick = random.next() % static_cast<long>(m_vecSystemFriend.size());
    const int cardId = m_vecSystemFriend[static_cast<std::size_t>(pick)];
    const _ST_ZQ_CARD_INFO& info = getZQcardInfobyID(cardId);

    // The level lies in the five below n, never under 1: for n 20 and a cap of 50 the range is 15
    // to 19.
    const std::int64_t lo = std::max<std::int64_t>(1, static_cast<std::int64_t>(n) - 5);
    const std::int64_t hi = std::min<std::int64_t>(n, info.levelMax);
    // The upper end is left out of the draw. When the range is empty, hi is taken directly and no
    // number is drawn: n 30 with a cap of 20 gives lo 25 and hi 20, so level 20.
    const int level = static_cast<int>(hi <= lo ? hi : lo + random.next() % (hi - lo));

    card.cardId = cardId;
    // Stores the experience at which the level begins, since a card's level is worked out from its
    // experience.
    card.exp = getCardLevelInfobyLevel(level, info.levelTable).accruedExp;
    card.element = static_cast<std::uint8_t>(info.element & 0xff);
    return card;
}
