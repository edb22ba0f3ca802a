#pragma once
// The judgement both reply checks share (the layout manager's, which posts notifications, and
// the global reply receiver's, which shows popups): what a reply from the HTTP transport is.
// Pure: no notification, popup or scene change happens here. GL thread (it reads the reply).

namespace Json {
class Value;
}
class CCHttpData;

namespace replycheck {

enum class Outcome {
    Usable,        // a JSON object, the server not in maintenance; value holds it
    NetworkError,  // no reply, no body, or a transport error
    NotFound,      // not a JSON object, and the body holds "404 Not Found" (a server error page)
    Unreadable,    // any other body that is not a JSON object (not JSON, or JSON of another kind)
    Maintenance,   // a JSON object with "ucMaintainenceMode" true; value holds it
};

// value is filled only for Usable and Maintenance.
[[nodiscard]] Outcome classify(const CCHttpData* reply, Json::Value& value);
// "usable", "network_error", "not_found", "unreadable", "maintenance" (for the trace).
const char* name(Outcome outcome);

}  // namespace replycheck
