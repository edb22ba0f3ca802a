#pragma once
// One HTTP (or HTTPS) listener bound to 127.0.0.1 only, on a given port or an ephemeral one,
// served by cpp-httplib's worker threads. The owner installs routes on http() before start();
// stop() (also run by the destructor) ends the listener, wakes every handler waiting in
// sleepUnlessStopped() and joins the listening thread, so nothing runs after it returns.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace devserver {

struct TlsFiles {
    std::string certificate;  // PEM certificate chain
    std::string privateKey;   // PEM private key
};

class LoopbackServer {
 public:
    // A TLS listener when tls is given; valid() tells whether its files could be loaded.
    explicit LoopbackServer(const std::optional<TlsFiles>& tls = std::nullopt,
                            std::size_t maxBodyBytes = 1 << 20);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool valid() const;
    httplib::Server& http() { return *server_; }

    // Binds 127.0.0.1:port (0 = any free port) and starts serving. False when the port cannot be
    // bound, the TLS files were unusable, or it is already running.
    bool start(int port = 0);
    void stop();
    bool running() const { return running_.load(); }

    int port() const { return port_.load(); }
    bool tls() const { return tls_; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT" (no trailing slash).
    std::string origin() const;

    // Sleeps for the duration or until stop(); false when stopped early. Any thread.
    bool sleepUnlessStopped(std::chrono::milliseconds duration);

 private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<int> port_{0};
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
};

}  // namespace devserver
