#pragma once
// The guild-war replay's screen: the PVP replay's screen, member for member, on the guild war's
// layout. GL thread only.

#include "game/zq/ui/pvp/ZQPVPBattleLayer.h"

class ZQGuildBattlePVPLayer final : public ZQPVPBattleLayer {
 public:
    static constexpr const char* kLayout = "ZQGuild_BattlePVP.xml";
    // Autoreleased; null when the engine layer cannot be made.
    static ZQGuildBattlePVPLayer* create();
    std::string className() const override { return "ZQGuildBattlePVPLayer"; }

 private:
    ZQGuildBattlePVPLayer() : ZQPVPBattleLayer(kLayout) {}
};
