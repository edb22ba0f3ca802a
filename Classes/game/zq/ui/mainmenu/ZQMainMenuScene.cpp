#include "game/zq/ui/mainmenu/ZQMainMenuScene.h"

#include "game/zq/ui/mainmenu/MainMenuSceneEnv.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/mainmenu/ZQPopupLayer.h"
#include "manager/ActionManager.h"

ZQMainMenuScene::ZQMainMenuScene() {
    // A file that cannot be loaded has shown its message box already; the menu runs on without
    // its effects.
    static_cast<void>(ZQ::ActionManager::getActionManager()->LoadXML(kMotionFile));
}

ZQMainMenuScene::~ZQMainMenuScene() {
    ZQ::ActionManager::getActionManager()->RemoveXML(kMotionFile);
}

void ZQMainMenuScene::runThisScene() {
    // Handed in before the frame is built: building it already redraws the bars.
    env_ = std::make_unique<MainMenuSceneEnv>();
    if (ZQMainMenuLayer* layer = ZQMainMenuLayer::create(this)) {
        layer_.reset(layer);
        env_->setLayer(layer);
        addChild(layer);
        layer->initView();
    }
    if (ZQPopupLayer* popups = ZQPopupLayer::create()) {
        popupLayer_.reset(popups);
        addChild(popups);
        popups->initView();
    }
    replaceRunningScene();
}
