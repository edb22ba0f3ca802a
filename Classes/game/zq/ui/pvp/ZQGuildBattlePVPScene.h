#pragma once
// Scene 6, the replay of a guild-war fight: the PVP replay scene (the same pictures and motion
// files, held and released the same way) with the guild war's screen. GL thread only.

#include "game/zq/ui/pvp/ZQPVPBattleScene.h"

class ZQGuildBattlePVPScene final : public ZQPVPBattleScene {
 public:
    static constexpr int kSceneId = 6;
    std::string className() const override { return "ZQGuildBattlePVPScene"; }

 protected:
    ZQPVPBattleLayer* makeLayer() override;
};
