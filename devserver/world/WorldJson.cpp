/*
 * Turns loosely typed JSON values and request texts into numbers, giving a fallback instead of an
 * exception. integerOf() does the text parsing for intOf() and positiveNumber(), while
 * wholeNumber() parses plain text by itself.
 */
#include "devserver/world/WorldJson.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace devserver::worldjson {

const Json::Value& member(const Json::Value& object, const char* key) {
    // Static so that the returned reference outlives the call; a found member lives only as long
    // as its object.
    static const Json::Value null;
    if (!object.isObject()) return null;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

std::string textOf(const Json::Value& value) {
    return value.isString() ? value.asString() : std::string();
}

int intOf(const Json::Value& value) {
    if (value.isInt()) return value.asInt();
    const std::int64_t n = value.isString() ? integerOf(value) : 0;
    // A text such as "3000000000" fits 64 bits but not an int, and gives 0.
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : 0;
}

std::int64_t integerOf(const Json::Value& value) {
    if (value.isIntegral()) return value.isInt64() ? value.asInt64() : 0;
    if (!value.isString()) return 0;
    const std::string text = value.asString();
    // strtoll() reports overflow through errno but does not clear it, so an old error would spoil
    // the test below.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != text.c_str() && *end == '\0' ? n : 0;
}

std::optional<std::int64_t> positiveNumber(const Json::Value& value) {
    if (value.isIntegral()) {
        if (value.isInt64() && value.asInt64() > 0) return value.asInt64();
        return std::nullopt;
    }
    const std::string text = textOf(value);
    // Stricter than integerOf(), which accepts "+5" or leading spaces.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const std::int64_t n = integerOf(value);
    if (n <= 0) return std::nullopt;
    return n;
}

std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // Stopping short of the end rejects "12x".
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace devserver::worldjson
