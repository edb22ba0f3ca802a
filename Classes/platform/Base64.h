#pragma once
// Base64 with the standard alphabet ("A"-"Z", "a"-"z", "0"-"9", "+", "/"), "=" padding and no
// line breaks. The decoder is lenient in the ways stored texts need and strict where a text is
// plainly damaged:
//   - decoding stops at the first NUL or at the end of the view;
//   - a blank " " reads as "+" (a "+" that passed through form encoding comes back as a blank);
//   - any other character outside the alphabet is skipped;
//   - "=" ends the input; as the third or fourth character of a group it is padding, as the
//     first or second it makes the whole decoding fail;
//   - a group cut short at the end keeps its complete bytes (2 characters give 1 byte, 3 give 2).
// Pure functions with tables fixed at compile time: safe for concurrent use by multiple threads.

#include <optional>
#include <string>
#include <string_view>

// The Base64 text of bytes: 4 * ceil(size / 3) characters.
std::string __base64_encode(std::string_view bytes);

// The bytes of text by the rules above; nullopt when a "=" stands first or second in a group.
[[nodiscard]] std::optional<std::string> __base64_decode(std::string_view text);
