#pragma once
// The JSON texts the platform bridges hand to the Java part (message bodies, the web view's
// rectangle, local notifications), written by jsoncpp in its styled form: members in the writer's
// (sorted) order, three-space indentation. Texts are written as UTF-8; quotes, backslashes and
// control characters are escaped, so no value can change the document's shape. Any thread.

#include <json/value.h>

#include <string>

std::string writePlatformJson(const Json::Value& value);
