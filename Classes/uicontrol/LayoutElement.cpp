#include "uicontrol/LayoutElement.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "uicontrol/LayoutNames.h"

namespace layout {

bool has(const TiXmlElement* element, const char* name) {
    return raw(element, name) != nullptr;
}

const char* raw(const TiXmlElement* element, const char* name) {
    return element ? element->Attribute(name) : nullptr;
}

std::string text(const TiXmlElement* element, const char* name) {
    const char* value = raw(element, name);
    return value ? std::string(value) : std::string();
}

namespace {

// A leading decimal integer (after blanks, with an optional sign), clamped to the int range.
bool parseInteger(const char* value, int& out) {
    if (!value) return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(value, &end, 10);
    if (end == value) return false;
    if (parsed > std::numeric_limits<int>::max()) {
        out = std::numeric_limits<int>::max();
    } else if (parsed < std::numeric_limits<int>::min()) {
        out = std::numeric_limits<int>::min();
    } else {
        out = static_cast<int>(parsed);
    }
    return true;
}

}  // namespace

int integer(const TiXmlElement* element, const char* name, int fallback) {
    int value = fallback;
    return parseInteger(raw(element, name), value) ? value : fallback;
}

double real(const TiXmlElement* element, const char* name, double fallback) {
    const char* value = raw(element, name);
    if (!value) return fallback;
    char* end = nullptr;
    const double parsed = std::strtod(value, &end);
    if (end == value || !std::isfinite(parsed)) return fallback;
    if (parsed > kMaxReal) return kMaxReal;
    if (parsed < -kMaxReal) return -kMaxReal;
    return parsed;
}

int priority(const TiXmlElement* element, int fallback) {
    const char* value = raw(element, "priority");
    if (!value) return fallback;
    // Names first: the floor names start with a digit ("1stfloor") and are no numbers.
    if (const int named = String2PRIORITYTAGEnum(value)) return named;
    int number = 0;
    return parseInteger(value, number) ? number : 0;
}

std::unique_ptr<TiXmlElement> copy(const TiXmlElement* element) {
    if (!element) return nullptr;
    TiXmlNode* clone = element->Clone();
    return std::unique_ptr<TiXmlElement>(clone ? clone->ToElement() : nullptr);
}

TiXmlElement* rootChild(TiXmlDocument* document, const char* name) {
    if (!document) return nullptr;
    TiXmlElement* root = document->FirstChildElement("ROOT");
    return root ? root->FirstChildElement(name) : nullptr;
}

}  // namespace layout
