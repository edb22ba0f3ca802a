#pragma once
// Whole-text number parsing for the command line and the script: the entire text must be the
// number (an optional leading "+" is allowed), and nothing throws.

#include <cstdint>
#include <string>

namespace host {

bool parseInteger(const std::string& text, std::int64_t& out);
// A finite decimal number in fixed notation.
bool parseNumber(const std::string& text, double& out);

}  // namespace host
