/*
 * Turns a JSON value into indented text, leaving non-ASCII characters as UTF-8 rather than
 * escapes.
 */
#include "platform/PlatformJson.h"

#include <json/writer.h>

std::string writePlatformJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}
