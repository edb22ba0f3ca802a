#pragma once
// The chat word filter's masking rule written the direct way, for the tests and the fuzz target to
// compare the filter against: each word on its own, from the last added to the first, searched
// again from the start after every mask; words made only of "*" are left out (with them this loop
// would never end); runs of four or more "*" then shrink to three. Slow on purpose. Header-only,
// no test framework, so a fuzz target can use it too.

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

inline std::string referenceWordMask(const std::vector<std::string>& lowerWords, const std::string& text) {
    std::string out = text;
    std::string low = text;
    for (char& c : low) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    std::string scan = low;
    for (auto w = lowerWords.rbegin(); w != lowerWords.rend(); ++w) {
        if (w->find_first_not_of('*') == std::string::npos) continue;
        std::size_t d;
        while ((d = scan.find(*w)) != std::string::npos) {
            for (std::size_t k = d; k < d + w->size(); ++k) out[k] = scan[k] = '*';
        }
        scan = low;
    }
    std::size_t run;
    while ((run = out.find("****")) != std::string::npos) out.replace(run, 4, "***");
    return out;
}

}  // namespace testing_support
