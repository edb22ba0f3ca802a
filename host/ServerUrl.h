#pragma once
// The game server named on the command line (--server URL). The game appends its script names
// to this base URL and the trace shows every request to it, so only a plain http(s) address of
// a server is taken: a scheme, a host and optional port, and a path that ends in "/".

#include <optional>
#include <string>

namespace host {

// The base URL for text, or nullopt with a one-line reason in error. Accepted: "http://" or
// "https://" (scheme in any case), a host name, IPv4 address or bracketed IPv6 address, an
// optional port 1..65535 and an optional path; a "/" is added when the path does not end in one.
// Refused: other schemes, an empty host, a user name or password ("@"), a query or fragment,
// blanks and control characters. Pure; any thread.
std::optional<std::string> gameServerBaseUrl(const std::string& text, std::string& error);

}  // namespace host
