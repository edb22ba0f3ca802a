/*
 * Accepts a server address only if ServerAddress::parse does and it can take a script name at its
 * end, then makes sure it ends in a slash.
 */
#include "host/ServerUrl.h"

#include "network/ServerAddress.h"

namespace host {

std::optional<std::string> gameServerBaseUrl(const std::string& text, std::string& error) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        error = "--server needs an http or https URL of the game server: " + why + ", got \"" + text + "\"";
        return std::nullopt;
    };
    if (!ServerAddress::parse(text, nullptr))
        return refuse(
            "give http:// or https://, a host and an optional port 1 to 65535, without a user name, password "
            "or blanks");
    // A name appended after "?" or "#" would land in the query or fragment and leave the path
    // unchanged.
    if (text.find_first_of("?#") != std::string::npos) return refuse("a base URL takes no query or fragment");
    std::string url = text;
    if (url.back() != '/') url += '/';
    return url;
}

bool isLoopbackHttp(const std::string& url) {
    ServerAddress::Parts parts;
    return ServerAddress::parse(url, &parts) && parts.scheme == "http" &&
           ServerAddress::isLoopbackHost(parts.host);
}

}  // namespace host
