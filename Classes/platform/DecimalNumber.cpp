/*
 * Both readers rest on std::from_chars, which ignores the locale, and turn its failures into plain
 * answers: 0 from the lenient reader, which takes a prefix, and none from the strict one, which
 * demands the whole text.
 */
#include "platform/DecimalNumber.h"

#include <charconv>
#include <cmath>

double DecimalNumber::leading(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r'))) ++start;
    text.remove_prefix(start);
    // from_chars takes "-" but not "+"; a second sign stays invalid.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return 0.0;
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // "1e999" overflows and "inf" parses as an infinity; both end as 0.
    if (error != std::errc() || end == text.data() || !std::isfinite(value)) return 0.0;
    return value;
}

std::optional<std::int64_t> DecimalNumber::whole(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
