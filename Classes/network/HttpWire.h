#pragma once
// The HTTP transport's wire: what performs one request once the transport has queued it. The
// real one is libcurl (CurlHttpWire); tests and the host may put in another through
// CCAsyncHttp::setWireFactory.
//
// Thread: a wire is made, used and destroyed on the HTTP worker alone, one request at a time.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct HttpWireRequest {
    std::string url;
    std::string body;  // empty: GET; otherwise POST with exactly these bytes
    int connectTimeout = 10;
    // The transfer ends when it moves less than one byte per second for this many seconds.
    int lowSpeedTime = 30;
    // PEM file of the certificate authorities trusted for TLS peers; empty: the system store.
    std::string certificateStore;
};

// Receives one transfer's data on the worker thread.
class HttpWireReceiver {
 public:
    virtual ~HttpWireReceiver() = default;
    // One chunk of the body. False ends the transfer (with a write error).
    virtual bool onBody(const char* data, std::size_t size) = 0;
    // The download's announced total (0 while unknown) and the bytes so far. False aborts.
    virtual bool onProgress(double total, double received) = 0;
};

class HttpWire {
 public:
    virtual ~HttpWire() = default;
    // Performs the request, blocking until it ends. Returns libcurl's result code: 0 when the
    // transfer completed (whatever the HTTP status), non-zero for any failure.
    virtual int perform(const HttpWireRequest& request, HttpWireReceiver& receiver) = 0;
};

// Called on the worker thread when it starts; null or a null result means no wire (every
// request then fails with result 2).
using HttpWireFactory = std::function<std::unique_ptr<HttpWire>()>;
