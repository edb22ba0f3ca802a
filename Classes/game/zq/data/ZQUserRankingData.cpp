#include "game/zq/data/ZQUserRankingData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"

using X = MasterTableXml;

namespace {

int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

int listCount(pugi::xml_node element) {
    return std::clamp(X::integer(element, "count"), 0, _ST_RANKING_POINT::kMaxListEntries);
}

}  // namespace

ZQUserRankingData::ZQUserRankingData() = default;
ZQUserRankingData::~ZQUserRankingData() = default;

void ZQUserRankingData::ZQLoadXml(const std::string& path, bool fromFileUtils, bool fromPack) {
    auto document = X::open(DataTableFiles::locate(path, fromFileUtils, fromPack));
    if (!document) return;
    const pugi::xml_node root = X::element(document.get(), "ROOT");
    _ST_RANKING_POINT& t = m_points;

    const auto single = [&](const char* name, int& field) {
        if (pugi::xml_node element = root.child(name)) field = X::integer(element, "value");
    };
    single("BattleClear", t.battleClear);
    single("StageClear", t.stageClear);
    single("UseSkill", t.useSkill);
    single("KillEnemy", t.killEnemy);
    single("WSpecailBlock", t.specialBlock[0]);
    single("HSpecailBlock", t.specialBlock[1]);
    single("CSpecailBlock", t.specialBlock[2]);

    if (pugi::xml_node combo = root.child("Combo1")) {
        const int n = std::min(listCount(combo), _ST_RANKING_POINT::kComboValues);
        for (int i = 1; i <= n; ++i) {
            // "1" to "n"; an XML name cannot start with a digit, so a file that parses names
            // them "value1" to "valuen".
            const std::string plain = std::to_string(i);
            const std::string named = "value" + plain;
            const char* name = X::has(combo, plain.c_str()) ? plain.c_str() : named.c_str();
            t.combo[static_cast<std::size_t>(i) - 1] = X::integer(combo, name);
        }
    }
    if (pugi::xml_node multi = root.child("Multi")) {
        static constexpr const char* kNames[5] = {"DoubleValue", "TripleValue", "QuadValue", "PentaValue",
                                                  "MultiValue"};
        for (std::size_t i = 0; i < 5; ++i) t.multi[i] = X::integer(multi, kNames[i]);
    }
    if (pugi::xml_node blocks = root.child("BlockCount")) {
        const int n = listCount(blocks);
        t.blockCount.clear();
        for (int i = 0; i < n; ++i) {
            t.blockCount.push_back(X::integer(blocks, ("value" + std::to_string(i + 4)).c_str()));
        }
    }
    if (pugi::xml_node times = root.child("StageClearTime")) {
        const int n = listCount(times);
        t.stageClearTime.clear();
        for (int i = 1; i <= n; ++i) {
            std::int32_t values[3] = {0, 0, 0};
            X::integers(times, ("value" + std::to_string(i)).c_str(), values, 3);
            t.stageClearTime.push_back({values[0], values[1], values[2]});
        }
    }
    DataTableFiles::reportLoaded("ranking_points", DataTableFiles::kRankingMapPoint,
                                 t.blockCount.size() + t.stageClearTime.size());
}

void ZQUserRankingData::Clear() {
    m_score = _ST_BATTLE_RANKING{};
}

int ZQUserRankingData::SumRankingData() const {
    int sum = 0;
    for (int i = kEnemyClear; i <= kCSpecialBlock; ++i) {
        sum = saturatingAdd(sum, m_score.counters[static_cast<std::size_t>(i) - 1]);
    }
    return sum;
}

void ZQUserRankingData::add(Counter which, int points) {
    int& value = m_score.counters[static_cast<std::size_t>(which) - 1];
    value = saturatingAdd(value, points);
}

void ZQUserRankingData::SetBattleClearPoint() {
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
        if (range.minimum <= seconds && seconds < range.maximum) {
            add(kClearStageTime, range.points);
            return range.points;
        }
    }
    return 0;
}

void ZQUserRankingData::SetStageTime(int seconds) {
    m_score.counters[kStageTime - 1] = seconds;
}
