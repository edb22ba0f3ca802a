#pragma once
// Scene 3, the main menu: the frame of every main-menu screen (ZQMainMenuLayer) and, above it, the
// push-message layer (ZQPopupLayer). The menu's motion file is loaded while the scene exists. While
// the scene runs it is the main menu the game reaches (MainMenuEnv). GL thread only.

#include <memory>
#include <string>

#include "engine/Ref.h"
#include "game/zq/AbsScene.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/mainmenu/ZQPopupLayer.h"

class MainMenuSceneEnv;

class ZQMainMenuScene : public AbsScene {
 public:
    static constexpr int kSceneId = 3;
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";

    ZQMainMenuScene();
    ~ZQMainMenuScene() override;

    std::string className() const override { return "ZQMainMenuScene"; }

    // Builds the frame and the push layer above it, hands the main menu in and replaces the
    // running scene behind the game's fade. A layer that fails to build is left out.
    void runThisScene() override;

    ZQMainMenuLayer* layer() const { return layer_.get(); }
    ZQPopupLayer* popupLayer() const { return popupLayer_.get(); }

 private:
    engine::WeakRef<ZQMainMenuLayer> layer_;
    engine::WeakRef<ZQPopupLayer> popupLayer_;
    std::unique_ptr<MainMenuSceneEnv> env_;
};
