#pragma once
// The one rule for which trace fields hold secrets: a field whose name contains a word like
// password, pw, token, key or proof is written as "***", whatever its value.

#include <string_view>

namespace host {

// The text written in place of a secret value.
inline constexpr std::string_view kMaskedValue = "***";

// True for field names such as "password", "szPassword", "slPW", "accessToken", "usSecurityKey",
// "purchase_proof". "passw" (password, passwd), "token" and "proof" count anywhere in the name;
// "key", "pw", "pwd" and "pass" only as a word of their own (split at case changes, digits and
// punctuation), so that names such as "monkey", "upward" or "passed" stay readable. Case does not
// matter.
bool isSecretFieldName(std::string_view name);

}  // namespace host
