#include "platform/NativeEntries.h"

#include <memory>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "manager/NetworkManager.h"
#include "platform/BuildSettings.h"
#include "platform/GameApplication.h"
#include "platform/StaticObjects.h"

namespace {

void* storedJavaVM = nullptr;

// Constructed when the first application is made, after the director and the audio engine, so
// that at process end the application goes before them.
std::unique_ptr<GameApplication>& applicationSlot() {
    static std::unique_ptr<GameApplication> application;
    return application;
}

}  // namespace

int nativeLibraryLoad(void* javaVM) {
    storedJavaVM = javaVM;
    createStaticObjects();
    return kNativeInterfaceVersion;
}

void* nativeJavaVM() {
    return storedJavaVM;
}

GameApplication* gameApplication() {
    return applicationSlot().get();
}

void setGameServerURLs(const std::string& current, const std::string& base, const std::string& patchList,
                       const std::string& update) {
    // The context keeps the configured base URL (for the version text); the network manager keeps
    // every URL and hands the base URL on to the transport.
    GameContext::getCtx()->setOriginalGameServerURL(base);
    NetworkManager::getNetworkManager()->setURL(current.c_str(), base.c_str(), patchList.c_str(), update.c_str());
}

void nativeInit(int width, int height) {
    engine::Director& director = engine::Director::instance();
    if (director.hasGLView()) {
        engine::trace::emit("native_init_ignored", {{"width", width}, {"height", height}});
        return;
    }
    engine::trace::emit("native_init", {{"width", width}, {"height", height}});
    engine::GLView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));

    const BuildSettings& settings = BuildSettings::instance();
    engine::Audio::instance();
    auto& application = applicationSlot();
    application = std::make_unique<GameApplication>(settings.publisher());

    const std::string base = settings.liveBaseURL();
    setGameServerURLs(base, base, settings.patchListURL(), settings.updateURL());

    application->run();

    application->bindXXOSFuncPtr(&sendJavaEvent);
}

void nativeShutdown() {
    applicationSlot().reset();
    engine::Director& director = engine::Director::instance();
    director.end();
    director.setGLView(nullptr);
}
