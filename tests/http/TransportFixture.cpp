/*
 * Keeps one game server and one download server running for a whole suite, while the log, the
 * faults and the frame counter start afresh for each test. Tests drive the transport by frames:
 * finished replies wait until a frame's main loop hands them over, and the counter lets a target
 * note which frame that was.
 */
#include "http/TransportFixture.h"

#include <json/value.h>

#include <cstdlib>
#include <fstream>

#include "engine/Trace.h"

int ReplyTarget::alive = 0;
int ReplyTarget::currentFrame = 0;

std::unique_ptr<devserver::GameServer> TransportTest::game;
std::unique_ptr<devserver::DownloadServer> TransportTest::downloads;
std::unique_ptr<testing_support::TempFolder> TransportTest::folderHolder;
std::string TransportTest::folder;
std::string TransportTest::bigFile;

void TransportTest::SetUpTestSuite() {
    folderHolder = std::make_unique<testing_support::TempFolder>("zq-http-test");
    folder = folderHolder->path().string();
    ASSERT_FALSE(folder.empty());
    bigFile.resize(2 * 1024 * 1024);
    // 7 and 251 share no factor, so the pattern takes each value from 0 to 250 once and then
    // repeats every 251 bytes. NUL bytes fall at 0, 251, 502 and so on, which would cut a body
    // handled as a C string.
    for (std::size_t i = 0; i < bigFile.size(); ++i) bigFile[i] = static_cast<char>((i * 7) % 251);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // download server starts.
    std::ofstream(folder + "/big.bin", std::ios::binary) << bigFile;

    game = std::make_unique<devserver::GameServer>();
    // "echo" answers what arrived, so a test can check method, body and length on the wire.
    game->script("test.php").on("echo", [](const devserver::GameRequest& r) {
        Json::Value v = devserver::GameServer::success();
        v["method"] = r.method;
        v["body"] = r.body;
        v["contentLength"] = r.header("Content-Length");
        v["n"] = r.text("n");
        return v;
    });
    game->script("test.php").on("slow", [](const devserver::GameRequest&) {
        return devserver::GameServer::success();
    });
    ASSERT_TRUE(game->start());
    devserver::DownloadServerConfig config;
    config.root = folder;
    downloads = std::make_unique<devserver::DownloadServer>(config);
    ASSERT_TRUE(downloads->start());
}

void TransportTest::TearDownTestSuite() {
    game.reset();
    // The download server goes before the folder it serves from.
    downloads.reset();
    folderHolder.reset();
}

void TransportTest::SetUp() {
    game->faults().clearAll();
    game->log().clear();
    ReplyTarget::currentFrame = 0;
}

void TransportTest::TearDown() {
    // The order matters for the count at the end: the transport is purged first, then the pool is
    // drained, and then the live targets are counted.
    CCAsyncHttp::purgeSharedAsyncHttp();
    engine::AutoreleasePool::current().drain();
    CCAsyncHttp::setOriginalGameServerURL("");
    CCAsyncHttp::setCertificateStore("");
    CCAsyncHttp::setWireFactory(nullptr);
    EXPECT_EQ(ReplyTarget::alive, 0) << "a reply target was leaked";
}

void TransportTest::frame() {
    // Raised before the main loop, so a reply handed over in a test's first frame records 1, not
    // 0.
    ++ReplyTarget::currentFrame;
    engine::Director::instance().mainLoop(1.0f / 60);
}

bool TransportTest::waitForReplies(int count, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Runs no frames, so finished replies pile up instead of being handed over.
    while (http()->waitingReplies() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool TransportTest::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool TransportTest::runUntilIdle(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (http()->size() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps when there is nothing to hand over, to give the worker real time; with a reply
        // waiting, the frame runs at once.
        if (http()->waitingReplies() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    return true;
}
