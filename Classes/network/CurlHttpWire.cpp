#include "network/CurlHttpWire.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace {

struct BodyCursor {
    const char* next;
    std::size_t remaining;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* receiver = static_cast<HttpWireReceiver*>(user);
    std::size_t bytes = size * count;
    return receiver->onBody(data, bytes) ? bytes : 0;
}

std::size_t readBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* cursor = static_cast<BodyCursor*>(user);
    std::size_t room = size * count;
    std::size_t n = std::min(room, cursor->remaining);
    if (n == 0) return 0;
    std::memcpy(buffer, cursor->next, n);
    cursor->next += n;
    cursor->remaining -= n;
    return n;
}

int progress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
    auto* receiver = static_cast<HttpWireReceiver*>(user);
    return receiver->onProgress(static_cast<double>(downloadTotal), static_cast<double>(downloaded)) ? 0 : 1;
}

}  // namespace

CurlHttpWire::CurlHttpWire() : handle_(curl_easy_init()) {}

CurlHttpWire::~CurlHttpWire() {
    if (handle_) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

int CurlHttpWire::setOption(void* handle, int option, long value) {
    return curl_easy_setopt(static_cast<CURL*>(handle), static_cast<CURLoption>(option), value);
}

int CurlHttpWire::setOption(void* handle, int option, const char* value) {
    return curl_easy_setopt(static_cast<CURL*>(handle), static_cast<CURLoption>(option), value);
}

int CurlHttpWire::perform(const HttpWireRequest& request, HttpWireReceiver& receiver) {
    auto* curl = static_cast<CURL*>(handle_);
    if (!curl) return CURLE_FAILED_INIT;
    // Every option is set again for each request; nothing of the previous request (its body
    // cursor above all) may linger in the handle.
    curl_easy_reset(curl);
    BodyCursor cursor{request.body.data(), request.body.size()};
    const bool post = !request.body.empty();

    // Every option is checked: a request whose address, limits or security options (allowed
    // protocols, peer and host verification, trusted authorities) did not take is not sent.
    CURLcode code = CURLE_OK;
    auto number = [&](CURLoption option, long value) {
        if (code == CURLE_OK) code = static_cast<CURLcode>(setOption(curl, option, value));
    };
    auto text = [&](CURLoption option, const char* value) {
        if (code == CURLE_OK) code = static_cast<CURLcode>(setOption(curl, option, value));
    };
    // Callbacks and their data go to libcurl directly: they take no part in the seam.
    auto pointer = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
    };

    text(CURLOPT_URL, request.url.c_str());
    // Server-given addresses reach this point: nothing but HTTP(S), and no redirects to follow.
    text(CURLOPT_PROTOCOLS_STR, "http,https");
    number(CURLOPT_NOPROGRESS, 0L);
    pointer(CURLOPT_XFERINFOFUNCTION, &progress);
    pointer(CURLOPT_XFERINFODATA, static_cast<void*>(&receiver));
    pointer(CURLOPT_WRITEFUNCTION, &writeBody);
    pointer(CURLOPT_WRITEDATA, static_cast<void*>(&receiver));
    if (post) {
        number(CURLOPT_POST, 1L);
        pointer(CURLOPT_READFUNCTION, &readBody);
        pointer(CURLOPT_READDATA, static_cast<void*>(&cursor));
    } else {
        number(CURLOPT_HTTPGET, 1L);
    }
    number(CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout));
    number(CURLOPT_FRESH_CONNECT, 1L);
    // The connection is never reused, so it is not kept open either.
    number(CURLOPT_FORBID_REUSE, 1L);
    number(CURLOPT_LOW_SPEED_LIMIT, 1L);
    number(CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTime));
    number(CURLOPT_NOSIGNAL, 1L);
    if (!request.certificateStore.empty()) text(CURLOPT_CAINFO, request.certificateStore.c_str());
    number(CURLOPT_SSL_VERIFYHOST, 2L);
    number(CURLOPT_SSL_VERIFYPEER, 1L);
    if (post) pointer(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    if (code != CURLE_OK) return code;
    return curl_easy_perform(curl);
}
