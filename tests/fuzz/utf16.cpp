// Any bytes convert to UTF-16 and back without failing, and what comes back is stable UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string once = engine::utf16ToUtf8(engine::utf8ToUtf16(bytes));
    if (engine::utf16ToUtf8(engine::utf8ToUtf16(once)) != once) std::abort();

    // The same bytes read as UTF-16 units (unpaired surrogates included).
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string utf8 = engine::utf16ToUtf8(units);
    if (engine::utf16ToUtf8(engine::utf8ToUtf16(utf8)) != utf8) std::abort();
    return 0;
}
