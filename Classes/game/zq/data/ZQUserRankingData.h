#pragma once
// The ranking zone's running score: twelve counters (_ST_BATTLE_RANKING) that the battle raises
// as the player clears the battle, stages and enemies, uses skills, clears special blocks, chains
// combos, clears groups and clusters at once and beats a stage in time, and the point table
// "ZQ/data/RankingMapPoint.xml" they are raised by. A member of the game data aggregate; saved in
// and restored from the battle snapshot. Plain data; GL thread only.
//
// Sums saturate at the int range, so a damaged table can never overflow a counter, and an index
// outside a table adds nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/BattleRecords.h"

struct _ST_RANKING_POINT {
    struct ClearTime {
        int minimum = 0;
        int maximum = 0;
        int points = 0;
    };
    static constexpr int kComboValues = 10;
    // The longest list a "count" attribute may ask for.
    static constexpr int kMaxListEntries = 1000;

    int battleClear = 0;                      // "BattleClear"
    int stageClear = 0;                       // "StageClear"
    int useSkill = 0;                         // "UseSkill"
    int killEnemy = 0;                        // "KillEnemy"
    std::array<int, kComboValues> combo{};    // "Combo1": "1" (or "value1") to "10"
    std::array<int, 5> multi{};               // "Multi": double, triple, quad, penta, multi
    std::vector<int> blockCount;              // "BlockCount": "value4" on, one per group size
    std::array<int, 3> specialBlock{};        // "WSpecailBlock", "HSpecailBlock", "CSpecailBlock"
    std::vector<ClearTime> stageClearTime;    // "StageClearTime": "value1" on, "min:max:points"
};

class ZQUserRankingData {
 public:
    // Counter numbers, 1 to 12, in the record's order.
    enum Counter : int {
        kEnemyClear = 1,
        kCombo,
        kMultiClear,
        kUseSkill,
        kClearStageTime,
        kClearStage,
        kBattleClear,
        kBlock,
        kWSpecialBlock,
        kHSpecialBlock,
        kCSpecialBlock,
        kStageTime,
    };

    ZQUserRankingData();
    virtual ~ZQUserRankingData();

    // Reads the point table: from the resource pack when fromPack is set, else from the file at
    // the engine's path (below the writable folder when fromFileUtils is set). A missing file shows
    // "can not get file data" with the path and leaves the table as it was; an absent element
    // leaves its fields as they were.
    void ZQLoadXml(const std::string& path, bool fromFileUtils, bool fromPack);

    // The twelve counters 0; the point table and the new-best flag stay.
    void Clear();
    // The sum of counters 1 to 11 (the stage time is not a score).
    int SumRankingData() const;
    void SetRankingData(const _ST_BATTLE_RANKING& record) { m_score = record; }
    const _ST_BATTLE_RANKING& GetRankingData() const { return m_score; }
    int counter(Counter which) const { return m_score.counters[static_cast<std::size_t>(which) - 1]; }

    void SetBattleClearPoint();
    void SetClearStagePoint();
    void SetUseSkillPoint();
    void SetEnemyClearPoint();
    void SetWSpecailBlockPoint();
    void SetHSpecailBlockPoint();
    void SetCSpecailBlockPoint();
    // Adds the first combo value for a combo of up to 9, the tenth for 10 or more.
    void SetComboPoint(int combo);
    // Adds simultaneous-clear value n (0 double, 1 triple, 2 quad, 3 penta, 4 multi); any other n
    // adds nothing.
    void SetMultiClearPoint(int n);
    // Adds the block-count value of a group of n cleared blocks (entry n - 3; the first below,
    // the last at or past the end; nothing when the table has none).
    void SetBlockPoint(int n);
    // Adds and answers the points of the first stage-clear time range with minimum <= t <
    // maximum; 0 when none holds t.
    int SetClearStageTime(int seconds);
    void SetStageTime(int seconds);
    void SetIsNewSocre(bool best) { m_bNewScore = best; }
    bool GetIsNewSocre() const { return m_bNewScore; }

    const _ST_RANKING_POINT& pointTable() const { return m_points; }
    void setPointTable(const _ST_RANKING_POINT& points) { m_points = points; }

 private:
    void add(Counter which, int points);

    bool m_bNewScore = false;
    _ST_BATTLE_RANKING m_score;
    _ST_RANKING_POINT m_points;
};
