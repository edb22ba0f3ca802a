/*
 * Judges a field name in two passes: a substring search over the lowercased name, then a
 * comparison of whole words for the short terms that would also turn up inside harmless names.
 */
#include "host/SecretField.h"

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace host {

namespace {

char lower(char c) {
    // std::tolower takes only unsigned char values or EOF, and a plain char above 0x7F may be
    // negative.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Splits "usSecurityKey" into "us", "security", "key"; "slPW" into "sl", "pw"; "x_key2" into
// "x", "key". A run of capitals is one word ("PWHash" gives "pw", "hash").
std::vector<std::string> words(std::string_view name) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        if (std::isupper(c) && !current.empty()) {
            // A non-empty current means that the previous character exists and was a letter.
            bool prevUpper = std::isupper(static_cast<unsigned char>(name[i - 1])) != 0;
            bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
            // In "PWHash" the H starts a word because a lowercase letter follows it, while the W,
            // between capitals, stays with the P.
            if (!prevUpper || nextLower) flush();
        }
        current.push_back(lower(static_cast<char>(c)));
    }
    flush();
    return out;
}

}  // namespace

bool isSecretFieldName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (char c : name) folded.push_back(lower(c));
    for (const char* part : {"passw", "token", "proof"})
        if (folded.find(part) != std::string::npos) return true;
    for (const std::string& w : words(name))
        if (w == "key" || w == "pw" || w == "pwd" || w == "pass") return true;
    return false;
}

}  // namespace host
