#pragma once
// _ST_TARGET: one condition or target selector of a skill: a condition type, a comparison
// operator and the values compared against. Skills, skill functions and lasting effects carry
// lists of them (triggers and targets). A plain value record; copies copy everything.
//
// The condition text is a ":"-list: a type name, then optionally an operator, then decimal
// values ("HP:<=:50", "Element:3", "Self"). Empty items are skipped.
//
// The snapshot form is a JSON object: "81" type, "83" operator, "84" values (array; not written
// when empty), "85" count. The matched index is not saved.
//
// GL thread only (like every game record); no member can fail or throw.

#include <string_view>
#include <vector>

namespace Json {
class Value;
}

struct _ST_TARGET {
    // Target or condition type code (GetEnum_SkillTaretType).
    int type = 0;
    // Comparison operator code (GetEnum_OperatorType).
    int operatorType = 0;
    std::vector<float> values;
    // How many of values take part in a comparison: 0 when the text had no values after the
    // type; may be below values.size() (an older-format clear condition keeps a second value that
    // is not compared). Never above values.size() once read from JSON.
    int count = 0;
    // Set by the battle's evaluation to the index of the first value that matched; -1 for none.
    int matchedIndex = -1;

    _ST_TARGET() = default;

    // Parses one condition text. The record is first reset, so the result depends on the text
    // alone:
    //  - no item, a first item that is no type name, or "Self": that type (0 or 4), values (0),
    //    count 0;
    //  - a type name alone: values (0), count 0;
    //  - otherwise the second item is an operator or, when it is none, the operator is "=" and
    //    the values start there; each remaining item is a decimal (not a number: 0) and count is
    //    the number of values.
    void SetTarget(std::string_view text);
    void SetTarget(const char* text);

    // Back to a new record (matched index -1).
    void Clear();

    // Compares x with the values in order (the first count of them, each negated when negate is
    // set: an enemy is tested against the negated values) by the operator (">" x > v, "<" x < v,
    // ">=", "<=", any other code "=="). The first value that holds sets matchedIndex to its
    // position and gives true; when none holds matchedIndex is -1 and the answer false, so a
    // condition written without values never holds.
    bool CheckValue(float x, bool negate);
    // The operator's test of a against b; matchedIndex becomes -1.
    bool CheckValue(float a, float b);

    // The snapshot form. GetJson writes the keys into value (made an object). SetJson reads them
    // from value through the safe accessors: an absent or mistyped key reads as 0 (the values as
    // empty); values are appended to this record's list (the caller passes a cleared record); a
    // count outside 0 to the number of values is brought back within it, so no reader can look
    // past the values.
    void GetJson(Json::Value& value) const;
    void SetJson(const Json::Value& value);

    friend bool operator==(const _ST_TARGET& a, const _ST_TARGET& b) {
        return a.type == b.type && a.operatorType == b.operatorType && a.values == b.values &&
               a.count == b.count && a.matchedIndex == b.matchedIndex;
    }
    friend bool operator!=(const _ST_TARGET& a, const _ST_TARGET& b) { return !(a == b); }
};

// Parses each ";"-group of list as a condition text and appends it to out (empty groups are
// skipped).
void appendSkillConditions(std::string_view list, std::vector<_ST_TARGET>& out);
