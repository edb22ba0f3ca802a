#pragma once
// One scripted choice of how the host's stand-in device answers a kind of platform request: a
// script step or a --outcome option gives one, and it holds for every later request of that kind
// until another one replaces it.
//
// Text form (the script step and the option share it; tokens as in host/Script.h):
//   purchase success | fail        buying or finishing a purchase goes through, or is refused
//   unfinished PRODUCT | none      the store holds an unconsumed item (none, unquoted: it holds none)
//   ad watch | skip | error [TEXT] the rewarded ad is watched, skipped, or fails with TEXT
//   kakao success | fail           the Kakao sign-in, sign-out and leaving go through, or fail
//   push answer | silent           the push switches' requests are answered, or never answered

#include <optional>
#include <string>

namespace host {

struct DeviceOutcome {
    enum class Subject { Purchase, Unfinished, Ad, Kakao, Push };
    // The a of the ad's answer event.
    enum class AdResult { Watched = 1, Skipped = 0, Error = -1 };

    Subject subject = Subject::Purchase;
    bool succeeds = true;             // purchase, kakao; push: answered
    AdResult ad = AdResult::Watched;  // ad
    std::optional<std::string> text;  // unfinished: the product id (none: nothing left over);
                                      // ad error: its description
};

// The error text of an ad that fails when the step names none.
inline constexpr const char* kDefaultAdError = "no ad available";

// The outcome's own text form ("purchase fail", "ad error no fill"), for the trace.
std::string describeOutcome(const DeviceOutcome& outcome);

}  // namespace host
