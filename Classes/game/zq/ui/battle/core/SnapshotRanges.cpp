/*
 * Checks a snapshot in two layers: the raw JSON must hold whole 32-bit numbers, then the values
 * already read from it must lie in their ranges. Both layers are needed because a value coerced to
 * 0 while reading would pass the range test. The party's own values come first, then the tutorial
 * fields, the states of both sides and the daily missions. The first failure ends the check and
 * supplies the reason; nothing is changed in the snapshot.
 */
#include "game/zq/ui/battle/core/SnapshotRanges.h"

#include <cstdint>
#include <optional>

#include "platform/JsonRead.h"

namespace SnapshotRanges {
namespace {

// Returns false so that a check can refuse and leave in one statement. A null reason is allowed
// and simply drops the text.
bool refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

// A present value that is not a whole 32-bit number: the reader would have read it as some other
// number (1e18 and "NaN" as 0). The battle writes these values as plain integers only.
bool coerced(const Json::Value& value) {
    // Null passes here, so an absent value is not refused as coerced. JsonCpp's isInt accepts 5.0
    // but not 2.5 or the string "5".
    return !value.isNull() && !value.isInt();
}

bool wholeNumbers(const Json::Value& object, std::initializer_list<const char*> keys, const char* what,
                  std::string* reason) {
    for (const char* key : keys) {
        if (coerced(JsonRead::member(object, key)))
            return refuse(reason, std::string(what) + " \"" + key + "\" is no 32-bit number");
    }
    return true;
}

// The member of slot in the state list listKey (state, as read) within its ranges.
bool memberInRange(const Json::Value& running, int listKey, std::size_t slot,
                   const std::optional<_ST_SKILL_ATTRIBUTE>& state, const char* what, std::string* reason) {
    // A slot without a state has nothing to check and passes.
    if (!state) return true;
    const Json::Value& list = JsonRead::member(running, std::to_string(listKey).c_str());
    // A list that is missing or too short yields the shared null value, so the raw check finds
    // nothing to refuse and the ranges below decide.
    const Json::Value& item = list.isArray() && slot < list.size() ? list[static_cast<Json::ArrayIndex>(slot)]
                                                                   : Json::Value::nullSingleton();
    if (!wholeNumbers(item, {"1", "2", "11", "12", "20", "21"}, what, reason)) return false;
    const std::string name = std::string(what) + " " + std::to_string(slot);
    // HP 0 and HP equal to the maximum both pass; 120 of 100 is refused.
    if (state->maxHP < 0 || state->HP < 0 || state->HP > state->maxHP)
        return refuse(reason, name + ": HP not within 0 and its maximum");
    if (state->skillTurns < 0 || state->maxSkillTurns < 0 || state->attackTurns < 0 ||
        state->maxAttackTurns < 0)
        return refuse(reason, name + ": negative turns");
    return true;
}

bool rowOrNone(int value, int rows) {
    // With 5 rows the values -1 to 4 pass, where -1 stands for none.
    return value >= -1 && value < rows;
}

}  // namespace

bool check(const Json::Value& running, const BattleRunningSnapshot& s, std::string* reason) {
    if (!wholeNumbers(running,
                      {"121", "122", "123", "126", "127", "154", "157", "158", "159", "160", "161", "162",
                       "163", "164"},
                      "the value", reason)) {
        return false;
    }
    if (s.totalHP < 0 || s.currentHP < 0 || s.currentHP > s.totalHP)
        return refuse(reason, "the party HP is not within 0 and its maximum");
    if (s.carried.turn < 0 || s.carried.stageTurn < 0 || s.carried.tutorialStep < 0 ||
        s.totalSecretPlan < 0 || s.skillUnique < 0 || s.funcUnique < 0 || s.autoAiLevel < 0) {
        return refuse(reason, "a turn or counter is negative");
    }
    constexpr int kRows = BattleRunningSnapshot::kRows;
    constexpr int kColumns = BattleRunningSnapshot::kColumns;
    const BattleCarriedValues& c = s.carried;
    // Each field is tested alone, so a row without its column still passes.
    if (!rowOrNone(c.allowedRow, kRows) || !rowOrNone(c.allowedColumn, kColumns) ||
        !rowOrNone(c.moveFromRow, kRows) || !rowOrNone(c.moveFromColumn, kColumns) ||
        !rowOrNone(c.moveToRow, kRows) || !rowOrNone(c.moveToColumn, kColumns)) {
        return refuse(reason, "a tutorial row or column is not on the board");
    }
    for (std::size_t slot = 0; slot < s.partyStates.size(); ++slot) {
        if (!memberInRange(running, E_BATTLE_DATA_PARTY_STATES, slot, s.partyStates[slot], "party member",
                           reason))
            return false;
    }
    for (std::size_t slot = 0; slot < s.enemyStates.size(); ++slot) {
        if (!memberInRange(running, E_BATTLE_DATA_ENEMY_STATES, slot, s.enemyStates[slot], "enemy", reason))
            return false;
    }
    for (const std::int32_t count : s.dailyMissions) {
        if (count < 0) return refuse(reason, "a daily-mission count is negative");
    }
    return true;
}

}  // namespace SnapshotRanges
