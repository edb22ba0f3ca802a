#include "host/ServerUrl.h"

#include <cctype>

#include "host/Numbers.h"
#include "platform/PlatformLinks.h"

namespace host {

namespace {

bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool ipv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// Checks "host[:port]" with host a name, an IPv4 address or "[IPv6]".
bool validAuthority(const std::string& authority, std::string& why) {
    if (authority.empty()) {
        why = "it names no host";
        return false;
    }
    if (authority.find('@') != std::string::npos) {
        why = "it must not carry a user name or password";
        return false;
    }
    std::string hostPart = authority;
    std::string port;
    if (authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) {
            why = "its IPv6 address is not closed by \"]\"";
            return false;
        }
        for (std::size_t i = 1; i < close; ++i) {
            if (!ipv6Character(authority[i])) {
                why = "its IPv6 address holds \"" + std::string(1, authority[i]) + "\"";
                return false;
            }
        }
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') {
                why = "only a port may follow its IPv6 address";
                return false;
            }
            port = rest.substr(1);
            if (port.empty()) {
                why = "its port is empty";
                return false;
            }
        }
        hostPart.clear();
    } else {
        std::size_t colon = authority.find(':');
        if (colon != std::string::npos) {
            hostPart = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) {
                why = "its port is empty";
                return false;
            }
        }
        if (hostPart.empty()) {
            why = "it names no host";
            return false;
        }
        for (char c : hostPart) {
            if (!hostCharacter(c)) {
                why = "its host name holds \"" + std::string(1, c) + "\"";
                return false;
            }
        }
    }
    if (!port.empty()) {
        std::int64_t number = 0;
        bool digits = true;
        for (char c : port) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (!digits || !parseInteger(port, number) || number < 1 || number > 65535) {
            why = "its port must be a number from 1 to 65535";
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> gameServerBaseUrl(const std::string& text, std::string& error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        error = "--server needs an http or https URL of the game server: " + why + ", got \"" + text + "\"";
        return std::nullopt;
    };
    if (!isWebLink(text.c_str())) return refuse("the scheme must be http:// or https://");
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return refuse("it holds a blank or control character");
    }
    if (text.find_first_of("?#") != std::string::npos) return refuse("a base URL takes no query or fragment");

    const std::size_t start = text.find("://") + 3;
    const std::size_t slash = text.find('/', start);
    const std::string authority =
        text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string why;
    if (!validAuthority(authority, why)) return refuse(why);

    std::string url = text;
    if (url.back() != '/') url += '/';
    return url;
}

}  // namespace host
