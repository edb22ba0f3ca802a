#pragma once
// A raw TCP peer on 127.0.0.1 for the transport's misbehaving-server cases: for each connection it
// reads one HTTP request, then plays its script (bytes to send, each followed by an optional
// pause) and closes the connection. Pauses end early when the peer is destroyed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedPeer {
 public:
    struct Step {
        std::string bytes;
        std::chrono::milliseconds pauseAfter{0};
    };

    explicit ScriptedPeer(std::vector<Step> script);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    std::string url(const std::string& path = "/") const;
    // The bytes of the last request read (head and body).
    std::string lastRequest() const;

 private:
    void run();
    void serve(int fd);
    bool pause(std::chrono::milliseconds duration);

    std::vector<Step> script_;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::string lastRequest_;
};
