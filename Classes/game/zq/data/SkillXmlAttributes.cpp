/*
 * Reads attributes of skill elements as text, numbers or lists of five, and narrows numbers for
 * the skill records. The list and integer readers go through skillAttributeOrNull, which keeps an
 * absent attribute distinct from an empty one.
 */
#include "game/zq/data/SkillXmlAttributes.h"

#include <climits>
#include <cmath>

#include "game/zq/data/SkillNameTables.h"
#include "platform/ListValues.h"

const char* skillAttributeOrNull(pugi::xml_node element, const char* name) {
    pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? attribute.value() : nullptr;
}

std::string skillAttributeText(pugi::xml_node element, const char* name) {
    const char* text = skillAttributeOrNull(element, name);
    return text ? std::string(text) : std::string();
}

int skillIntAttribute(pugi::xml_node element, const char* name, int fallback) {
    const char* text = skillAttributeOrNull(element, name);
    return text ? skillLeadingInt(text) : fallback;
}

SkillFiveInts skillFiveIntsAttribute(pugi::xml_node element, const char* name) {
    SkillFiveInts out;
    const char* text = skillAttributeOrNull(element, name);
    if (!text) return out;
    // Set before parsing, so an attribute with empty text still counts as present.
    out.present = true;
    ListValues::ints(text, out.v, 5);
    return out;
}

SkillFiveFloats skillFiveFloatsAttribute(pugi::xml_node element, const char* name) {
    SkillFiveFloats out;
    const char* text = skillAttributeOrNull(element, name);
    if (!text) return out;
    out.present = true;
    ListValues::floats(text, out.v, 5);
    // The string table reads floats as strtof does; keep non-finite values out of the records.
    for (float& value : out.v) {
        // Infinity and NaN become 0 one item at a time; the other items keep their values.
        if (!std::isfinite(value)) value = 0.0f;
    }
    return out;
}

std::int16_t clampToInt16(long long value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}

std::int16_t skillDurationOf(int retentionKind, int retentionAmount) {
    if (retentionKind != skill_code::kRetentionStage && retentionKind != skill_code::kRetentionAlways)
        return clampToInt16(retentionAmount);
    // For these two kinds, an amount of 0 gives -1 and 3 gives 3. Any other kind returns an amount
    // of 0 as 0.
    return retentionAmount != 0 ? clampToInt16(retentionAmount) : std::int16_t{-1};
}

int takeNextSkillNumber(int& counter) {
    // The limit is tested before adding, since signed overflow is undefined: 7 gives 8, while
    // INT_MAX and -4 both give 1.
    counter = counter >= 0 && counter < INT_MAX ? counter + 1 : 1;
    return counter;
}
