#pragma once
// Scene 4, the puzzle battle. Made by GameContext::CreateScene(4) (or the resume branch of
// scene 3); it loads the battle's two motion files at once and unloads them with the PVP file
// when it goes. runThisScene builds the one ZQBattleLayer from the battle waiting to be played
// (setNextBattle) or else from the battle set-up in the game data, and replaces the running scene
// behind the game's fade. GL thread only.

#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"

#include "game/zq/AbsScene.h"
#include "game/zq/ui/battle/core/BattleSetup.h"

class ZQBattleLayer;
namespace engine {
class Texture;
}

class ZQBattleScene : public AbsScene {
 public:
    static constexpr int kSceneId = 4;

    ZQBattleScene();
    ~ZQBattleScene() override;

    std::string className() const override { return "ZQBattleScene"; }
    void runThisScene() override;

    ZQBattleLayer* layer() const { return layer_; }

    // The battle's pictures held in the texture cache while the scene lives: the particle
    // pictures under "ZQ/Particle/" and the attack pictures under "ZQ/Image/" (a file that cannot
    // be loaded is skipped). The constructor loads them, the destructor drops them.
    static const std::vector<std::string>& PreloadedTextureNames();
    // The particle pictures alone (the replay scenes hold them too).
    static const std::vector<std::string>& ParticleTextureNames();
    void LoadPreTexture();
    void UnLoadPreTexture();
    int preloadedCount() const { return static_cast<int>(preloaded_.size()); }

    // The next battle scene plays this set-up with this seed instead of the game data's (the
    // host's --battle run, tests); it is used once. clearNextBattle drops it.
    static void setNextBattle(const BattleSetup& setup, long seed);
    static void clearNextBattle();

 private:
    ZQBattleLayer* layer_ = nullptr;  // a child of this scene
    std::vector<engine::RefPtr<engine::Texture>> preloaded_;
};
