#pragma once

#include <functional>

namespace devserver {

// Binds a server that was given no port to a free loopback port of five digits. Every address a
// development server advertises (the login's download and chat addresses, the patch list's base)
// is then as long on every machine, so the size of a reply that names one, which the trace shows,
// never depends on the machine's range of ephemeral ports.
//
// bindPort(p) tries to bind port p and says whether the server now holds it. Returns the port
// bound, or 0 when no attempt succeeded.
int bindFiveDigitPort(const std::function<bool(int port)>& bindPort);

}  // namespace devserver
