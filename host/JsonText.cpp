/*
 * Turns a JSON value into text through a jsoncpp writer configured afresh on each call.
 */
#include "host/JsonText.h"

#include <json/writer.h>

namespace host {

std::string compactJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

}  // namespace host
