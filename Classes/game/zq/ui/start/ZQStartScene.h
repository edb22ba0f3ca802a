#pragma once
// Scene 2, the title screen: one start layer, chosen by the publisher, that signs the player in,
// loads the account and waits for the start press (AbsStartLayer). Built again whenever a start
// layer restarts the sign-in. GL thread only.

#include <string>

#include "game/zq/AbsScene.h"

class AbsStartLayer;

class ZQStartScene : public AbsScene {
 public:
    static constexpr int kSceneId = 2;

    std::string className() const override { return "ZQStartScene"; }

    // Builds the publisher's layer, adds it and replaces the running scene behind the game's
    // fade. Without a layer (it failed to initialise) the scene is still shown, empty.
    void runThisScene() override;

    // The start layer of a publisher (autoreleased), or null when it cannot be built; the
    // setting "start_layer" (BuildSettings::kStartLayer) names another one over the publisher.
    static AbsStartLayer* createStartLayer(int publisher);

    AbsStartLayer* layer() const { return layer_; }

 private:
    AbsStartLayer* layer_ = nullptr;  // a child of this scene
};
