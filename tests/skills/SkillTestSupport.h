#pragma once
// Small helpers of the skill tests: XML elements from text, and readable printing of conditions.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <ostream>
#include <string>

#include "game/zq/data/SkillCondition.h"

namespace skills_test {

// A parsed document; the test fails when the text is not well-formed.
inline std::unique_ptr<pugi::xml_document> parseXml(const std::string& xml) {
    auto document = std::make_unique<pugi::xml_document>();
    EXPECT_TRUE(document->load_string(xml.c_str())) << xml;
    return document;
}

}  // namespace skills_test

inline std::ostream& operator<<(std::ostream& out, const _ST_TARGET& t) {
    out << "{type " << t.type << ", op " << t.operatorType << ", values (";
    for (std::size_t i = 0; i < t.values.size(); ++i) out << (i ? ", " : "") << t.values[i];
    return out << "), count " << t.count << ", matched " << t.matchedIndex << "}";
}
