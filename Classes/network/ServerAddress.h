#pragma once
// The one check for addresses that come from outside. Server-given addresses (the connect reply's
// game-server URL, the download URL, picture URLs) are used only when they are https, or plain
// http to a loopback host while the build setting "allow_loopback_http" is on; otherwise the
// caller keeps the address it had. Links handed to the platform (web pages, store pages) must be
// http or https. Both refuse an address with credentials ("user@host"), an empty host, a bad port
// or control characters, so a reply cannot smuggle another target past the check.

#include <string>
#include <string_view>

namespace ServerAddress {

struct Parts {
    std::string scheme;  // lower case
    std::string host;    // lower case, brackets of an IPv6 literal kept
    int port = 0;        // 0 when absent
};

// Splits an absolute http(s) URL; false for anything else or any of the refusals above.
[[nodiscard]] bool parse(std::string_view url, Parts* out);

// True for 127.0.0.0/8, "localhost" and "[::1]".
bool isLoopbackHost(std::string_view host);

// A server-given address the game may use.
bool isUsableServerAddress(std::string_view url);

// A link the platform may open.
bool isWebLink(std::string_view url);

}  // namespace ServerAddress
