#pragma once
// Scene 1, the init scene: the first scene after the logos, and the scene the game comes back to
// whenever a server reports maintenance. It holds one ZQInitLayer, which settles the language,
// installs the packaged resources on the first run and prepares the player's game data. GL thread.

#include <string>

#include "game/zq/AbsScene.h"

class ZQInitLayer;

class ZQInitScene : public AbsScene {
 public:
    static constexpr int kSceneId = 1;

    std::string className() const override { return "ZQInitScene"; }

    // Builds the layer, adds it and replaces the running scene behind the game's fade. Without a
    // layer (it failed to initialise) the scene is still shown, empty.
    void runThisScene() override;

    ZQInitLayer* layer() const { return layer_; }

 private:
    ZQInitLayer* layer_ = nullptr;  // a child of this scene
};
