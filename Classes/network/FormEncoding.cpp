/*
 * Turns a text into a form-body value in up to two passes. encodeText picks the single replacement
 * that the Escape names, then hands the result to percentEncode, so the brackets of the marker are
 * encoded as well: with Escape::Ampersand "a&b" becomes "a[[and]]b" and then "a%5B%5Band%5D%5Db".
 */
#include "network/FormEncoding.h"

namespace {

// Explicit ranges keep the answer independent of the C locale, which isalnum would follow.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string replaceChar(std::string_view text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from)
            out.append(to);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace

std::string FormEncoding::percentEncode(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Through unsigned char a byte from 0x80 up stays positive, so c >> 4 is an index from 0
        // to 15.
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormEncoding::escapeAmpersands(std::string_view text) {
    return replaceChar(text, '&', "[[and]]");
}

std::string FormEncoding::escapePluses(std::string_view text) {
    return replaceChar(text, '+', "[[plus]]");
}

std::string FormEncoding::encodeText(std::string_view text, Escape escape) {
    switch (escape) {
        case Escape::Ampersand:
            return percentEncode(escapeAmpersands(text));
        case Escape::Plus:
            return percentEncode(escapePluses(text));
        case Escape::None:
            break;
    }
    return percentEncode(text);
}
