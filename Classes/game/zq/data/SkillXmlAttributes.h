#pragma once
// Small readers shared by the skill record readers: attributes of a skill-table element, the
// number lists of the older format, narrowing to the 16-bit fields and the instance counters'
// next number. Internal to the skill records. GL thread only.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

// The attribute's text; null when it is absent.
const char* skillAttributeOrNull(pugi::xml_node element, const char* name);
// The attribute's text; the empty text when it is absent.
std::string skillAttributeText(pugi::xml_node element, const char* name);

// The integer the attribute's text starts with (0 when it is no number); fallback when the
// attribute is absent.
int skillIntAttribute(pugi::xml_node element, const char* name, int fallback);

// Up to five numbers of a ":"-list attribute (the string table's list reading; missing and
// non-numeric items are 0). present tells whether the attribute exists.
struct SkillFiveInts {
    int v[5] = {0, 0, 0, 0, 0};
    bool present = false;
};
struct SkillFiveFloats {
    float v[5] = {0, 0, 0, 0, 0};
    bool present = false;
};
SkillFiveInts skillFiveIntsAttribute(pugi::xml_node element, const char* name);
SkillFiveFloats skillFiveFloatsAttribute(pugi::xml_node element, const char* name);

// value clamped into the 16-bit range.
std::int16_t clampToInt16(long long value);

// The turns a function read from a table lasts: its retention amount, except that a function for
// the stage or always without an amount lasts with no count (-1).
std::int16_t skillDurationOf(int retentionKind, int retentionAmount);

// Raises an instance counter by one and returns its new value. A counter at the int limit or below
// 0 (a restored snapshot can hold any value) starts again at 1, so a number is never negative and
// the counter never overflows.
int takeNextSkillNumber(int& counter);
