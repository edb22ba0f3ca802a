/*
 * Both parsers rest on std::from_chars, which ignores the locale, skips no white space and takes
 * no leading "+", so that sign is stepped over first.
 */
#include "host/Numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace host {

bool parseInteger(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // "12x" is refused but has already put 12 into out, so callers must go by the result.
    return ec == std::errc() && ptr == end;
}

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan".
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace host
