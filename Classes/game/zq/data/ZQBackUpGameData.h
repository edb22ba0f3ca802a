#pragma once
// The battle backup object: while a battle runs it collects the running snapshot as one JSON
// object keyed by the decimal texts of the snapshot codes; on a resume it holds the decoded state
// the battle reads back. Owned by GameContext. GL thread only.
//
// It holds the snapshot only; decoding the battle state, the board packing and the skill tables
// are not part of it.

#include <json/json.h>

class ZQBackUpGameData {
 public:
    ZQBackUpGameData();
    virtual ~ZQBackUpGameData();

    ZQBackUpGameData(const ZQBackUpGameData&) = delete;
    ZQBackUpGameData& operator=(const ZQBackUpGameData&) = delete;

    // Stores value under the decimal text of code, replacing what was there.
    void SetBackUpData(int code, const Json::Value& value);
    // Keeps the snapshot in memory; it is not written to a resume document. Traced as
    // "battle_snapshot_saved" with the number of codes held.
    virtual void SaveZQBattleGameData();
    // Empties the snapshot (it stays an object).
    virtual void ClearBackUpData();

    // The snapshot collected so far: null until the first value is set, an object afterwards.
    const Json::Value& snapshot() const { return snapshot_; }

 private:
    Json::Value snapshot_;
};
