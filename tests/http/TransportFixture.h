#pragma once
// Frames, reply targets and a development game and download server for the transport's tests.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "devserver/DownloadServer.h"
#include "devserver/GameServer.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"

// What a reply method saw.
struct ReceivedReply {
    int result = 0;
    std::string body;
    bool nulTerminated = false;
    std::string url;
    int frame = 0;
};

// A reply target that records its replies and counts live instances.
class ReplyTarget : public engine::Ref {
 public:
    ReplyTarget() { ++alive; }
    ~ReplyTarget() override { --alive; }

    void onReply(CCHttpData* data) {
        ReceivedReply r;
        r.result = data->getResult();
        r.body.assign(data->bytes(), static_cast<std::size_t>(data->size()));
        r.nulTerminated = data->bytes()[data->size()] == '\0';
        r.url = data->url() ? data->url() : "";
        r.frame = currentFrame;
        replies.push_back(r);
        if (then) then(data);
    }

    std::vector<ReceivedReply> replies;
    std::function<void(CCHttpData*)> then;  // runs inside the reply method

    static int alive;
    static int currentFrame;
};

inline const SEL_HttpReply kOnReply = httpreply_selector(ReplyTarget::onReply);

class TransportTest : public ::testing::Test {
 protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    CCAsyncHttp* http() { return CCAsyncHttp::sharedAsyncHttp(); }
    // One frame of 1/60 s: timers (the reply pump), then the end-of-frame release.
    void frame();
    // The waits below guard against a hang only, so their bound is generous: a sanitized build on
    // a loaded machine moves a large body far slower than a release build on an idle one.
    static constexpr std::chrono::seconds kHangGuard{60};
    // Waits (real time) until the worker has finished `count` replies that wait for the pump.
    bool waitForReplies(int count, std::chrono::milliseconds timeout = kHangGuard);
    // Runs frames until every accepted request has been handed over.
    bool runUntilIdle(std::chrono::milliseconds timeout = kHangGuard);
    // Waits (real time, polling every millisecond) until condition holds; false when it still
    // does not after timeout.
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout = kHangGuard);
    std::string gameUrl(const std::string& script = "test.php") { return game->baseUrl() + script; }
    std::string downloadUrl(const std::string& path) { return downloads->baseUrl() + path; }

    static std::unique_ptr<devserver::GameServer> game;
    static std::unique_ptr<devserver::DownloadServer> downloads;
    static std::unique_ptr<testing_support::TempFolder> folderHolder;
    static std::string folder;   // the holder's path: what the download server serves
    static std::string bigFile;  // 2 MiB with NUL bytes, served as "big.bin"

    // Timers of the transport's instance on the director's scheduler.
    std::size_t pumpTimers() { return engine::Director::instance().scheduler().timerCount(http()); }
};
