#pragma once
// The host's answers to the game's Facebook bridge (CCFaceBook) when it runs the maker's edition
// (--start-layer facebook). On a device the bridge's channels never reach the Java part; here the
// host answers the waiting request itself, kAnswerDelay seconds of virtual time after it began
// waiting, from a sample file (host/data/facebook.json): the sign-in with its access token and
// profile, the "me/friends" graph, and sign-out with success. Each answer is traced as
// "facebook_answer" (kind: "signin", "graph" or "signout"); the token is never traced.
//
// GL thread only (a frame-end hook of the run).

#include <string>

#include <json/value.h>

namespace host {

class FacebookDevice {
 public:
    static constexpr double kAnswerDelay = 0.2;

    static std::string defaultAnswersFile();

    // Reads the answers; false with error set when the file is unreadable or no JSON object.
    bool load(const std::string& path, std::string& error);
    // Answers a request that has waited long enough (now: virtual seconds).
    void onFrameEnd(double now);

 private:
    std::string token_;
    std::string profile_;
    std::string friends_;
    double waitingSince_ = -1;
};

}  // namespace host
