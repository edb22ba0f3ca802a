#pragma once
// Conversion between UTF-8 (every text of the game) and UTF-16 (Java strings). Java's own
// "modified UTF-8" differs from UTF-8 for NUL and for characters outside the basic plane, so texts
// cross the Java boundary as UTF-16 and are converted here.
//
// Both directions never fail: a byte sequence that is not UTF-8 (a stray continuation byte, a
// truncated or overlong sequence, an encoded surrogate, a value above U+10FFFF) and an unpaired
// surrogate each become U+FFFD, and conversion goes on with the next unit. Embedded NULs are kept.
// Thread: any.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace engine
