// Listed words and chat texts are data: masking must end, stay inside the text, and give the same
// result as masking each word on its own with a direct search.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/WordFilterReference.h"
#include "platform/CVkWordFilter.h"

namespace {

std::string lowered(std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return s;
}

}  // namespace

// Input: words separated by '\n', then a NUL, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    if (split == std::string_view::npos) return 0;
    std::string_view list = input.substr(0, split);
    std::string text(input.substr(split + 1, 256));
    CVkWordFilter filter;
    std::size_t start = 0;
    while (start <= list.size() && filter.size() < 64) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos) end = list.size();
        filter.add(list.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    filter.replace(text, out);
    if (out != testing_support::referenceWordMask(filter.lowerWords(), text)) __builtin_trap();
    bool expected = false;
    std::string low = lowered(text);
    for (const std::string& w : filter.lowerWords()) expected = expected || low.find(w) != std::string::npos;
    if (filter.check(text) != expected) __builtin_trap();
    return 0;
}
