/*
 * Turns a device choice back into the words a script would use for it; the subject decides which
 * of the other fields is read, and the rest are ignored.
 */
#include "host/DeviceOutcome.h"

namespace host {

std::string describeOutcome(const DeviceOutcome& outcome) {
    switch (outcome.subject) {
        case DeviceOutcome::Subject::Purchase:
            return outcome.succeeds ? "purchase success" : "purchase fail";
        case DeviceOutcome::Subject::Kakao:
            return outcome.succeeds ? "kakao success" : "kakao fail";
        case DeviceOutcome::Subject::Push:
            return outcome.succeeds ? "push answer" : "push silent";
        case DeviceOutcome::Subject::Unfinished:
            // An absent text means nothing is left over; a product "gem1" gives "unfinished gem1".
            return outcome.text ? "unfinished " + *outcome.text : "unfinished none";
        case DeviceOutcome::Subject::Ad:
            switch (outcome.ad) {
                case DeviceOutcome::AdResult::Watched:
                    return "ad watch";
                case DeviceOutcome::AdResult::Skipped:
                    return "ad skip";
                case DeviceOutcome::AdResult::Error:
                    return "ad error " + outcome.text.value_or(kDefaultAdError);
            }
    }
    // Reached only with a value outside the enumerations, such as one made by a cast.
    return "?";
}

}  // namespace host
