/*
 * Attaches a fresh init layer, then replaces the running scene.
 */
#include "game/zq/ui/init/ZQInitScene.h"

#include "game/zq/ui/init/ZQInitLayer.h"

void ZQInitScene::runThisScene() {
    layer_ = ZQInitLayer::create();
    if (layer_) addChild(layer_);
    replaceRunningScene();
}
