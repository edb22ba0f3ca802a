// The shared reply check: the first step of every reply method of the screens.

#include <cstring>
#include <optional>
#include <string_view>

#include <json/value.h>
#include <json/reader.h>

#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/ReplyCheck.h"
#include "manager/UiGameEnv.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"

namespace {
constexpr const char* kAssertFile = "jni/../../Classes/manager/LayoutManager";
}  // namespace

namespace replycheck {

// The caller's value is overwritten only when the body parses as a JSON object. After
// NetworkError, NotFound or Unreadable it still holds what it held before the call.
Outcome classify(const CCHttpData* reply, Json::Value& value) {
    // The size test must come before the view below is built, because a negative size cast to
    // size_t would become a huge length.
    if (!reply || reply->size() <= 0 || reply->getResult() != 0) return Outcome::NetworkError;
    const std::string_view body(reply->bytes(), static_cast<std::size_t>(reply->size()));
    // A JSON object is judged by its content alone: a text inside it that mentions a missing page
    // is data, not a server error page.
    if (std::optional<Json::Value> parsed = JsonRead::parseObject(body)) {
        value = std::move(*parsed);
        // The flag is read from value, not from parsed, whose content was moved out on the line
        // above.
        return JsonRead::boolean(JsonRead::member(value, "ucMaintainenceMode")) ? Outcome::Maintenance
                                                                                : Outcome::Usable;
    }
    // This search is reached only by a body that is not a JSON object, such as an HTML page or
    // plain text.
    if (body.find("404 Not Found") != std::string_view::npos) return Outcome::NotFound;
    return Outcome::Unreadable;
}

const char* name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Usable: return "usable";
        case Outcome::NetworkError: return "network_error";
        case Outcome::NotFound: return "not_found";
        case Outcome::Unreadable: return "unreadable";
        case Outcome::Maintenance: return "maintenance";
    }
    // Every enumerator returns inside the switch, so this serves only a value cast from outside
    // the enumeration.
    return "";
}

}  // namespace replycheck

// Returns 1 only for a usable reply, with its content in value. Each other outcome returns 0 and
// has already set off its own reaction here, so a caller only has to stop.
int LayoutManager::parse_and_checkError(const Json::CharReaderBuilder* reader, Json::Value* value,
                                        const CCHttpData* reply) {
    if (!reader || !value || !reply) {
        engine::Log::assertion(kAssertFile, "parse_and_checkError", 0);
        // A missing reply gets the same trace and notification as a failed transfer. A null reader
        // or value beside a real reply only logs the assertion.
        if (!reply) {
            engine::trace::emit("reply_check", {{"outcome", "network_error"}});
            engine::NotificationCenter::instance().postNotification("nc_curl_error");
        }
        return 0;
    }
    const replycheck::Outcome outcome = replycheck::classify(reply, *value);
    // Traced before the switch, so the outcome is on record before a notification or the init
    // scene runs other code.
    engine::trace::emit("reply_check", {{"outcome", replycheck::name(outcome)}});
    switch (outcome) {
        case replycheck::Outcome::Usable:
            return 1;
        case replycheck::Outcome::NetworkError:
            engine::NotificationCenter::instance().postNotification("nc_curl_error");
            return 0;
        case replycheck::Outcome::NotFound:
            engine::NotificationCenter::instance().postNotification("nc_404_not_found_error");
            return 0;
        case replycheck::Outcome::Unreadable:
            UiGameEnv::current().sendDebugData();
            return 0;
        case replycheck::Outcome::Maintenance:
            UiGameEnv::current().runInitScene();
            return 0;
    }
    return 0;
}
