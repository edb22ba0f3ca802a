// 1,000 sequential GETs of a small file from the in-process download server: through the
// transport (queue, worker, one reply handed over per frame, frames run back to back without
// pacing) and, side by side, through libcurl's easy interface directly with the same connection
// rules (a fresh connection per request). The transport's figure is given twice: the whole round
// trip including the frame that hands the reply over, and the time until the reply is ready for
// the pump (the frame wait excluded).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <stdlib.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "devserver/DownloadServer.h"
#include "engine/Director.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"

namespace {

// Times the same 100-byte download in three ways against one local server, each request starting
// only after the one before has finished. The two transport benchmarks queue a request and run
// director frames to have the reply delivered to a Counter; the third drives a libcurl handle on
// the calling thread. Failures are counted during the loops and reported after them, so checking
// adds little to the timing.
constexpr int kRequests = 1000;

class Fixture {
 public:
    static Fixture& get() {
        static Fixture f;
        return f;
    }
    // The name is appended directly, so the base address has to end with a slash.
    std::string url() const { return server->baseUrl() + "small.txt"; }

    // The server goes first, so it is no longer serving the folder when the file is deleted. The
    // file goes before the folder because std::remove only deletes an empty directory.
    ~Fixture() {
        server.reset();
        std::remove((folder + "/small.txt").c_str());
        std::remove(folder.c_str());
    }

 private:
    Fixture() {
        // mkdtemp writes the generated name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/zq-bench-http-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "";
        // The stream closes at the end of the statement, before the server starts. The length of
        // 100 is what both success checks compare against.
        std::ofstream(folder + "/small.txt") << std::string(100, 's');
        devserver::DownloadServerConfig config;
        config.root = folder;
        server = std::make_unique<devserver::DownloadServer>(config);
        server->start();
    }
    std::string folder;
    std::unique_ptr<devserver::DownloadServer> server;
};

class Counter : public engine::Ref {
 public:
    // Failed replies are counted too, otherwise the round-trip loop would wait forever after an
    // error.
    void onReply(CCHttpData* data) {
        ++replies;
        if (data->getResult() != 0 || data->size() != 100) ++failures;
    }
    int replies = 0;
    int failures = 0;
};

void frame() {
    engine::Director::instance().mainLoop(0);
}

void BM_TransportRoundTrip(benchmark::State& state) {
    const std::string url = Fixture::get().url();
    CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
    auto* counter = new Counter;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            // Taken before the request is queued, so the reply cannot be counted before the wait
            // begins.
            int before = counter->replies;
            http->reqHttpAsync(url, "", counter, httpreply_selector(Counter::onReply), 10, 15);
            while (counter->replies == before) frame();
        }
    }
    if (counter->failures) state.SkipWithError("a request failed");
    state.counters["requests"] = benchmark::Counter(kRequests * state.iterations());
    // Inverted rate, so seconds per request: 3,000 requests in 1.5 s show as 500 us.
    state.counters["per_request"] = benchmark::Counter(
        kRequests * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    counter->release();
}

void BM_TransportExcludingFrameWait(benchmark::State& state) {
    const std::string url = Fixture::get().url();
    CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
    auto* counter = new Counter;
    for (auto _ : state) {
        std::chrono::duration<double> ready{0};
        for (int i = 0; i < kRequests; ++i) {
            auto start = std::chrono::steady_clock::now();
            http->reqHttpAsync(url, "", counter, httpreply_selector(Counter::onReply), 10, 15);
            // Spins without running frames or sleeping, so the clock stops as soon as a reply is
            // waiting.
            while (http->waitingReplies() == 0) {
            }
            ready += std::chrono::steady_clock::now() - start;
            // Outside the timed stretch, but needed: it takes the reply off the queue. A reply
            // left there would end the next wait at once.
            frame();
        }
        // Total of the 1,000 waits in seconds. It counts only because the registration below uses
        // UseManualTime.
        state.SetIterationTime(ready.count());
    }
    if (counter->failures) state.SkipWithError("a request failed");
    state.counters["per_request"] = benchmark::Counter(
        kRequests * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    counter->release();
}

// libcurl may deliver one body in several pieces, so the sizes are added up. Returning anything
// but the full size would make it abort the transfer.
std::size_t discard(char*, std::size_t size, std::size_t count, void* total) {
    *static_cast<std::size_t*>(total) += size * count;
    return size * count;
}

void BM_CurlEasyDirect(benchmark::State& state) {
    const std::string url = Fixture::get().url();
    CCAsyncHttp::sharedAsyncHttp();  // libcurl's process-wide initialisation
    CURL* curl = curl_easy_init();
    int failures = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            std::size_t received = 0;
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
            // This option refuses an existing connection and the next closes the new one after
            // use, so every request pays for connecting.
            curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
            curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            // An HTTP error page also returns CURLE_OK here, so the length is checked as well.
            if (curl_easy_perform(curl) != CURLE_OK || received != 100) ++failures;
        }
    }
    curl_easy_cleanup(curl);
    if (failures) state.SkipWithError("a request failed");
    state.counters["per_request"] = benchmark::Counter(
        kRequests * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Real time is used because the work happens partly on other threads, which this thread's CPU time
// would miss.
BENCHMARK(BM_TransportRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TransportExcludingFrameWait)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_CurlEasyDirect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
