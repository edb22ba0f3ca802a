#include "game/zq/ui/start/ZQStartScene.h"

#include "game/zq/GameContext.h"
#include "game/zq/ui/start/ZQFBStartLayer.h"
#include "game/zq/ui/start/ZQHalvoStartLayer.h"
#include "game/zq/ui/start/ZQKAKAOStartLayer.h"
#include "game/zq/ui/start/ZQStartLayer.h"
#include "platform/BuildSettings.h"

AbsStartLayer* ZQStartScene::createStartLayer(int publisher) {
    // The setting builds the layer of an edition this build does not ship, for testing it.
    const std::string chosen = BuildSettings::instance().text(BuildSettings::kStartLayer);
    if (chosen == "halvo") return ZQHalvoStartLayer::create();
    if (chosen == "facebook") return ZQFBStartLayer::create();
    // The publisher's edition (1) signs in with Kakao or as a guest; the maker's (0) has a start
    // layer of its own with a sign-in choice and until it is built starts as this device's
    // guest, the guest path of its choice, as every plain edition does.
    if (publisher == 1) return ZQKAKAOStartLayer::create();
    return ZQStartLayer::create();
}

void ZQStartScene::runThisScene() {
    layer_ = createStartLayer(GameContext::getCtx()->getPublisher());
    if (layer_) addChild(layer_);
    replaceRunningScene();
}
