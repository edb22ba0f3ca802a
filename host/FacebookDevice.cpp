/*
 * Plays the answering side of the Facebook bridge from a JSON file. Loading keeps the token, the
 * profile and the friends as text; the frame hook then polls the shared bridge object, times the
 * pending request and hands the matching text back.
 */
#include "host/FacebookDevice.h"

#include <optional>

#include "engine/AtomicFile.h"
#include "engine/Trace.h"
#include "host/JsonText.h"
#include "platform/CCFaceBook.h"
#include "platform/JsonRead.h"

#ifndef ZQ_HOST_DATA_DIR
// Fallback when the build defines no folder; being relative, it depends on the working directory.
#define ZQ_HOST_DATA_DIR "host/data"
#endif

namespace host {

std::string FacebookDevice::defaultAnswersFile() {
    return std::string(ZQ_HOST_DATA_DIR) + "/facebook.json";
}

bool FacebookDevice::load(const std::string& path, std::string& error) {
    std::optional<std::string> text = engine::readWholeFile(path);
    if (!text) {
        error = "cannot read the Facebook answers " + path;
        return false;
    }
    std::optional<Json::Value> document = JsonRead::parseObject(*text);
    if (!document) {
        error = "the Facebook answers " + path + " are not a JSON object";
        return false;
    }
    // Nothing is stored until both checks have passed, so a failed load leaves earlier answers
    // untouched.
    token_ = JsonRead::text(*document, "access_token");
    profile_ = compactJson(JsonRead::member(*document, "profile"));
    friends_ = compactJson(JsonRead::member(*document, "friends"));
    return true;
}

void FacebookDevice::onFrameEnd(double now) {
    CCFaceBook* facebook = CCFaceBook::sharedFB();
    if (!facebook->isWaiting()) {
        waitingSince_ = -1;
        return;
    }
    // Negative means no wait is being timed. A request first seen at 3.0 is still held at 3.1 and
    // answered by a frame at 3.25.
    if (waitingSince_ < 0) waitingSince_ = now;
    if (now - waitingSince_ < kAnswerDelay) return;
    // Reset before answering, so a request that follows from the answer gets a full delay of its
    // own.
    waitingSince_ = -1;
    if (facebook->isWaitingForSignIn()) {
        engine::trace::emit("facebook_answer", {{"kind", "signin"}});
        facebook->setupAccessToken(token_.c_str(), 0, profile_.c_str());
    } else if (facebook->isWaitingForGraph()) {
        engine::trace::emit("facebook_answer", {{"kind", "graph"}});
        facebook->returnJSON(friends_.c_str());
    } else if (facebook->isWaitingForResult()) {
        engine::trace::emit("facebook_answer", {{"kind", "signout"}});
        facebook->returnResultCode(0, "");
    }
}

}  // namespace host
