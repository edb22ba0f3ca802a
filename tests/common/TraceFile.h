#pragma once
// A trace file as the host writes it (one JSON object a line), read back for tests that run the
// game in-process: every line that parses, in order, and the events of one name.

#include <json/json.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<Json::Value> readTraceFile(const std::string& path) {
    std::vector<Json::Value> lines;
    std::ifstream in(path);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (std::string line; std::getline(in, line);) {
        Json::Value value;
        std::string errors;
        if (reader->parse(line.data(), line.data() + line.size(), &value, &errors)) lines.push_back(value);
    }
    return lines;
}

inline std::vector<Json::Value> traceEventsNamed(const std::vector<Json::Value>& lines, const std::string& name) {
    std::vector<Json::Value> out;
    for (const Json::Value& v : lines)
        if (v["ev"].asString() == name) out.push_back(v);
    return out;
}

}  // namespace testing_support
