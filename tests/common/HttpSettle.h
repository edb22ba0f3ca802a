#pragma once
// Runs frames until the game's HTTP transport has handed over every reply, then a few more.
//
// The worker performs transfers in real time while the game runs on frames of virtual time. A
// frame is stepped only when a finished reply waits for the pump, so the virtual time that passes
// while a request is in flight is the same however long the machine takes over the transfer: one
// frame per reply handed over, then `extra` frames. Waiting is bounded by 20 s of real time;
// a reply still outstanding after that fails the calling test.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "network/CCAsyncHttp.h"

namespace testing_support {

// stepFrames(n) runs n frames of the caller's scene.
inline void settleHttp(const std::function<void(int)>& stepFrames, int extra) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
    while (http->size() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (http->waitingReplies() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        stepFrames(1);
    }
    EXPECT_EQ(http->size(), 0) << "the transport handed over every reply";
    stepFrames(extra);
}

}  // namespace testing_support
