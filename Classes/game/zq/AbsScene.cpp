/*
 * Hands the scene itself to the director with the shared fade length.
 */
#include "game/zq/AbsScene.h"

#include "engine/Director.h"

void AbsScene::replaceRunningScene() {
    engine::Director::instance().replaceScene(this, kFadeSeconds);
}
