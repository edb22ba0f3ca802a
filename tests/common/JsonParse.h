#pragma once
// One JSON text read as a value for a test's assertions: null when it does not parse.

#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>

namespace testing_support {

inline Json::Value parseJson(const std::string& text, bool* ok = nullptr) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const bool parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    if (ok) *ok = parsed;
    return parsed ? value : Json::Value();
}

}  // namespace testing_support
