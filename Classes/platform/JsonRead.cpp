/*
 * Parses JSON text and converts single values in two steps: numericOf brings an integer, real,
 * flag or number text into one Numeric, then fitted narrows that to the asked width. The two parse
 * functions share one path, which measures the raw text before the parser may build a tree.
 * Lookups return references, either into the caller's document or to a constant that lives as long
 * as the program, so calls can be chained without null tests.
 */
#include "platform/JsonRead.h"

#include <json/reader.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace JsonRead {
namespace {

// The function-local static is built on first use, which the language makes thread-safe, and gives
// lookups something to refer to after they return.
const Json::Value& sharedNull() {
    static const Json::Value value;
    return value;
}

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Text of blanks alone must leave here: substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// A number held in a JSON value: exact 64-bit integers where the value is one, else a double.
struct Numeric {
    // kind tells which one of s, u and d holds the value; with kNone none does, and readers give 0
    // or false.
    enum Kind { kNone, kSigned, kUnsigned, kReal } kind = kNone;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double d = 0;
};

Numeric fromText(std::string_view raw) {
    Numeric n;
    std::string_view text = trimmed(raw);
    // from_chars takes no leading "+"; a sign after it ("+-1") stays invalid.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return n;
    }
    if (text.empty()) return n;
    const char* begin = text.data();
    const char* end = begin + text.size();

    std::int64_t s = 0;
    // The narrowest exact form is tried first, and each try must use up the whole text. "12.5"
    // stops at the dot and falls through to the double; "12abc" fails all three tries and stays
    // kNone.
    auto [sEnd, sError] = std::from_chars(begin, end, s);
    if (sError == std::errc() && sEnd == end) {
        n.kind = Numeric::kSigned;
        n.s = s;
        return n;
    }
    // Reached by a text such as "9223372036854775808" (2^63), which overflows the signed try but
    // is still exact as unsigned.
    if (text.front() != '-') {
        std::uint64_t u = 0;
        auto [uEnd, uError] = std::from_chars(begin, end, u);
        if (uError == std::errc() && uEnd == end) {
            n.kind = Numeric::kUnsigned;
            n.u = u;
            return n;
        }
    }
    double d = 0;
    auto [dEnd, dError] = std::from_chars(begin, end, d, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so the finite test is what keeps them from counting
    // as numbers.
    if (dError == std::errc() && dEnd == end && std::isfinite(d)) {
        n.kind = Numeric::kReal;
        n.d = d;
    }
    return n;
}

// Each as...() call sits under the case of its own stored type, so jsoncpp has no conversion to
// refuse. Null, arrays and objects fall to the default and stay kNone.
Numeric numericOf(const Json::Value& value) {
    Numeric n;
    switch (value.type()) {
        case Json::intValue:
            n.kind = Numeric::kSigned;
            n.s = value.asInt64();
            break;
        case Json::uintValue:
            n.kind = Numeric::kUnsigned;
            n.u = value.asUInt64();
            break;
        case Json::realValue:
            // A NaN must not become kReal: it would pass both range comparisons in fitted, and
            // casting it to an integer is undefined.
            if (std::isfinite(value.asDouble())) {
                n.kind = Numeric::kReal;
                n.d = value.asDouble();
            }
            break;
        case Json::booleanValue:
            n.kind = Numeric::kSigned;
            n.s = value.asBool() ? 1 : 0;
            break;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            if (value.getString(&begin, &end)) n = fromText(std::string_view(begin, end - begin));
            break;
        }
        default:
            break;
    }
    return n;
}

// The numeric value as T when it fits T's range; 0 otherwise.
template <typename T>
T fitted(const Numeric& n) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    switch (n.kind) {
        case Numeric::kSigned:
            if (n.s < static_cast<std::int64_t>(lo)) return 0;
            // The sign is tested first because a negative number cast to unsigned would look huge.
            // For uint8, 300 exceeds 255 and gives 0.
            if (n.s >= 0 && static_cast<std::uint64_t>(n.s) > static_cast<std::uint64_t>(hi)) return 0;
            return static_cast<T>(n.s);
        case Numeric::kUnsigned:
            return n.u > static_cast<std::uint64_t>(hi) ? 0 : static_cast<T>(n.u);
        case Numeric::kReal: {
            // Truncation comes before the range test, so 255.9 still fits a uint8 as 255. There
            // the limit is (255 / 2 + 1) * 2 = 256.
            const double t = std::trunc(n.d);
            // hi + 1 is a power of two and exact as a double, unlike hi for 64-bit types.
            const double limit = static_cast<double>(hi / 2 + 1) * 2.0;
            if (t < static_cast<double>(lo) || t >= limit) return 0;
            return static_cast<T>(t);
        }
        default:
            return 0;
    }
}

}  // namespace

bool withinDocumentBounds(std::string_view text, std::size_t maxValues) {
    if (text.size() > kMaxDocumentBytes) return false;
    // Every value but the first follows a "[" or a ","; a "{" opens members, each behind "{" or ",".
    std::size_t values = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. A backslash at the
            // very end only ends the loop.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{' || c == ',') {
            // "[1,2]" counts 1 + 1 + 1 = 3: the array and its two numbers. An empty "[]" counts 2,
            // so the count can be somewhat high.
            if (++values > maxValues) return false;
        }
    }
    return true;
}

namespace {

std::optional<Json::Value> parseDocument(std::string_view text) {
    if (!withinDocumentBounds(text)) return std::nullopt;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // A reply is one value: anything after it but blanks makes the whole reply unreadable.
    builder["failIfExtra"] = true;
    builder["allowComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // The parser reports its depth limit by throwing.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return std::nullopt;
    } catch (...) {
        // Running out of memory while the tree is built also ends here and reads as an unreadable
        // document.
        return std::nullopt;
    }
    return root;
}

}  // namespace

std::optional<Json::Value> parseObject(std::string_view text) {
    std::optional<Json::Value> root = parseDocument(text);
    if (!root || !root->isObject()) return std::nullopt;
    return root;
}

std::optional<Json::Value> parseArray(std::string_view text) {
    std::optional<Json::Value> root = parseDocument(text);
    if (!root || !root->isArray()) return std::nullopt;
    return root;
}

bool has(const Json::Value& object, const char* key) {
    return !member(object, key).isNull();
}

const Json::Value& member(const Json::Value& object, const char* key) {
    // The type test must precede find, which jsoncpp allows only on an object or null.
    if (!key || !object.isObject()) return sharedNull();
    // find does not insert a missing key. The returned reference points into object, so it must
    // not outlive it or a change to that member.
    const Json::Value* found = object.find(key, key + std::strlen(key));
    return found ? *found : sharedNull();
}

std::int32_t integer(const Json::Value& value) {
    return fitted<std::int32_t>(numericOf(value));
}

std::int64_t int64(const Json::Value& value) {
    return fitted<std::int64_t>(numericOf(value));
}

std::int16_t int16(const Json::Value& value) {
    return fitted<std::int16_t>(numericOf(value));
}

std::uint8_t uint8(const Json::Value& value) {
    return fitted<std::uint8_t>(numericOf(value));
}

// No range test is needed here, but integers beyond 2^53 may be rounded: 9007199254740993 becomes
// 9007199254740992.
double number(const Json::Value& value) {
    const Numeric n = numericOf(value);
    switch (n.kind) {
        case Numeric::kSigned:
            return static_cast<double>(n.s);
        case Numeric::kUnsigned:
            return static_cast<double>(n.u);
        case Numeric::kReal:
            return n.d;
        default:
            return 0.0;
    }
}

// The words are matched by exact case, so "TRUE" goes on to the number test and reads as false. A
// fraction is not truncated here: 0.5 is true although integer gives 0 for it.
bool boolean(const Json::Value& value) {
    if (value.isBool()) return value.asBool();
    if (value.isString()) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (!value.getString(&begin, &end)) return false;
        const std::string_view text = trimmed(std::string_view(begin, end - begin));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    const Numeric n = numericOf(value);
    switch (n.kind) {
        case Numeric::kSigned:
            return n.s != 0;
        case Numeric::kUnsigned:
            return n.u != 0;
        case Numeric::kReal:
            return n.d != 0.0;
        default:
            return false;
    }
}

std::string text(const Json::Value& value) {
    switch (value.type()) {
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            if (!value.getString(&begin, &end)) return {};
            return std::string(begin, end - begin);
        }
        case Json::intValue:
            return std::to_string(value.asInt64());
        case Json::uintValue:
            return std::to_string(value.asUInt64());
        case Json::realValue: {
            // The shortest form of a double takes at most 24 characters, so the buffer has room to
            // spare. A real 3.0 comes out as "3".
            char buffer[64];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.asDouble());
            if (error != std::errc()) return {};
            return std::string(buffer, end);
        }
        default:
            return {};
    }
}

const Json::Value& object(const Json::Value& value) {
    // Being static, the empty object can be returned by reference and iterated after the call.
    static const Json::Value empty(Json::objectValue);
    return value.isObject() ? value : empty;
}

const Json::Value& array(const Json::Value& value) {
    static const Json::Value empty(Json::arrayValue);
    return value.isArray() ? value : empty;
}

}  // namespace JsonRead
