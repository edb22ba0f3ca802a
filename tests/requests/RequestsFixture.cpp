/*
 * Sends the network manager's requests through the real transport, with the wire at its end
 * replaced by one that records each request and answers "{}". SetUp installs that wire, the base
 * URL and a fixed data source; record() then clears the history, lets the test build its request,
 * runs frames until the transport is idle and reads the history back. The history is shared by the
 * whole process and guarded by one mutex, since the wire adds to it from the worker thread.
 * TearDown undoes the set-up, transport first.
 */
#include "requests/RequestsFixture.h"

#include <chrono>
#include <thread>

#include "common/TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/Director.h"
#include "manager/StringManager.h"
#include "network/HttpWire.h"
#include "platform/NativeEntries.h"
#include "platform/BuildSettings.h"

namespace {

std::mutex& recordsMutex() {
    static std::mutex m;
    return m;
}

std::vector<WireRecord>& records() {
    static std::vector<WireRecord> r;
    return r;
}

class RecordingWire : public HttpWire {
 public:
    int perform(const HttpWireRequest& request, HttpWireReceiver& receiver) override {
        WireRecords::add({request.url, request.body, request.connectTimeout, request.lowSpeedTime});
        static const char kReply[] = "{}";
        // The array has three bytes with its terminating zero; subtracting one hands over just the
        // two of "{}".
        receiver.onBody(kReply, sizeof kReply - 1);
        return 0;
    }
};

}  // namespace

void WireRecords::add(WireRecord record) {
    std::lock_guard<std::mutex> lock(recordsMutex());
    records().push_back(std::move(record));
}

std::vector<WireRecord> WireRecords::all() {
    std::lock_guard<std::mutex> lock(recordsMutex());
    // A copy made under the lock, so the caller can walk through it while the worker adds more.
    return records();
}

void WireRecords::clear() {
    std::lock_guard<std::mutex> lock(recordsMutex());
    records().clear();
}

bool runFramesUntilIdle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    CCAsyncHttp* http = CCAsyncHttp::sharedAsyncHttp();
    while (http->size() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // With no reply waiting the worker is still busy, so the loop yields for a millisecond
        // instead of spinning. Otherwise the next frame runs at once.
        if (http->waitingReplies() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine::Director::instance().mainLoop(1.0f / 60);
    }
    return true;
}

void loadStringTable(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Works on one source character at a time, so the "&" of an entity it has written is not
    // escaped again: "T&T" becomes "T&amp;T".
    auto escape = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    out.push_back(c);
            }
        }
        return out;
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<String><GameString>";
    for (const auto& [name, value] : entries)
        xml += "<String name=\"" + escape(name) + "\" value=\"" + escape(value) + "\"/>";
    xml += "</GameString></String>\n";
    // One folder per test process: the cases run as processes side by side.
    static const testing_support::TempFolder folder("zq-requests-strings");
    const std::string path = folder / "strings.xml";
    // A fatal failure leaves only this function; the calling test goes on.
    ASSERT_TRUE(engine::AtomicFile::write(path, xml));
    StringManager::getStringManager()->initData(path, false);
}

void RecordedRequestTest::SetUp() {
    CCAsyncHttp::setWireFactory([] { return std::make_unique<RecordingWire>(); });
    // As start-up configures them: the context and the network manager with the base URL.
    setGameServerURLs(kBase, kBase, std::string(kBase) + "patchlist.php", "NONE");
    source = std::make_shared<FixedRequestDataSource>();
    net().setDataSource(source);
    target = engine::RefPtr<ReplyCollector>::adopt(new ReplyCollector);
}

void RecordedRequestTest::TearDown() {
    // Dropped before the factory is reset, while the recording set-up is still in place.
    CCAsyncHttp::purgeSharedAsyncHttp();
    CCAsyncHttp::setWireFactory(nullptr);
    CCAsyncHttp::setOriginalGameServerURL("");
    net().setDataSource(nullptr);
    BuildSettings::instance().resetToDefaults();
    target = nullptr;
}
