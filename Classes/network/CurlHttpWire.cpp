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

int CurlHttpWire::perform(const HttpWireRequest& request, HttpWireReceiver& receiver) {
    auto* curl = static_cast<CURL*>(handle_);
    if (!curl) return CURLE_FAILED_INIT;
    // Every option is set again for each request; nothing of the previous request (its body
    // cursor above all) may linger in the handle.
    curl_easy_reset(curl);
    BodyCursor cursor{request.body.data(), request.body.size()};
    bool post = !request.body.empty();

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Server-given addresses reach this point: nothing but HTTP(S), and no redirects to follow.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &receiver);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &cursor);
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    // The connection is never reused, so it is not kept open either.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTime));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!request.certificateStore.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.certificateStore.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    CURLcode code = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    if (code != CURLE_OK) return code;
    if (post)
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    return curl_easy_perform(curl);
}
