#pragma once
// The game's one HTTP client. Code on the GL thread queues a request (URL, form body or empty
// body, reply target and reply method); one worker thread performs the requests one after
// another through the wire (libcurl by default); each answer comes back as a CCHttpData and is
// handed to its target's reply method by a per-frame pump, one reply per frame, in queue order.
// The transport never retries and never reads the body: the reply method decides what a
// failure means. A body longer than the request's cap (the "reply_body_cap" setting for game
// replies, "download_body_cap" for downloads; also when the announced length exceeds it) ends the
// transfer: the reply carries libcurl's write-error or aborted result and an empty body.
//
// Threads: every member function is for the GL thread, except the progress readers
// (downloadProgress, m_TotalToDownload, m_CurrentToDownload), which the worker writes and any
// thread may read. No lock is held during a transfer or while a reply method runs.
//
// Lifetime: the queues, their locks and the worker's state live for the whole process. A purge
// stops the worker (cutting its transfer short) and joins it before returning, drops every
// queued request and reply without calling a reply method, releases their targets here on the
// GL thread, and releases the shared instance; the next request starts a new worker. libcurl's
// process-wide clean-up runs once, at process exit, after the worker has been joined.

#include <atomic>
#include <string>

#include "engine/Ref.h"
#include "network/HttpWire.h"

class CCHttpData;

// A reply method: a member function of the target taking the reply. The reply is released after
// the method returns; retain it to keep it longer.
typedef void (engine::Ref::*SEL_HttpReply)(CCHttpData*);
#define httpreply_selector(_SELECTOR) static_cast<SEL_HttpReply>(&_SELECTOR)

class CCAsyncHttp : public engine::Ref {
 public:
    // Which body cap a request gets.
    enum class ReplyKind { GameReply, Download };
    // Whether a request may travel in the clear. A request that carries a password or an access
    // token is TlsOnly: it is sent only to an https address (or, in development, to plain http on
    // a loopback host while the setting "allow_loopback_http" is on, the same rule as for
    // server-given addresses); to any other address it is not sent at all, traced as
    // "http_request_refused", and its reply carries libcurl's "unsupported protocol" result and
    // no body, which the reply method sees as a failed transfer.
    enum class Confidentiality { Any, TlsOnly };

    // The shared instance, made on first use; making it runs libcurl's process-wide
    // initialisation (once per process) and empties the debug text.
    static CCAsyncHttp* sharedAsyncHttp();
    // Stops the transport and releases the shared instance (see Lifetime above). Safe to call
    // at any time, twice, or from inside a reply method.
    static void purgeSharedAsyncHttp();

    // Queues one request. body empty: GET; otherwise POST of exactly these bytes. target is
    // retained until its reply has been handed over (or dropped by a purge); a null target or
    // selector means the reply is dropped. The low-speed time is lowSpeedTime only for a URL equal
    // to the game server's base URL (setOriginalGameServerURL); every other URL gets 30 seconds.
    // Downloads of files (archives, images, patch files) pass ReplyKind::Download for the larger
    // body cap; everything else is a game reply.
    void reqHttpAsync(const std::string& url, const std::string& body, engine::Ref* target,
                      SEL_HttpReply selector, int connectTimeout, int lowSpeedTime,
                      ReplyKind kind = ReplyKind::GameReply, Confidentiality confidentiality = Confidentiality::Any);

    // The reply pump, scheduled by the transport on the director's scheduler to run every frame
    // while requests are pending.
    virtual void addAsyncHttpCallBack(float dt);
    // Hands over at most one reply (what the pump does each frame). Returns whether one was
    // taken from the reply queue. Tests may call it directly.
    bool dispatchOneReply();

    // The last accepted request: URL, "?" and body, with secret field values removed.
    std::string get_debugData() const;
    // Requests accepted whose reply has not been handed over yet.
    int size() const;
    // Replies the worker has finished that wait for the pump (diagnostics and tests).
    int waitingReplies() const;
    // "<CCAsyncHttp | Number of Queue = N>", N the requests waiting for the worker.
    std::string description() const;
    // Drops every request waiting for the worker and every reply waiting for the pump, releasing
    // their targets without calling a reply method. The transfer in progress is not affected.
    void removeAllQueue();

    // Percent (0..100) of the current or last download; written by the worker, never reset
    // between transfers.
    int downloadProgress() const { return m_downloadProgress.load(std::memory_order_relaxed); }
    // The byte total the current download announced and the bytes received so far; both 0 when a
    // transfer starts.
    static std::atomic<double> m_TotalToDownload;
    static std::atomic<double> m_CurrentToDownload;

    // Settings (GL thread; they apply to requests queued afterwards).
    // The game server's base URL, the one URL that keeps the caller's low-speed time. Until the
    // game context holds it, whoever configures the server sets it here.
    static void setOriginalGameServerURL(const std::string& url);
    static std::string getOriginalGameServerURL();
    // PEM file of the certificate authorities trusted for TLS; empty (the default): the system store.
    static void setCertificateStore(const std::string& pemFile);
    static std::string certificateStore();
    // What the next worker performs requests with (null: libcurl). Takes effect when a worker starts.
    static void setWireFactory(HttpWireFactory factory);

 private:
    CCAsyncHttp();
    ~CCAsyncHttp() override;

    void schedulePump();
    void unschedulePump();

    std::atomic<int> m_downloadProgress{0};
};
