#include "devserver/FreePort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

namespace {

constexpr int kLowest = 10000;
constexpr int kHighest = 65535;
constexpr int kAttempts = 100;

// The port the kernel would give a socket bound to port 0 now, or 0 when it gives none.
int kernelChoice() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

}  // namespace

int bindFiveDigitPort(const std::function<bool(int port)>& bindPort) {
    // Where the kernel's range reaches below five digits, the fallback walks the five-digit range
    // from a place that differs between processes, by a stride prime to the range's size, so that
    // servers started side by side do not all try the same ports.
    constexpr unsigned kSpan = kHighest - kLowest + 1;
    unsigned walk = static_cast<unsigned>(::getpid()) * 7919u;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int port = kernelChoice();
        if (port < kLowest || port > kHighest) {
            walk += 104729u;
            port = kLowest + static_cast<int>(walk % kSpan);
        }
        if (bindPort(port)) return port;
    }
    return 0;
}

}  // namespace devserver
