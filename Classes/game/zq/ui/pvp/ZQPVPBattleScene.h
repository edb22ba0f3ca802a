#pragma once
// Scene 5, the replay of a PVP fight the server decided (single combat or tournament). Made by
// GameContext::CreateScene(5) after an enter reply filled the game's PVP data: it loads the
// replay's pictures into the texture cache and its motion files (the common PVP file and one file
// per special action id above 20, an even id sharing the odd id's file) and releases them all when
// it goes. runThisScene builds the one ZQPVPBattleLayer and replaces the running scene behind the
// game's fade. ZQGuildBattlePVPScene is the same scene on the guild war's layout. GL thread only.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/AbsScene.h"

class ZQPVPBattleLayer;
namespace engine {
class Texture;
}

class ZQPVPBattleScene : public AbsScene {
 public:
    static constexpr int kSceneId = 5;

    ZQPVPBattleScene();
    ~ZQPVPBattleScene() override;

    std::string className() const override { return "ZQPVPBattleScene"; }
    void runThisScene() override;

    ZQPVPBattleLayer* layer() const { return layer_; }

    // The 36 thunder pictures (a dummy between each pair) and the 15 particle pictures; those
    // that load are held in the texture cache while the scene lives.
    static const std::vector<std::string>& PreloadedTextureNames();
    void UnLoadPreTexture();
    int preloadedCount() const { return static_cast<int>(preloaded_.size()); }
    // The motion files this scene loaded (released with it).
    const std::vector<std::string>& motionFiles() const { return motionFiles_; }

 protected:
    // The layer this scene plays the fight on.
    virtual ZQPVPBattleLayer* makeLayer();

 private:
    ZQPVPBattleLayer* layer_ = nullptr;  // a child of this scene
    std::vector<engine::RefPtr<engine::Texture>> preloaded_;
    std::vector<std::string> motionFiles_;
};
