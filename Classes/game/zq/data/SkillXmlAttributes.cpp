#include "game/zq/data/SkillXmlAttributes.h"

#include <climits>
#include <cmath>

#include <tinyxml.h>

#include "game/zq/data/SkillNameTables.h"
#include "manager/StringManager.h"

std::string skillAttributeText(const TiXmlElement& element, const char* name) {
    const char* text = element.Attribute(name);
    return text ? std::string(text) : std::string();
}

int skillIntAttribute(const TiXmlElement& element, const char* name, int fallback) {
    const char* text = element.Attribute(name);
    return text ? skillLeadingInt(text) : fallback;
}

SkillFiveInts skillFiveIntsAttribute(const TiXmlElement& element, const char* name) {
    SkillFiveInts out;
    const char* text = element.Attribute(name);
    if (!text) return out;
    out.present = true;
    StringManager::getStringManager()->getStringByIntArray(text, out.v, 5);
    return out;
}

SkillFiveFloats skillFiveFloatsAttribute(const TiXmlElement& element, const char* name) {
    SkillFiveFloats out;
    const char* text = element.Attribute(name);
    if (!text) return out;
    out.present = true;
    StringManager::getStringManager()->getStringByFloatArray(text, out.v, 5);
    // The string table reads floats as strtof does; keep non-finite values out of the records.
    for (float& value : out.v) {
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
    return retentionAmount != 0 ? clampToInt16(retentionAmount) : std::int16_t{-1};
}

int takeNextSkillNumber(int& counter) {
    counter = counter >= 0 && counter < INT_MAX ? counter + 1 : 1;
    return counter;
}
