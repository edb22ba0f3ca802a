#pragma once
// The game server named on the command line (--server URL). The game appends its script names
// to this base URL, so it must be a plain http(s) address of a server with a path that ends in
// "/".

#include <optional>
#include <string>

namespace host {

// The base URL for text, or nullopt with a one-line reason in error. The address must pass the
// game's own check for outside addresses (ServerAddress::parse: http or https, a host, an
// optional port 1..65535, no user name or password, no blanks or control characters) and carry
// no query or fragment; a "/" is added when the path does not end in one. Pure; any thread.
std::optional<std::string> gameServerBaseUrl(const std::string& text, std::string& error);

// Whether a base URL is plain http to a loopback host: a development server, whose own answers
// name further loopback http addresses.
bool isLoopbackHttp(const std::string& url);

}  // namespace host
