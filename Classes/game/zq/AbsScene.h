#pragma once
// The base of the six game scenes. A scene is built by GameContext::CreateScene and shown by
// GameContext::RunScene, which calls runThisScene: the scene builds its layers, adds them and
// replaces the director's running scene with itself behind a fade of kFadeSeconds. GL thread only.

#include "engine/Scene.h"

class AbsScene : public engine::Scene {
 public:
    // Every scene change of the game fades over this long.
    static constexpr float kFadeSeconds = 0.6f;

    virtual void runThisScene() = 0;

 protected:
    // Replaces the running scene with this one behind the game's fade.
    void replaceRunningScene();
};
