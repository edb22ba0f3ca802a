#pragma once
// The request fields whose values must never leave the request itself: passwords, access tokens,
// the push device token, store purchase proofs, the dungeon-clear proof and the security key.
// The transport's debug text of the last request (which the debug report sends on) and the trace
// keep such a field's name and "=" but drop its value. Any thread.

#include <string>
#include <string_view>

class SecretFields {
 public:
    static bool isSecret(std::string_view fieldName);

    // For a form text ("a=1&b=2"), optionally behind a URL and "?" ("http://h/s.php?a=1&b=2"):
    // the same text with the value of every secret field removed, from after its "=" up to the
    // next "&" or the end. Field names are matched whole, at the start, after "?" or after "&".
    static std::string removeValues(std::string_view text);
};
