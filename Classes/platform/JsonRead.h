#pragma once
// The one way game code reads JSON (server replies, battle snapshots, Java event bodies). Nothing
// here can throw or assert, whatever the document holds, so a bad reply can never crash the game:
//
//   - A member that is absent, null, or of a type that cannot stand for the asked one reads as 0,
//     false or the empty text. Asking a member of something that is not an object is the same as
//     asking an absent member.
//   - Numbers sent as text convert: "12", " -7 ", "1.5e3" read as numbers (surrounding blanks are
//     ignored; anything else in the text makes it no number and it reads as 0).
//   - Integer readers truncate a fractional value toward zero. A value that does not fit the
//     asked width (a 32-bit field given 2^31, a 16-bit field given 70000, a 64-bit text above
//     2^63 - 1) is no value of that field and reads as 0: it is never wrapped or clamped.
//   - 64-bit fields (the "sl64" texts) are read as 64-bit from their decimal text or a number.
//   - JSON true and false read as 1 and 0 for the numeric readers (the server's flags are numbers).
//   - boolean() is true for JSON true, any non-zero number, "true", and a non-zero number text.
//   - text() gives a string as it is and a number in its decimal form (integers exactly, others in
//     the shortest form that reads back to the same double); booleans, objects and arrays give "".
//   - object() and array() give the member when it has that type and otherwise a shared empty one,
//     so a loop over a missing array runs zero times.
//
// Pure functions over const values: safe for concurrent use on different or shared documents.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace JsonRead {

// Bounds of a document parseObject builds. Past them a document is refused before any value is
// made: a tree of values costs tens of times its text, so a huge or many-valued reply would
// otherwise take the memory of the game.
constexpr std::size_t kMaxDocumentBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxDocumentValues = 1000000;

// The document in text when it parses and is a JSON object; nullopt otherwise. Unreadable too: a
// document that parses but is not an object, one nested past the parser's depth limit, one with
// anything but blanks after its value ('{"n":1} {"n":2}'), and one past the bounds above.
[[nodiscard]] std::optional<Json::Value> parseObject(std::string_view text);
// The same for a document that is a JSON array (the platform's lists).
[[nodiscard]] std::optional<Json::Value> parseArray(std::string_view text);

// True when text is within kMaxDocumentBytes and holds at most maxValues values (counted from its
// brackets and commas outside strings, in one pass).
bool withinDocumentBounds(std::string_view text, std::size_t maxValues = kMaxDocumentValues);

// True when object is an object holding key with a non-null value ("when present").
bool has(const Json::Value& object, const char* key);
// The member key of object; a shared null value when object is no object or has no such key.
const Json::Value& member(const Json::Value& object, const char* key);

// Conversions of one value, by the rules above.
std::int32_t integer(const Json::Value& value);
std::int64_t int64(const Json::Value& value);
std::int16_t int16(const Json::Value& value);
std::uint8_t uint8(const Json::Value& value);
double number(const Json::Value& value);
bool boolean(const Json::Value& value);
std::string text(const Json::Value& value);
const Json::Value& object(const Json::Value& value);
const Json::Value& array(const Json::Value& value);

// The same for a member of an object.
inline std::int32_t integer(const Json::Value& object, const char* key) {
    return integer(member(object, key));
}
inline std::int64_t int64(const Json::Value& object, const char* key) {
    return int64(member(object, key));
}
inline std::int16_t int16(const Json::Value& object, const char* key) {
    return int16(member(object, key));
}
inline std::uint8_t uint8(const Json::Value& object, const char* key) {
    return uint8(member(object, key));
}
inline double number(const Json::Value& object, const char* key) {
    return number(member(object, key));
}
inline bool boolean(const Json::Value& object, const char* key) {
    return boolean(member(object, key));
}
inline std::string text(const Json::Value& object, const char* key) {
    return text(member(object, key));
}
inline const Json::Value& object(const Json::Value& object, const char* key) {
    return JsonRead::object(member(object, key));
}
inline const Json::Value& array(const Json::Value& object, const char* key) {
    return JsonRead::array(member(object, key));
}

}  // namespace JsonRead
