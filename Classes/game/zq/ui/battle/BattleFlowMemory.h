#pragma once
// The battle layer's side of a save point: what GameContext::SaveMemoryScene asks of the battle,
// over the engine-free flow. The board and the skill state go into the battle backup object
// under their codes; the rest is the flow's memory record, which the context writes itself.
// Holds references only; GL thread only.

#include "game/zq/BattleMemorySource.h"

class BattleFlow;
class ZQBackUpGameData;

class BattleFlowMemory final : public BattleMemorySource {
 public:
    BattleFlowMemory(BattleFlow& flow, ZQBackUpGameData& backup) : flow_(flow), backup_(backup) {}

    void SaveMemoryPuzzle() override;
    void SaveMemorySkillBuff() override;
    BattleMemory collectBattleMemory() override;

 private:
    BattleFlow& flow_;
    ZQBackUpGameData& backup_;
};
