/*
 * Splits a raw form body into fields and undoes both layers of encoding. decode cuts the body at
 * "&" and "=" while it is still encoded, so an encoded separator inside a value cannot split it.
 * Only then does it percent-decode the name and value, and turn the game's own escapes back in the
 * value.
 */
#include "devserver/FormDecoding.h"

namespace devserver {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // start moves past each match in the original text, so inserted text is not scanned again.
    // from must not be empty, or the loop would never advance.
    for (std::size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
        out.append(text, start, at - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    text.swap(out);
}

}  // namespace

std::string FormDecoding::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a literal "+" that is not read as a space, since i
            // skips both digits.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string FormDecoding::unescapeGameText(std::string_view text) {
    std::string out(text);
    // One left-to-right pass per escape: the decoded characters cannot form a new escape.
    replaceAll(out, "[[and]]", "&");
    replaceAll(out, "[[plus]]", "+");
    return out;
}

FormFields FormDecoding::decode(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view piece = body.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t eq = piece.find('=');
            std::string_view name = piece.substr(0, eq);
            // Only the first "=" separates: "a=b=c" is the field "a" with the value "b=c".
            std::string_view value = eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
            fields.push_back({percentDecode(name), unescapeGameText(percentDecode(value))});
        }
        start = end + 1;
    }
    return fields;
}

}  // namespace devserver
