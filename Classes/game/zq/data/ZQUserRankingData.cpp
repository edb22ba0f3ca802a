// The battle's ranking score record: what the battle counts (built with the battle core, which
// keeps the score); the point table is loaded by ZQUserRankingDataLoad.cpp with the game data.
#include "game/zq/data/ZQUserRankingData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The sum is formed in a wider type, so it cannot overflow before it is clamped: 2147483000 + 1000
// gives 2147483647.
int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

ZQUserRankingData::ZQUserRankingData() = default;
ZQUserRankingData::~ZQUserRankingData() = default;

void ZQUserRankingData::Clear() {
    m_score = _ST_BATTLE_RANKING{};
}

int ZQUserRankingData::SumRankingData() const {
    int sum = 0;
    for (int i = kEnemyClear; i <= kCSpecialBlock; ++i) {
        // Counters are numbered from 1 and the array from 0, hence the - 1. Saturation applies at
        // every step, so after the limit is reached a negative counter still lowers the result.
        sum = saturatingAdd(sum, m_score.counters[static_cast<std::size_t>(i) - 1]);
    }
    return sum;
}

void ZQUserRankingData::add(Counter which, int points) {
    int& value = m_score.counters[static_cast<std::size_t>(which) - 1];
    value = saturatingAdd(value, points);
}

void ZQUserRankingData::SetBattleClearPoint() {
    // Assigned rather than added, so a repeated call does not raise the counter again.
    m_score.counters[kBattleClear - 1] = m_points.battleClear;
}

void ZQUserRankingData::SetClearStagePoint() {
    add(kClearStage, m_points.stageClear);
}

void ZQUserRankingData::SetUseSkillPoint() {
    add(kUseSkill, m_points.useSkill);
}

void ZQUserRankingData::SetEnemyClearPoint() {
    add(kEnemyClear, m_points.killEnemy);
}

void ZQUserRankingData::SetWSpecailBlockPoint() {
    add(kWSpecialBlock, m_points.specialBlock[0]);
}

void ZQUserRankingData::SetHSpecailBlockPoint() {
    add(kHSpecialBlock, m_points.specialBlock[1]);
}

void ZQUserRankingData::SetCSpecailBlockPoint() {
    add(kCSpecialBlock, m_points.specialBlock[2]);
}

void ZQUserRankingData::SetComboPoint(int combo) {
    add(kCombo, combo >= 10 ? m_points.combo[9] : m_points.combo[0]);
}

void ZQUserRankingData::SetMultiClearPoint(int n) {
    if (n < 0 || n >= static_cast<int>(m_points.multi.size())) return;
    add(kMultiClear, m_points.multi[static_cast<std::size_t>(n)]);
}

void ZQUserRankingData::SetBlockPoint(int n) {
    const std::vector<int>& table = m_points.blockCount;
    if (table.empty()) return;
    // Widened before the subtraction, so an n near the lowest int cannot overflow. With a table of
    // 10, 20, 30: n = 4 gives entry 1 and adds 20, n = 2 gives -1 and adds 10, n = 9 gives 6 and
    // adds 30.
    const long long entry = static_cast<long long>(n) - 3;
    if (entry < 0) {
        add(kBlock, table.front());
    } else if (static_cast<std::size_t>(entry) >= table.size()) {
        add(kBlock, table.back());
    } else {
        add(kBlock, table[static_cast<std::size_t>(entry)]);
    }
}

int ZQUserRankingData::SetClearStageTime(int seconds) {
    for (const _ST_RANKING_POINT::ClearTime& range : m_points.stageClearTime) {
        // The maximum is excluded, so adjoining ranges do not overlap: with 0 to 60 and 60 to 120,
        // 60 seconds falls in the second. Where ranges do overlap, the earlier one in the list
        // wins. A result of 0 can also come from a matching range worth 0 points.
        if (range.minimum <= seconds && seconds < range.maximum) {
            add(kClearStageTime, range.points);
            return range.points;
        }
    }
    return 0;
}

void ZQUserRankingData::SetStageTime(int seconds) {
    // Holds seconds, not points, and is overwritten by each call.
    m_score.counters[kStageTime - 1] = seconds;
}
