// Format texts come from data files and downloads: whatever they hold, the checked formatter must
// never read or write outside its values, and what it formats stays within the width limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SafeFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view format(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = "value";
    const FormatArg lists[][3] = {
        {FormatArg(42), FormatArg(text), FormatArg(2.5)},
        {FormatArg(text), FormatArg(-7LL), FormatArg(text)},
        {FormatArg(1.0e300), FormatArg(0u), FormatArg(static_cast<char>('x'))},
    };
    const FormatArg* args = lists[data[0] % 3];
    std::size_t count = (data[0] / 3) % 4;
    if (auto out = SafeFormat::tryFormat(format, args, count)) {
        // Each conversion yields at most its width or precision plus the widest plain value.
        std::size_t bound = format.size() + count * (2 * SafeFormat::kMaxWidth + 400);
        if (out->size() > bound) __builtin_trap();
        if (!SafeFormat::matches(format, args, count)) __builtin_trap();
    }
    return 0;
}
