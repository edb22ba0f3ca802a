/*
 * Loads the battle rules table from XML and answers lookups into it through one shared object.
 * initXmlData turns the elements' attribute text into typed lists with the small parsing helpers
 * below, and the const getters read those lists without touching the file again. The combo and
 * sequence lists are one entry longer than their count attribute, while the multi-clear list has
 * one entry per effect step. Until initXmlData has run, the getters answer from the defaults set
 * in the class.
 */
#include "game/zq/data/ZQBattleInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/MultiClearRate.h"

using X = MasterTableXml;

namespace {

// Holds the owner in a function-local static, so it is constructed on the first call, whichever of
// share and release comes first.
std::unique_ptr<ZQBattleInfo>& instance() {
    static std::unique_ptr<ZQBattleInfo> shared;
    return shared;
}

// The ':'-separated pieces of an attribute; none when it is absent or empty.
std::vector<std::string> pieces(pugi::xml_node row, const char* name) {
    std::vector<std::string> out;
    const std::string text = X::text(row, name);
    if (text.empty()) return out;
    std::size_t start = 0;
    // The cap bounds the work on an overlong attribute; pieces beyond it are ignored. Empty pieces
    // are kept so that positions stay aligned: "1::3" gives "1", "" and "3", and a trailing ':'
    // adds one empty piece.
    while (out.size() < static_cast<std::size_t>(ZQBattleInfo::kMaxListEntries)) {
        const std::size_t end = text.find(':', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

float decimal(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    // Text with no leading number, an infinity or a NaN becomes 0, so no such value can spread
    // into later arithmetic. Trailing text after a number is ignored: "1.5x" reads as 1.5.
    return end == begin || !std::isfinite(number) ? 0.0f : static_cast<float>(number);
}

int integer(const std::string& text) {
    return X::integerOf(text.c_str());
}

// A "count" attribute, kept within 0 and the list cap.
int count(pugi::xml_node row) {
    return std::clamp(X::integer(row, "count"), 0, ZQBattleInfo::kMaxListEntries);
}

// Entry i of a list: the last past the end, entry 0 for a negative index, 0 when empty.
template <class T>
T entryOrLast(const std::vector<T>& list, int i) {
    if (list.empty()) return T{};
    if (i < 0) return list.front();
    if (static_cast<std::size_t>(i) >= list.size()) return list.back();
    return list[static_cast<std::size_t>(i)];
}

// Writes the values of each child called name into list from entry "key" on; values that would
// fall past the end are dropped. Up to ten values per child.
template <class T, class Read>
void fillFromKeys(pugi::xml_node parent, const char* name, std::vector<T>& list, Read read) {
    for (pugi::xml_node child = parent.child(name); child; child = child.next_sibling(name)) {
        const int key = X::integer(child, "key");
        if (key < 0) continue;
        const std::vector<std::string> values = pieces(child, "value");
        for (std::size_t v = 0; v < values.size() && v < 10; ++v) {
            const std::size_t at = static_cast<std::size_t>(key) + v;
            if (at >= list.size()) break;
            list[at] = read(values[v]);
        }
    }
}

}  // namespace

ZQBattleInfo* ZQBattleInfo::share() {
    // After release, the next call builds a new object with default values, which needs
    // initXmlData again. Pointers handed out before the release are then dangling, so they must
    // not be kept across it.
    if (!instance()) instance() = std::make_unique<ZQBattleInfo>();
    return instance().get();
}

void ZQBattleInfo::release() {
    instance().reset();
}

ZQBattleInfo::ZQBattleInfo() = default;
ZQBattleInfo::~ZQBattleInfo() = default;

void ZQBattleInfo::initXmlData() {
    // These lists are emptied before the file is opened, so a failed reload leaves no old
    // sequences or auto-play rows behind. The other lists are replaced only when their element is
    // found.
    m_vecSequenceCount.clear();
    m_vecSequenceGap.clear();
    m_vecSequenceSound.clear();
    m_vecAutoPlayRows.clear();

    auto document = X::open(DataTableFiles::kBattleInfo);
    if (!document) return;
    const pugi::xml_node root = X::element(document.get(), "BattleInfo");

    if (pugi::xml_node combo = root.child("Combo")) {
        m_fComboRate = static_cast<float>(X::realNumber(combo, "base"));
        const int n = count(combo);
        const std::vector<std::string> values = pieces(combo, "bonus");
        // The extra entry 0 stays 0 and the file's values start at entry 1. A count of 2 with
        // "0.1:0.2" gives 0, 0.1, 0.2, and getComboBonus(5) then reads 0.2. If the count exceeds
        // the number of values, the tail stays 0 and that is what an index past the end reads.
        m_vecComboBonus.assign(static_cast<std::size_t>(n) + 1, 0.0f);
        for (int i = 0; i < n && static_cast<std::size_t>(i) < values.size(); ++i) {
            m_vecComboBonus[static_cast<std::size_t>(i) + 1] = decimal(values[static_cast<std::size_t>(i)]);
        }
    }
    if (pugi::xml_node next = root.child("NextCombo")) {
        const int n = count(next);
        const std::vector<std::string> values = pieces(next, "value");
        // Laid out like the combo bonuses, with a leading 0, so getNextComboMax returns the count
        // plus one.
        m_vecNextComboPercent.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 0; i < n && static_cast<std::size_t>(i) < values.size(); ++i) {
            m_vecNextComboPercent[static_cast<std::size_t>(i) + 1] = integer(values[static_cast<std::size_t>(i)]);
        }
    }
    if (pugi::xml_node multi = root.child("MultiClear")) {
        const std::vector<std::string> values = pieces(multi, "value");
        // Sized by the effect step count, not by a count attribute, because getMultiClearRate
        // passes that same step count along with the list. Surplus values are ignored and absent
        // ones stay 0.
        m_vecMultiClearRate.assign(static_cast<std::size_t>(m_nEffectSteps), 0.0f);
        for (std::size_t i = 0; i < values.size() && i < m_vecMultiClearRate.size(); ++i) {
            m_vecMultiClearRate[i] = decimal(values[i]);
        }
    }
    if (pugi::xml_node affinity = root.child("Incompatible")) {
        const std::vector<std::string> values = pieces(affinity, "value");
        m_arrIncompatibleRate.fill(0.0f);
        for (std::size_t i = 0; i < values.size() && i < m_arrIncompatibleRate.size(); ++i) {
            m_arrIncompatibleRate[i] = decimal(values[i]);
        }
    }
    if (pugi::xml_node sequence = root.child("SequenceEffect")) {
        const std::size_t entries = static_cast<std::size_t>(count(sequence)) + 1;
        m_vecSequenceCount.assign(entries, 0);
        // The gap list gets a size only if a Gap child exists. Without one it stays empty and
        // getEffectSequenceGap answers 0.1; once sized, an entry that no key fills reads 0
        // instead.
        if (sequence.child("Gap")) m_vecSequenceGap.assign(entries, 0.0f);
        if (sequence.child("Sound")) m_vecSequenceSound.assign(entries, 0);
        fillFromKeys(sequence, "Sequence", m_vecSequenceCount, integer);
        fillFromKeys(sequence, "Gap", m_vecSequenceGap, decimal);
        fillFromKeys(sequence, "Sound", m_vecSequenceSound, integer);
    }
    if (pugi::xml_node autoPlay = root.child("AutoPlay")) {
        m_bAutoPlayEnable = X::integer(autoPlay, "enable") == 1;
        // The current value is passed as the fallback for the level and the HP percent. Loading
        // this element also overwrites what the setters stored for level, skill use and HP, so
        // player settings have to be restored after the load, not before.
        m_nAutoAiLevel = X::integer(autoPlay, "ai", m_nAutoAiLevel);
        m_bAutoUseSkill = X::integer(autoPlay, "skill") == 1;
        m_nAutoHP = X::integer(autoPlay, "hp", m_nAutoHP);
        for (pugi::xml_node level = autoPlay.child("Level"); level; level = level.next_sibling("Level")) {
            if (m_vecAutoPlayRows.size() >= static_cast<std::size_t>(kMaxListEntries)) break;
            std::int32_t values[6] = {0, 0, 0, 0, 0, 0};
            X::integers(level, "value", values, 6);
            AutoPlayRow row{};
            row[0] = X::integer(level, "id");
            row[1] = 0;
            int sum = 0;
            // Turns single percents into running totals: 20, 30, 10, 25, 15 are stored as 20, 50,
            // 60, 85, 100 in entries 2 to 6.
            for (int i = 0; i < 5; ++i) {
                // Percents; a damaged file cannot overflow the running sum.
                sum = static_cast<int>(std::clamp<long long>(static_cast<long long>(sum) + values[i],
                                                             INT32_MIN, INT32_MAX));
                row[static_cast<std::size_t>(i) + 2] = sum;
            }
            row[7] = 100;
            m_vecAutoPlayRows.push_back(row);
        }
    }
    if (pugi::xml_node etc = root.child("Etc")) {
        // The order is fixed by the header's getters, which read the switches by number; moving a
        // name here would silently swap two rules.
        static constexpr const char* kNames[kSwitches] = {"enemyBuffIcon",    "showEnemySkill", "useFriendsLeader",
                                                          "enemyLeaderSkill", "checkTrigger",   "skipAvatarTurn"};
        for (int i = 0; i < kSwitches; ++i) {
            m_arrSwitches[static_cast<std::size_t>(i)] = X::integer(etc, kNames[i]) == 1;
        }
    }
    DataTableFiles::reportLoaded("battle_info", DataTableFiles::kBattleInfo, m_vecSequenceCount.size());
}

float ZQBattleInfo::getComboBonus(int i) const {
    return entryOrLast(m_vecComboBonus, i);
}

int ZQBattleInfo::getNextComboPercent(int i) const {
    return entryOrLast(m_vecNextComboPercent, i);
}

int ZQBattleInfo::getEffectSequenceCount(int i) const {
    return entryOrLast(m_vecSequenceCount, i);
}

float ZQBattleInfo::getEffectSequenceGap(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecSequenceGap.size()) return 0.1f;
    return m_vecSequenceGap[static_cast<std::size_t>(i)];
}

int ZQBattleInfo::getEffectSequenceSound(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_vecSequenceSound.size()) return 0;
    return m_vecSequenceSound[static_cast<std::size_t>(i)];
}

float ZQBattleInfo::getMultiClearRate(int n) const {
    return MultiClearRateOf(m_vecMultiClearRate, m_nEffectSteps, n);
}

float ZQBattleInfo::getIncompatibleRate(int a, int b) const {
    // In 64 bits so that no pair of elements overflows, and with a non-negative remainder.
    long long index = (static_cast<long long>(b) - a + kAffinityRates) % kAffinityRates;
    // The % operator keeps the sign of the dividend, so only a large a needs this step. With a = 4
    // and b = 1 the remainder is already 1; with a = 8 and b = 1 it is -3 and becomes 1.
    if (index < 0) index += kAffinityRates;
    return m_arrIncompatibleRate[static_cast<std::size_t>(index)];
}

std::optional<ZQBattleInfo::AutoPlayRow> ZQBattleInfo::getAutoPlayInfo(int level) const {
    // Scans in file order, so the first of several rows with the same id wins. The row is returned
    // as a copy and stays valid after a reload.
    for (const AutoPlayRow& row : m_vecAutoPlayRows) {
        if (row[0] == level) return row;
    }
    return std::nullopt;
}
