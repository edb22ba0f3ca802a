#pragma once
// JSON values as one-line texts (no indentation, no trailing newline): the form the host puts
// into trace fields and into the texts its stand-in device hands the game. Never throws.

#include <json/value.h>

#include <string>

namespace host {

std::string compactJson(const Json::Value& value);

}  // namespace host
