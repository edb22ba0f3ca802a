#pragma once
// Numbers in data files and data texts are decimal. This reads the decimal number a text starts
// with the way strtod reads a decimal text (leading blanks, an optional sign, digits, a fraction
// and an exponent; the longest such prefix), but never as hexadecimal ("0x7fffffff" reads as 0,
// its leading "0"), never as an infinity or NaN, and with "." as the decimal point whatever the
// process locale. Pure: any thread.

#include <cstdint>
#include <optional>
#include <string_view>

struct DecimalNumber {
    // The leading decimal number of text; 0 when there is none, or when it is out of the range
    // of a double.
    static double leading(std::string_view text);
    // The whole text as one decimal integer: an optional "-" and digits only (no blanks, no "+",
    // nothing after), within 64 bits; none for anything else, the empty text included. What a
    // typed amount or a number held as text must be before it is used or sent.
    static std::optional<std::int64_t> whole(std::string_view text);
};
