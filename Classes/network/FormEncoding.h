#pragma once
// How the game writes a text value into a form body. First the game's own escapes, where a
// command asks for them: "&" becomes "[[and]]" in the texts a player types and "+" becomes
// "[[plus]]" in store purchase proofs (the server turns them back). Then every byte outside the
// unreserved characters (A-Z a-z 0-9 - . _ ~) is percent-encoded, so a value can never end its
// field or add another one, and binary values pass whole (a NUL byte is "%00"). Numbers are
// written in decimal and need no encoding. Any thread.

#include <string>
#include <string_view>

class FormEncoding {
 public:
    enum class Escape {
        None,
        Ampersand,  // "&" → "[[and]]"
        Plus,       // "+" → "[[plus]]"
    };

    // The value as it goes into the body: escaped as asked, then percent-encoded.
    static std::string encodeText(std::string_view text, Escape escape = Escape::None);

    // Every byte outside the unreserved characters as "%XX" (upper-case hex digits).
    static std::string percentEncode(std::string_view bytes);
    static std::string escapeAmpersands(std::string_view text);
    static std::string escapePluses(std::string_view text);
};
