#pragma once
// The game's PVP data as the replay reads and writes it: a view over ZQUserPVPData (held by
// reference; it must outlive this). GL thread only.

#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/ui/battle/core/PvpFightData.h"

class UserPvpFightData final : public PvpFightData {
 public:
    explicit UserPvpFightData(ZQUserPVPData& pvp) : pvp_(pvp) {}
    _ST_BATTLE_AVATAR GetPVPMember(int i) const override { return pvp_.GetPVPMember(i); }
    _ST_BATTLE_AVATAR GetPVPEnemyMember(int i) const override { return pvp_.GetPVPEnemyMember(i); }
    void SetPVPMember(int i, const _ST_BATTLE_AVATAR& m) override { pvp_.SetPVPMember(i, m); }
    void SetPVPEnemyMember(int i, const _ST_BATTLE_AVATAR& m) override { pvp_.SetPVPEnemyMember(i, m); }
    int GetMaxStage() const override { return pvp_.GetMaxStage(); }
    std::vector<_ST_PVP_BATTLE_HISTORY> GetPVPBattleRoundHistories(int r) const override {
        return pvp_.GetPVPBattleRoundHistories(r);
    }
    bool GetPVPRoundResult(int r) override { return pvp_.GetPVPRoundResult(r); }

 private:
    ZQUserPVPData& pvp_;
};
