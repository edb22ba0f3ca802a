#include "devserver/LoopbackServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include "devserver/FreePort.h"

namespace devserver {

LoopbackServer::LoopbackServer(const std::optional<TlsFiles>& tls, std::size_t maxBodyBytes) {
    if (tls) {
        server_ = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->privateKey.c_str());
        tls_ = true;
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->set_payload_max_length(maxBodyBytes);
    server_->set_keep_alive_max_count(100);
    // httplib's default also sets SO_REUSEPORT, which would let a second server bind a port that
    // is in use and quietly take half of its connections.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("<html><head><title>500 Internal Server Error</title></head></html>\n", "text/html");
    });
}

LoopbackServer::~LoopbackServer() {
    stop();
}

bool LoopbackServer::valid() const {
    return server_->is_valid();
}

bool LoopbackServer::start(int port) {
    if (running_ || !valid() || thread_.joinable()) return false;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = false;
    }
    int bound = -1;
    if (port == 0) {
        bound = bindFiveDigitPort([this](int candidate) { return server_->bind_to_port("127.0.0.1", candidate); });
    } else if (port > 0 && port < 65536 && server_->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound <= 0) return false;
    port_ = bound;
    running_ = true;
    // Connections that arrive before the accept loop runs wait in the listen backlog.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // httplib's stop() does nothing until the accept loop has marked itself running, so a stop
    // right after start would never end it: wait for that mark.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LoopbackServer::stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
    running_ = false;
}

std::string LoopbackServer::origin() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_.load());
}

bool LoopbackServer::sleepUnlessStopped(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(stopMutex_);
    return !stopSignal_.wait_for(lock, duration, [this] { return stopping_; });
}

}  // namespace devserver
