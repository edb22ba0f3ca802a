#include "platform/JavaEvents.h"

#include <string>

#include "engine/Director.h"
#include "engine/JavaBridge.h"
#include "platform/GameApplication.h"
#include "platform/NativeEntries.h"
#include "platform/VideoPlayer.h"

namespace {

// Channels that reach Java; any other number is ignored (nothing sent, answer 0).
bool isForwardedChannel(int channel) {
    switch (channel) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 18:
        case 20:
        case 21:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 38:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
            return true;
        default:
            return false;
    }
}

}  // namespace

int sendJavaEvent(int channel, const char* text, int a, int b, const char* text2) {
    if (channel == 8) return 2;
    if (channel == 9) return 1;
    if (!isForwardedChannel(channel)) return 0;
    engine::JavaBridge& bridge = engine::JavaBridge::instance();
    auto method = bridge.findStaticMethod(kJavaEventClass, kJavaEventMethod,
                                          engine::JavaBridge::kStringStringIntIntIntVoid);
    if (!method) return 0;
    bridge.callStaticVoid(*method, std::string(text ? text : ""), std::string(text2 ? text2 : ""), channel, a,
                          b);
    return 0;
}

void nativeSendEvent(int type, const char* /*text*/, const char* /*text2*/, int /*ignored*/, int /*a*/,
                     int /*b*/) {
    // Before start-up there is nothing to hand an answer to.
    if (!engine::Director::instance().hasGLView()) return;
    switch (type) {
        case 35:
            VideoPlayer::SharedPlayer()->returnEndVideo();
            break;
        case 39:
            if (GameApplication* application = gameApplication()) application->pauseSound();
            break;
        case 40:
            if (GameApplication* application = gameApplication()) application->resumeSound();
            break;
        default:
            break;
    }
}
