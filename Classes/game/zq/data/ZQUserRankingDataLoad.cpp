// The ranking zone's point table, loaded with the game data's master tables (the score record
// itself is plain and built with the battle core, ZQUserRankingData.cpp).
#include <algorithm>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/ZQUserRankingData.h"

using X = MasterTableXml;

namespace {

// Bounds the count before it drives a loop: a negative one becomes 0 and 5000 becomes 1000, so a
// damaged file cannot make the lists grow without limit.
int listCount(pugi::xml_node element) {
    return std::clamp(X::integer(element, "count"), 0, _ST_RANKING_POINT::kMaxListEntries);
}

}  // namespace

void ZQUserRankingData::ZQLoadXml(const std::string& path, bool fromFileUtils, bool fromPack) {
    auto document = X::open(DataTableFiles::locate(path, fromFileUtils, fromPack));
    if (!document) return;
    const pugi::xml_node root = X::element(document.get(), "ROOT");
    _ST_RANKING_POINT& t = m_points;

    const auto single = [&](const char* name, int& field) {
        // A missing child converts to false, which is what leaves the field at its earlier value.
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
        // The combo table is a fixed array, so the count is capped a second time: a count of 12
        // reads ten values.
        const int n = std::min(listCount(combo), _ST_RANKING_POINT::kComboValues);
        for (int i = 1; i <= n; ++i) {
            // "1" to "n"; an XML name cannot start with a digit, so a file that parses names
            // them "value1" to "valuen".
            const std::string plain = std::to_string(i);
            // Both spellings are kept in local strings because name points into one of them until
            // the value is read.
            const std::string named = "value" + plain;
            const char* name = X::has(combo, plain.c_str()) ? plain.c_str() : named.c_str();
            t.combo[static_cast<std::size_t>(i) - 1] = X::integer(combo, name);
        }
    }
    if (pugi::xml_node multi = root.child("Multi")) {
        // The order must match the n that SetMultiClearPoint takes, with the double clear at index
        // 0.
        static constexpr const char* kNames[5] = {"DoubleValue", "TripleValue", "QuadValue", "PentaValue",
                                                  "MultiValue"};
        for (std::size_t i = 0; i < 5; ++i) t.multi[i] = X::integer(multi, kNames[i]);
    }
    if (pugi::xml_node blocks = root.child("BlockCount")) {
        const int n = listCount(blocks);
        // Cleared only once the element is found, so a reload replaces the list instead of
        // appending to it.
        t.blockCount.clear();
        for (int i = 0; i < n; ++i) {
            // Names start at 4 while the list starts at 0: a count of 3 reads "value4", "value5"
            // and "value6".
            t.blockCount.push_back(X::integer(blocks, ("value" + std::to_string(i + 4)).c_str()));
        }
    }
    if (pugi::xml_node times = root.child("StageClearTime")) {
        const int n = listCount(times);
        t.stageClearTime.clear();
        for (int i = 1; i <= n; ++i) {
            // Zeros are the starting values for minimum, maximum and points. A range left at 0 to
            // 0 holds no time, because SetClearStageTime needs the time to be below the maximum.
            std::int32_t values[3] = {0, 0, 0};
            X::integers(times, ("value" + std::to_string(i)).c_str(), values, 3);
            t.stageClearTime.push_back({values[0], values[1], values[2]});
        }
    }
    // The reported size covers the two variable-length lists only, not the single values, combos
    // or multi clears.
    DataTableFiles::reportLoaded("ranking_points", DataTableFiles::kRankingMapPoint,
                                 t.blockCount.size() + t.stageClearTime.size());
}

