#pragma once
// Reading the development world's data files and requests' JSON without throwing: a missing
// member or one of another type reads as null, 0 or the empty text.

#include <cstdint>
#include <optional>
#include <string>

#include <json/value.h>

namespace devserver::worldjson {

// Member of an object, or null for anything else.
const Json::Value& member(const Json::Value& object, const char* key);
// A text value, else "".
std::string textOf(const Json::Value& value);
// A 32-bit number given as a JSON integer or decimal text, else 0.
int intOf(const Json::Value& value);
// A 64-bit number given as a JSON integer or decimal text, else 0.
std::int64_t integerOf(const Json::Value& value);
// A positive 64-bit number given as a JSON integer or as digits only; empty otherwise.
std::optional<std::int64_t> positiveNumber(const Json::Value& value);
// A request's text as one whole decimal number (digits and an optional leading "-", nothing else)
// within [low, high]; empty otherwise. What a typed amount must be before the world uses it.
std::optional<std::int64_t> wholeNumber(const std::string& text, std::int64_t low, std::int64_t high);

}  // namespace devserver::worldjson
