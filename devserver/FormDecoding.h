#pragma once
// Reads the game's form bodies the way its server does. The game percent-encodes every byte of a
// value outside the unreserved set and, before that, writes "&" as "[[and]]" and "+" as "[[plus]]"
// in the texts where those characters must survive. A server therefore percent-decodes first
// ("+" is a space, as in every form decoder) and then turns the two escapes back. A sequence that
// is not a valid percent escape stays as it is.

#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct FormField {
    std::string name;
    std::string value;
};
using FormFields = std::vector<FormField>;

class FormDecoding {
 public:
    // Fields in body order; duplicates are kept. Empty pieces ("a=1&&b=2") are skipped; a piece
    // without "=" is a field with an empty value.
    static FormFields decode(std::string_view body);
    // Percent-decoding alone, "+" read as a space.
    static std::string percentDecode(std::string_view text);
    // "[[and]]" to "&" and "[[plus]]" to "+".
    static std::string unescapeGameText(std::string_view text);
};

}  // namespace devserver
