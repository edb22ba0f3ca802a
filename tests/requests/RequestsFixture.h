#pragma once
// What the request tests share: a reply target, a recording wire that keeps every request the
// transport performed (and answers "{}"), and a fixture that points the network manager at a
// test base URL and restores it afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "manager/NetworkManager.h"
#include "manager/RequestDataSource.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"

// A reply target keeping the bodies it was handed.
class ReplyCollector : public engine::Ref {
 public:
    void onReply(CCHttpData* data) {
        bodies.emplace_back(data->bytes(), static_cast<std::size_t>(data->size()));
    }
    std::vector<std::string> bodies;
};
inline const SEL_HttpReply kCollect = httpreply_selector(ReplyCollector::onReply);

// One request as the wire saw it.
struct WireRecord {
    std::string url;
    std::string body;
    int connectTimeout = 0;
    int lowSpeedTime = 0;
};

// Every request any recording wire performed since the last clear (worker thread writes, the test
// thread reads).
class WireRecords {
 public:
    static void add(WireRecord record);
    static std::vector<WireRecord> all();
    static void clear();
};

// Runs frames until the transport has handed over every accepted request. False on a time-out.
bool runFramesUntilIdle();

// Loads the process's string table from these entries ({name, value}, values as plain text).
void loadStringTable(const std::vector<std::pair<std::string, std::string>>& entries);

class RecordedRequestTest : public ::testing::Test {
 protected:
    static constexpr const char* kBase = "https://game.test/zq/";

    void SetUp() override;
    void TearDown() override;

    NetworkManager& net() { return *NetworkManager::getNetworkManager(); }
    // Runs build, waits until the transport has performed what it queued and returns the requests
    // the wire saw (none when build queued nothing).
    template <class Build>
    std::vector<WireRecord> record(Build build) {
        WireRecords::clear();
        build();
        EXPECT_TRUE(runFramesUntilIdle());
        return WireRecords::all();
    }

    engine::RefPtr<ReplyCollector> target;
    std::shared_ptr<FixedRequestDataSource> source;
};
