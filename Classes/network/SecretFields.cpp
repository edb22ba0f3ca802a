/*
 * Copies a text without its secret values: removeValues cuts out each field name and isSecret
 * looks it up in a fixed list, whole and case-sensitive.
 */
#include "network/SecretFields.h"

#include <algorithm>
#include <array>

bool SecretFields::isSecret(std::string_view fieldName) {
    static constexpr std::array<std::string_view, 12> names = {
        "wstrPlayerPW",  // passwords
        "wstrGuestPlayerPW", "wstrHJPWD",
        "wstrAccessToken",  // sign-in token
        "strDeviceToken",   // the push service's address of this device
        "strReceipt",       // store purchase proofs
        "responseData",      "signature", "signdata", "txid",
        "wstrSoulKey",    // dungeon-clear proof
        "ssSecurityKey",  // session key of the login answer
    };
    return std::find(names.begin(), names.end(), fieldName) != names.end();
}

std::string SecretFields::removeValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    bool atFieldStart = true;
    while (i < text.size()) {
        if (atFieldStart) {
            std::size_t end = text.find_first_of("=&?", i);
            if (end != std::string_view::npos && text[end] == '=' && isSecret(text.substr(i, end - i))) {
                out.append(text.substr(i, end + 1 - i));
                std::size_t next = text.find('&', end + 1);
                // Stops on the "&", not past it, so the loop copies it and looks for a name again:
                // "txid=5&a=1" gives "txid=&a=1".
                i = next == std::string_view::npos ? text.size() : next;
                atFieldStart = false;
                continue;
            }
        }
        char c = text[i++];
        out.push_back(c);
        atFieldStart = c == '&' || c == '?';
    }
    return out;
}
