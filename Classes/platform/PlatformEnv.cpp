/*
 * Routes the bridges to one env pointer shared by use(), current() and inUse(), with a static
 * do-nothing env standing in while that pointer is null.
 */
#include "platform/PlatformEnv.h"

namespace {

class NotStartedEnv final : public PlatformEnv {
 public:
    int sendJavaEvent(int, const char*, int, int, const char*) override { return -1; }
    int publisher() const override { return 0; }
    bool inMainMenu() const override { return false; }
    std::string socialAccountId() const override { return " "; }
    std::string gameText(const std::string&) const override { return std::string(); }
};

PlatformEnv*& handedIn() {
    static PlatformEnv* env = nullptr;
    return env;
}

}  // namespace

PlatformEnv& PlatformEnv::current() {
    static NotStartedEnv notStarted;
    PlatformEnv* env = handedIn();
    return env ? *env : notStarted;
}

void PlatformEnv::use(PlatformEnv* env) {
    handedIn() = env;
}

bool PlatformEnv::inUse(const PlatformEnv* env) {
    // Null is refused first, since it would otherwise equal the pointer while nothing is handed
    // in.
    return env && handedIn() == env;
}
