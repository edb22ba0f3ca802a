/*
 * Polls the transport about once a millisecond until no accepted request still lacks its reply, or
 * until the guard has passed.
 */
#include "host/Lockstep.h"

#include <thread>

#include "network/CCAsyncHttp.h"

namespace host {

void waitForHttpReplies() {
    CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
    const auto deadline = std::chrono::steady_clock::now() + kLockstepHangGuard;
    while (http->size() > http->waitingReplies() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace host
