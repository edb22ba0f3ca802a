#include "game/zq/ui/start/ZQStartScene.h"

#include "game/zq/GameContext.h"
#include "game/zq/ui/start/ZQStartLayer.h"

AbsStartLayer* ZQStartScene::createStartLayer(int publisher) {
    // The publisher's edition (1) and the maker's (0) have start layers of their own with a
    // sign-in choice; until they are built, both start as this device's guest, which is the
    // guest path of either.
    static_cast<void>(publisher);
    return ZQStartLayer::create();
}

void ZQStartScene::runThisScene() {
    layer_ = createStartLayer(GameContext::getCtx()->getPublisher());
    if (layer_) addChild(layer_);
    replaceRunningScene();
}
