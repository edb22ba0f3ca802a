#pragma once
// The name tables of the skill data files: each turns a text of a table into an integer code.
// An absent (null) or empty text, and any text that is not listed, gives 0. Names are matched
// exactly (case and spelling as the data files write them: the condition table spells
// "Invinciblity", the function table "Invincibility").
//
// Also the two small number readers every skill reader shares, so that the skill records, the
// tables and the battle read a data text the same way. Pure functions; any thread.

#include <string_view>

// Comparison operators: ">" 1, "<" 2, "=" and "==" 3, ">=" 4, "<=" 5.
int GetEnum_OperatorType(const char* text);
int GetEnum_OperatorType(std::string_view text);

// Amount types: "Add" 1, "Mul" 2, "Assign" 3, "MulMax" 4.
int GetEnum_SkillAmountType(const char* text);
int GetEnum_SkillAmountType(std::string_view text);

// Amount targets: "Self" 11, "Owner" 12, "Target" 13, "Attacker" 14, "Defender" 15.
int GetEnum_SkillAmountTarget(const char* text);
int GetEnum_SkillAmountTarget(std::string_view text);

// Function types ("MaxHP" 1 ... "Summons" 133).
int GetEnum_SkillFunctionType(const char* text);
int GetEnum_SkillFunctionType(std::string_view text);

// Target and condition types ("All" 1 ... "StageTurn_T" 107; 35 and 40 have no name).
int GetEnum_SkillTaretType(const char* text);
int GetEnum_SkillTaretType(std::string_view text);

// The names of codes, for tools and logs: the name the tables above read as that code (the
// first one where two names share a code), or the empty text for a code without a name.
std::string_view skillOperatorName(int code);
std::string_view skillAmountTypeName(int code);
std::string_view skillAmountTargetName(int code);
std::string_view skillFunctionTypeName(int code);
std::string_view skillTargetTypeName(int code);
std::string_view skillWhenName(int code);

// The retention kind of a "retention" text: "Always" -2, "Stage" -1, otherwise the number the
// text starts with (a positive count, or 0). The whole text is given; only a first item of exactly
// "Always" or "Stage" names a kind.
int skillRetentionKind(std::string_view text);

// The when code of a first "when" item: "Active" 1, "Attack" 2, "Defence" 3, otherwise 0.
int skillWhenCode(std::string_view text);

// The integer a text starts with, as atoi reads it (leading blanks, a sign, digits), without its
// undefined behaviour: 0 when there is no digit, the nearest int limit when out of range.
int skillLeadingInt(std::string_view text);

// The decimal number a text starts with, as strtod reads it; 0 when the text is no number and
// when the value is not a finite 32-bit float (so no NaN or infinity ever enters a record and,
// through it, a battle snapshot).
float skillDecimal(std::string_view text);

// A float truncated toward zero into an int, clamped to the int range (NaN gives 0), for the
// places where a data value becomes a count.
int skillTruncate(float value);

// Some codes the readers need by name.
namespace skill_code {
constexpr int kOperatorGreater = 1;
constexpr int kOperatorLess = 2;
constexpr int kOperatorEqual = 3;
constexpr int kOperatorGreaterEqual = 4;
constexpr int kOperatorLessEqual = 5;

constexpr int kFunctionVampire = 111;
constexpr int kFunctionBlockChange = 41;

constexpr int kTargetAll = 1;
constexpr int kTargetId = 2;
constexpr int kTargetIndex = 3;
constexpr int kTargetSelf = 4;
constexpr int kTargetTargetting = 5;
constexpr int kTargetRank = 11;
constexpr int kTargetLevel = 12;
constexpr int kTargetType = 13;
constexpr int kTargetCountry = 14;
constexpr int kTargetElement = 15;
constexpr int kTargetGender = 16;
constexpr int kTargetTeamHP = 22;
constexpr int kTargetSkillTurn = 44;
constexpr int kTargetBlockElement = 61;
constexpr int kTargetCombo = 63;
constexpr int kTargetMultiCombo = 64;
constexpr int kTargetClearElement = 67;
constexpr int kTargetMustAlive = 82;
constexpr int kTargetDead = 83;
constexpr int kTargetTeamHPPercent = 91;
constexpr int kTargetHPPercent = 92;
constexpr int kTargetStageTurn = 103;

constexpr int kRetentionAlways = -2;
constexpr int kRetentionStage = -1;

constexpr int kWhenAttack = 2;
constexpr int kWhenDefence = 3;
}  // namespace skill_code
