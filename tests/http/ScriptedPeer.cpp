/*
 * Listens on a loopback port and answers every complete HTTP request with the same fixed script,
 * on a thread of its own. run() accepts one connection at a time and gives it to serve(), which
 * reads the request, publishes it and plays the steps. The mutex guards the stop flag and the last
 * request, and the destructor uses the flag to end waits early.
 */
#include "http/ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

ScriptedPeer::ScriptedPeer(std::vector<Step> script) : script_(std::move(script)) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // If any step fails, the port stays unset and no thread starts, which listening() reports as
    // false.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return;
    }
    // Stored before the thread starts, because run() reads the socket without a lock.
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
}

ScriptedPeer::~ScriptedPeer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    // The thread is joined before the socket is closed, so run() never polls a closed descriptor.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string ScriptedPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string ScriptedPeer::lastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}

bool ScriptedPeer::pause(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True means the full time has passed, false that the peer is being destroyed. A duration of 0
    // merely checks the flag.
    return !stopSignal_.wait_for(lock, duration, [this] { return stopping_; });
}

void ScriptedPeer::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The wait is limited to 20 ms so that the stop flag is looked at regularly even when
        // nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        serve(fd);
        ::close(fd);
    }
}

void ScriptedPeer::serve(int fd) {
    std::string request;
    std::size_t needed = std::string::npos;
    char buffer[4096];
    while (needed == std::string::npos || request.size() < needed) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) {
            if (!pause(std::chrono::milliseconds(0))) return;
            continue;
        }
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
        std::size_t headEnd = request.find("\r\n\r\n");
        if (needed == std::string::npos && headEnd != std::string::npos) {
            std::size_t length = 0;
            std::size_t at = request.find("Content-Length:");
            if (at != std::string::npos && at < headEnd)
                length = std::strtoul(request.c_str() + at + 15, nullptr, 10);
            // The request is complete after the head, its 4-byte blank line and the announced
            // body: with the head ending at 120 and a 5-byte body, 129 bytes. Without a length the
            // body counts as empty.
            needed = headEnd + 4 + length;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lastRequest_ = request;
    }
    for (const Step& step : script_) {
        // MSG_NOSIGNAL turns a connection closed by the client into a failed send; otherwise
        // SIGPIPE could end the whole test program.
        if (!step.bytes.empty() && ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) < 0) return;
        if (step.pauseAfter.count() > 0 && !pause(step.pauseAfter)) return;
    }
}
