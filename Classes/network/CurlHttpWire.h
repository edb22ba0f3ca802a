#pragma once
// The libcurl wire: one easy handle, made with the wire and reused for every request; each
// request sets its options afresh, opens a fresh connection (no reuse), sends a GET for an empty
// body and a POST of the exact body bytes otherwise, verifies TLS peers and host names, and allows
// only http and https, following no redirect. Every option is checked: when one does not take
// (an option this libcurl lacks, a refused value), the request is not sent and its result is
// libcurl's code for that option. There is no overall time-out: a transfer ends on completion, on the
// connect time-out, or when it moves less than one byte per second for the low-speed time.
//
// Needs libcurl's process-wide initialisation (CCAsyncHttp does it). Worker thread only.

#include "network/HttpWire.h"

class CurlHttpWire : public HttpWire {
 public:
    CurlHttpWire();
    ~CurlHttpWire() override;
    CurlHttpWire(const CurlHttpWire&) = delete;
    CurlHttpWire& operator=(const CurlHttpWire&) = delete;

    // 2 (libcurl's "failed init") for every request when no handle could be made.
    int perform(const HttpWireRequest& request, HttpWireReceiver& receiver) override;

 protected:
    // Sets one number or text option (a CURLoption) on handle; libcurl's result (0 when it took).
    // The real ones call curl_easy_setopt; a test wire may refuse an option to show that the
    // request is then not sent.
    virtual int setOption(void* handle, int option, long value);
    virtual int setOption(void* handle, int option, const char* value);

 private:
    void* handle_;
};
