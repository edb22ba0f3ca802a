#include "uicontrol/LayoutElement.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "uicontrol/LayoutNames.h"

namespace layout {

bool has(const TiXmlElement* element, const char* name) {
    return raw(element, name) != nullptr;
}

const char* raw(const TiXmlElement* element, const char* name) {
    if (!element || !name) return nullptr;
    // A widget asks for many attributes its element does not have: comparing lengths first turns
    // most of those misses into one integer comparison per attribute.
    const std::size_t length = std::strlen(name);
    if (length == 0) return element->Attribute(name);
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string& candidate = attribute->NameTStr();
        if (candidate.size() == length && candidate[0] == name[0] &&
            std::memcmp(candidate.data(), name, length) == 0)
            return attribute->Value();
    }
    return nullptr;
}

std::string text(const TiXmlElement* element, const char* name) {
    const char* value = raw(element, name);
    return value ? std::string(value) : std::string();
}

namespace {

// The usual attribute number, a plain decimal that starts the text ("12", "-3.5"), read by
// std::from_chars; false for anything else (blanks or a "+" first, a hexadecimal, a number out of
// range), which the callers leave to the C library's reading, so both read every text alike.
template <class T>
bool readPlain(const char* value, T& out) {
    const char first = value[0];
    if (!((first >= '0' && first <= '9') || first == '-' || first == '.')) return false;
    const char* last = value + std::strlen(value);
    const auto [end, error] = std::from_chars(value, last, out);
    return error == std::errc() && *end != 'x' && *end != 'X';
}

// A leading decimal integer (after blanks, with an optional sign), clamped to the int range.
bool parseInteger(const char* value, int& out) {
    if (!value) return false;
    long long parsed = 0;
    if (readPlain(value, parsed) && parsed >= std::numeric_limits<int>::min() &&
        parsed <= std::numeric_limits<int>::max()) {
        out = static_cast<int>(parsed);
        return true;
    }
    char* end = nullptr;
    errno = 0;
    parsed = std::strtoll(value, &end, 10);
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
    double parsed = 0;
    if (readPlain(value, parsed) && std::isfinite(parsed) && parsed <= kMaxReal && parsed >= -kMaxReal) return parsed;
    char* end = nullptr;
    parsed = std::strtod(value, &end);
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
