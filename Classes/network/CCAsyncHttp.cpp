#include "network/CCAsyncHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Callback.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Trace.h"
#include "network/CCHttpData.h"
#include "network/CurlHttpWire.h"
#include "network/SecretFields.h"
#include "network/ServerAddress.h"
#include "platform/BuildSettings.h"

namespace {

// Every URL but the game server's base URL itself gets this low-speed time.
constexpr int kDefaultLowSpeedSeconds = 30;
// libcurl's "failed init": the result of every request when there is no wire.
constexpr int kNoHandleResult = 2;

}  // namespace

// One queued request; owned by the queues, then by the pump, which deletes it.
struct _AsyncHttpStruct {
    std::string url;
    std::string body;
    engine::Ref* target = nullptr;  // retained while the request lives
    SEL_HttpReply selector = nullptr;
    int connectTimeout = 0;
    int lowSpeedTime = 0;
    std::string certificateStore;
    std::size_t bodyCap = 0;
    bool refused = false;  // a secret that must not travel to this address: never sent
};

// A performed request and its reply, waiting for the pump.
struct _HttpInfo {
    std::unique_ptr<_AsyncHttpStruct> request;
    CCHttpData* reply = nullptr;  // one owner: the pair
    bool bodyTooLarge = false;    // the transfer was ended at the request's body cap
};

namespace {

struct TransportState {
    // Shared with the worker. Neither mutex is held while the other is taken, during a transfer
    // or during a reply method.
    std::mutex requestMutex;
    std::condition_variable requestSignal;
    std::deque<std::unique_ptr<_AsyncHttpStruct>> requests;
    std::mutex replyMutex;
    std::deque<_HttpInfo> replies;
    std::atomic<bool> quit{false};

    // GL thread only.
    std::thread worker;
    CCAsyncHttp* workerOwner = nullptr;  // whose progress field the worker writes
    CCAsyncHttp* shared = nullptr;
    CCAsyncHttp* pumpOwner = nullptr;  // the instance the pump is scheduled on, if any
    int pending = 0;
    std::uint64_t purges = 0;
    std::string debugText;
    std::string baseUrl;
    std::string certificateStore;
    HttpWireFactory wireFactory;
    bool curlReady = false;
    bool exiting = false;
};

// Never destroyed: the worker, a purge and the exit hook may all still reach it late in the
// process, in any order relative to other static objects.
TransportState& state() {
    static TransportState* s = new TransportState;
    return *s;
}

struct Dropped {
    std::vector<std::unique_ptr<_AsyncHttpStruct>> requests;
    std::vector<_HttpInfo> replies;
    std::size_t count() const { return requests.size() + replies.size(); }
};

Dropped takeAllQueued() {
    TransportState& s = state();
    Dropped d;
    {
        std::lock_guard<std::mutex> lock(s.requestMutex);
        for (auto& r : s.requests) d.requests.push_back(std::move(r));
        s.requests.clear();
    }
    {
        std::lock_guard<std::mutex> lock(s.replyMutex);
        for (auto& r : s.replies) d.replies.push_back(std::move(r));
        s.replies.clear();
    }
    return d;
}

// GL thread: targets may be destroyed here, and their destructors may use the transport again,
// so this runs after the transport's own state is consistent.
void releaseDropped(Dropped& d) {
    for (auto& r : d.requests)
        if (r->target) r->target->release();
    for (auto& info : d.replies) {
        if (info.request->target) info.request->target->release();
        info.reply->release();
    }
    d.requests.clear();
    d.replies.clear();
}

// Tells the worker to stop, cuts its transfer short (its write and progress callbacks see the
// flag) and waits for it. GL thread.
void stopWorker() {
    TransportState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.requestMutex);
        s.quit = true;
    }
    s.requestSignal.notify_all();
    if (s.worker.joinable()) s.worker.join();
    s.workerOwner = nullptr;
}

void cleanUpAtExit() {
    TransportState& s = state();
    s.exiting = true;
    stopWorker();
    curl_global_cleanup();
}

class WorkerReceiver : public HttpWireReceiver {
 public:
    WorkerReceiver(std::atomic<int>* progress, std::size_t cap)
        : progress_(progress), cap_(std::min(cap, static_cast<std::size_t>(INT_MAX))) {}

    bool onBody(const char* data, std::size_t size) override {
        if (state().quit.load()) return false;
        // Past the cap the transfer ends; the reply also counts its bytes in an int.
        if (size > cap_ - body_.size()) {
            tooLarge_ = true;
            return false;
        }
        try {
            body_.append(data, size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    bool onProgress(double total, double received) override {
        if (state().quit.load()) return false;
        // An announced length past the cap fails the request before the body arrives.
        if (total > static_cast<double>(cap_)) {
            tooLarge_ = true;
            return false;
        }
        if (progress_ && total > 0) {
            double percent = received / total * 100.0;
            progress_->store(static_cast<int>(std::clamp(percent, 0.0, 100.0)), std::memory_order_relaxed);
            CCAsyncHttp::m_TotalToDownload.store(total, std::memory_order_relaxed);
            CCAsyncHttp::m_CurrentToDownload.store(received, std::memory_order_relaxed);
        }
        return true;
    }

    const std::string& body() const { return body_; }
    bool tooLarge() const { return tooLarge_; }

 private:
    std::atomic<int>* progress_;
    std::size_t cap_;
    bool tooLarge_ = false;
    std::string body_;
};

void asyncHttpWorker(std::atomic<int>* progress, HttpWireFactory factory) {
    TransportState& s = state();
    std::unique_ptr<HttpWire> wire = factory ? factory() : std::make_unique<CurlHttpWire>();
    for (;;) {
        std::unique_ptr<_AsyncHttpStruct> record;
        {
            std::unique_lock<std::mutex> lock(s.requestMutex);
            s.requestSignal.wait(lock, [&] { return s.quit.load() || !s.requests.empty(); });
            // Requests still queued at a stop are the GL thread's to drop.
            if (s.quit.load()) break;
            record = std::move(s.requests.front());
            s.requests.pop_front();
        }
        CCAsyncHttp::m_TotalToDownload.store(0, std::memory_order_relaxed);
        CCAsyncHttp::m_CurrentToDownload.store(0, std::memory_order_relaxed);

        HttpWireRequest request;
        request.url = record->url;
        request.body = record->body;
        request.connectTimeout = record->connectTimeout;
        request.lowSpeedTime = record->lowSpeedTime;
        request.certificateStore = record->certificateStore;
        WorkerReceiver receiver(progress, record->bodyCap);
        int result = record->refused ? CURLE_UNSUPPORTED_PROTOCOL
                     : wire         ? wire->perform(request, receiver)
                                    : kNoHandleResult;
        // A wire that reports success after its receiver refused the body is still a failure.
        const bool tooLarge = receiver.tooLarge();
        if (tooLarge && result == 0) result = CURLE_WRITE_ERROR;

        // Of a body cut off at the cap nothing is handed over: it is no reply of the server.
        const std::string& body = receiver.body();
        CCHttpData* reply = CCHttpData::dataWithBytes(tooLarge ? nullptr : body.data(),
                                                      tooLarge ? 0 : static_cast<int>(body.size()),
                                                      record->url.c_str(), result);
        {
            std::lock_guard<std::mutex> lock(s.replyMutex);
            s.replies.push_back(_HttpInfo{std::move(record), reply, tooLarge});
        }
    }
}

}  // namespace

std::atomic<double> CCAsyncHttp::m_TotalToDownload{0.0};
std::atomic<double> CCAsyncHttp::m_CurrentToDownload{0.0};

CCAsyncHttp::CCAsyncHttp() = default;

CCAsyncHttp::~CCAsyncHttp() {
    // Only a purge should end the shared instance, and it stops the worker first; if this one
    // goes some other way, its progress field must not outlive the worker writing it.
    if (state().workerOwner == this) stopWorker();
}

CCAsyncHttp* CCAsyncHttp::sharedAsyncHttp() {
    TransportState& s = state();
    if (!s.shared) {
        if (!s.curlReady) {
            curl_global_init(CURL_GLOBAL_ALL);
            // The director must outlive the exit hook (static objects and exit hooks end in the
            // reverse order of their start), so it is made first.
            engine::Director::instance();
            std::atexit(&cleanUpAtExit);
            s.curlReady = true;
        }
        s.shared = new CCAsyncHttp();
        s.debugText.clear();
    }
    return s.shared;
}

void CCAsyncHttp::purgeSharedAsyncHttp() {
    TransportState& s = state();
    CCAsyncHttp* instance = std::exchange(s.shared, nullptr);
    stopWorker();
    Dropped dropped = takeAllQueued();
    if (s.pending > 0) {
        if (s.pumpOwner) s.pumpOwner->unschedulePump();
        s.pending = 0;
    }
    ++s.purges;
    engine::trace::emit("http_purge", {{"dropped", dropped.count()}});
    releaseDropped(dropped);
    if (instance) instance->release();
}

void CCAsyncHttp::reqHttpAsync(const std::string& url, const std::string& body, engine::Ref* target,
                               SEL_HttpReply selector, int connectTimeout, int lowSpeedTime, ReplyKind kind,
                               Confidentiality confidentiality) {
    TransportState& s = state();
    s.debugText = SecretFields::removeValues(url + "?" + body);
    engine::trace::emit("http_request", {{"method", body.empty() ? "GET" : "POST"},
                                         {"url", url},
                                         {"body", SecretFields::removeValues(body)}});

    if (!s.worker.joinable() && !s.exiting) {
        {
            std::lock_guard<std::mutex> lock(s.requestMutex);
            s.quit = false;
        }
        s.workerOwner = this;
        s.worker = std::thread(asyncHttpWorker, &m_downloadProgress, s.wireFactory);
    }

    if (s.pending == 0) schedulePump();
    ++s.pending;
    if (target) target->retain();

    auto record = std::make_unique<_AsyncHttpStruct>();
    record->url = url;
    record->body = body;
    record->target = target;
    record->selector = selector;
    record->connectTimeout = connectTimeout;
    record->lowSpeedTime = !s.baseUrl.empty() && url == s.baseUrl ? lowSpeedTime : kDefaultLowSpeedSeconds;
    record->certificateStore = s.certificateStore;
    const int cap = BuildSettings::instance().integer(
        kind == ReplyKind::Download ? BuildSettings::kDownloadBodyCap : BuildSettings::kReplyBodyCap);
    record->bodyCap = cap > 0 ? static_cast<std::size_t>(cap) : 0;
    record->refused = confidentiality == Confidentiality::TlsOnly && !ServerAddress::isUsableServerAddress(url);
    if (record->refused) engine::trace::emit("http_request_refused", {{"url", url}, {"reason", "not_tls"}});
    {
        std::lock_guard<std::mutex> lock(s.requestMutex);
        s.requests.push_back(std::move(record));
    }
    s.requestSignal.notify_one();
}

void CCAsyncHttp::addAsyncHttpCallBack(float) {
    dispatchOneReply();
}

bool CCAsyncHttp::dispatchOneReply() {
    TransportState& s = state();
    _HttpInfo info;
    {
        std::lock_guard<std::mutex> lock(s.replyMutex);
        if (s.replies.empty()) return false;
        info = std::move(s.replies.front());
        s.replies.pop_front();
    }
    // The reply method may purge the transport, releasing this instance, or queue new requests.
    engine::RefPtr<CCAsyncHttp> self(this);
    std::uint64_t purgesBefore = s.purges;
    _AsyncHttpStruct& request = *info.request;
    bool delivered = request.target && request.selector;
    if (info.bodyTooLarge)
        engine::trace::emit("http_reply_too_large", {{"url", request.url}, {"cap", static_cast<std::int64_t>(request.bodyCap)}});
    engine::trace::emit("http_reply", {{"url", request.url},
                                       {"result", info.reply->getResult()},
                                       {"size", info.reply->size()},
                                       {"delivered", delivered}});
    if (delivered) (request.target->*request.selector)(info.reply);
    if (request.target) request.target->release();
    info.reply->release();
    info.request.reset();

    // A purge inside the reply method already reset the count and stopped the pump.
    if (purgesBefore == s.purges && s.pending > 0 && --s.pending == 0) unschedulePump();
    return true;
}

std::string CCAsyncHttp::get_debugData() const {
    return state().debugText;
}

int CCAsyncHttp::size() const {
    return state().pending;
}

int CCAsyncHttp::waitingReplies() const {
    TransportState& s = state();
    std::lock_guard<std::mutex> lock(s.replyMutex);
    return static_cast<int>(s.replies.size());
}

std::string CCAsyncHttp::description() const {
    TransportState& s = state();
    unsigned long queued = 0;
    {
        std::lock_guard<std::mutex> lock(s.requestMutex);
        queued = static_cast<unsigned long>(s.requests.size());
    }
    return "<CCAsyncHttp | Number of Queue = " + std::to_string(queued) + ">";
}

void CCAsyncHttp::removeAllQueue() {
    TransportState& s = state();
    Dropped dropped = takeAllQueued();
    int count = static_cast<int>(dropped.count());
    if (count > 0) {
        s.pending = std::max(0, s.pending - count);
        if (s.pending == 0) unschedulePump();
    }
    releaseDropped(dropped);
}

void CCAsyncHttp::setOriginalGameServerURL(const std::string& url) {
    state().baseUrl = url;
}

std::string CCAsyncHttp::getOriginalGameServerURL() {
    return state().baseUrl;
}

void CCAsyncHttp::setCertificateStore(const std::string& pemFile) {
    state().certificateStore = pemFile;
}

std::string CCAsyncHttp::certificateStore() {
    return state().certificateStore;
}

void CCAsyncHttp::setWireFactory(HttpWireFactory factory) {
    state().wireFactory = std::move(factory);
}

void CCAsyncHttp::schedulePump() {
    if (state().exiting) return;
    engine::Director::instance().scheduler().schedule(
        engine::ScheduleCallback(this, &CCAsyncHttp::addAsyncHttpCallBack), 0);
    state().pumpOwner = this;
}

void CCAsyncHttp::unschedulePump() {
    TransportState& s = state();
    // After the exit hook the director may be gone; nothing runs frames any more anyway.
    if (!s.pumpOwner || s.exiting) return;
    engine::Director::instance().scheduler().unschedule(
        engine::ScheduleCallback(s.pumpOwner, &CCAsyncHttp::addAsyncHttpCallBack));
    s.pumpOwner = nullptr;
}
