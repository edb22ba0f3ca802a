#pragma once
// The fight a replay plays, as the replay reads and writes it: both teams of up to four members
// (packed: members 0 to t-1 hold a side's t cards), the number of rounds, each round's action
// records in order and each round's stored result. The game's PVP data answers it for the
// scenes; PlainPvpFight holds one for the tests. GL thread only.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/PvpRecords.h"

class PvpFightData {
 public:
    static constexpr int kMembers = 4;
    virtual ~PvpFightData() = default;
    // A member slot outside 0 to 3 reads as an empty member and is never written.
    virtual _ST_BATTLE_AVATAR GetPVPMember(int i) const = 0;
    virtual _ST_BATTLE_AVATAR GetPVPEnemyMember(int i) const = 0;
    virtual void SetPVPMember(int i, const _ST_BATTLE_AVATAR& member) = 0;
    virtual void SetPVPEnemyMember(int i, const _ST_BATTLE_AVATAR& member) = 0;
    virtual int GetMaxStage() const = 0;
    // Round r's records; empty for a round past the stored ones.
    virtual std::vector<_ST_PVP_BATTLE_HISTORY> GetPVPBattleRoundHistories(int r) const = 0;
    // True when my side won round r; a round never stored reads false (and is then stored).
    virtual bool GetPVPRoundResult(int r) = 0;
};

// A fight held in plain values.
class PlainPvpFight final : public PvpFightData {
 public:
    std::array<_ST_BATTLE_AVATAR, kMembers> mine{};
    std::array<_ST_BATTLE_AVATAR, kMembers> enemy{};
    std::vector<std::vector<_ST_PVP_BATTLE_HISTORY>> rounds;
    std::map<int, bool> results;

    _ST_BATTLE_AVATAR GetPVPMember(int i) const override { return valid(i) ? mine[static_cast<std::size_t>(i)] : _ST_BATTLE_AVATAR{}; }
    _ST_BATTLE_AVATAR GetPVPEnemyMember(int i) const override {
        return valid(i) ? enemy[static_cast<std::size_t>(i)] : _ST_BATTLE_AVATAR{};
    }
    void SetPVPMember(int i, const _ST_BATTLE_AVATAR& m) override {
        if (valid(i)) mine[static_cast<std::size_t>(i)] = m;
    }
    void SetPVPEnemyMember(int i, const _ST_BATTLE_AVATAR& m) override {
        if (valid(i)) enemy[static_cast<std::size_t>(i)] = m;
    }
    int GetMaxStage() const override { return static_cast<int>(results.size()); }
    std::vector<_ST_PVP_BATTLE_HISTORY> GetPVPBattleRoundHistories(int r) const override {
        return r >= 0 && r < static_cast<int>(rounds.size()) ? rounds[static_cast<std::size_t>(r)]
                                                              : std::vector<_ST_PVP_BATTLE_HISTORY>{};
    }
    bool GetPVPRoundResult(int r) override { return results[r]; }

 private:
    static bool valid(int i) { return i >= 0 && i < kMembers; }
};
