#pragma once
// The battle backup object: while a battle runs it collects the running snapshot as one JSON
// object keyed by the decimal texts of the snapshot codes (E_BATTLE_DATA_STRING, BattleSnapshot.h);
// on a resume it holds the decoded state the battle reads back (board, member skill states,
// activated functions, stage effects, set-up skills, score, limit slots). Owned by GameContext.
// GL thread only.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <json/json.h>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/LiveSkillRecords.h"
#include "game/zq/data/SkillDefinition.h"
#include "game/zq/ui/battle/core/PuzzleNode.h"

class ZQBackUpGameData {
 public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 7;
    static constexpr int kSlots = 5;
    static constexpr int kLimitSlots = 6;

    // A decoded board cell: the battle's cell record. Only colour and kind are saved; the square
    // corner is -1, -1 and the position is set by the battle when it reads the board back.
    using PuzzleCell = _ST_PUZZLE_NODE;
    using Board = std::array<std::array<PuzzleCell, kColumns>, kRows>;
    using FunctionMap = std::map<int, _ST_SKILL_FUNC>;
    using SkillMap = std::map<int, _ST_SKILL>;

    ZQBackUpGameData();
    virtual ~ZQBackUpGameData();

    ZQBackUpGameData(const ZQBackUpGameData&) = delete;
    ZQBackUpGameData& operator=(const ZQBackUpGameData&) = delete;

    // Stores value under the decimal text of code, replacing what was there.
    void SetBackUpData(int code, const Json::Value& value);
    // Writes the snapshot into the battle data document of the context's game data (element
    // "S", compact JSON, compressed and Base64-coded) and saves that document. Nothing is written
    // without game data.
    virtual void SaveZQBattleGameData();
    // Resets everything a battle leaves: the three counters, the score, members, stages, the four
    // function maps, the set-up skills, stage effects, the ten skill states, the battle state,
    // the board and the limit slots (back to -1 and 0), and the snapshot (left an empty object).
    // The skill maps filled from the skill tables are kept.
    virtual void ClearBackUpData();

    // The snapshot collected so far: null until the first value is set, an object afterwards.
    const Json::Value& snapshot() const { return snapshot_; }

    // The two 16-bit counters and the 32-bit counter the battle keeps here.
    std::int16_t m_sCounter1 = 0;
    std::int16_t m_sCounter2 = 0;
    std::int32_t m_nCounter3 = 0;

    void SetLimitBlockIndex(int i, std::int32_t value);
    void SetLimitSpecailBlockIndex(int i, std::int32_t value);
    const std::array<std::int32_t, kLimitSlots>& GetLimitBlock() const { return m_arrLimitBlock; }
    const std::array<std::int32_t, kLimitSlots>& GetLimitSpecailBlock() const { return m_arrLimitSpecialBlock; }

    void SetRankingData(const _ST_BATTLE_RANKING& record) { m_score = record; }
    const _ST_BATTLE_RANKING& GetRankingData() const { return m_score; }
    // Copies member into slot i; i outside 0 to 4 is ignored.
    void SetBattleMember(int i, const _ST_BATTLE_AVATAR& member);
    const _ST_BATTLE_AVATAR& GetBattleMember(int i) const;
    std::vector<_ST_BATTLE_STAGE>& stages() { return m_vecStages; }

    // Packs and unpacks a board cell (BattleSnapshot::packCell, unpackCell).
    static int BackupPuzzleDataBySL32(const PuzzleCell& cell);
    static PuzzleCell SL32ByPuzzleData(int value);
    Board& board() { return m_board; }
    const Board& board() const { return m_board; }

    int GetBattleState() const { return m_nBattleState; }
    void SetBattleState(int state) { m_nBattleState = state; }

    FunctionMap& partyFunctions() { return m_mapPartyFunctions; }
    FunctionMap& enemyFunctions() { return m_mapEnemyFunctions; }
    FunctionMap& strategyFunctions() { return m_mapStrategyFunctions; }
    FunctionMap& stageFunctions() { return m_mapStageFunctions; }
    std::map<int, _ST_SKILL_DATA>& setupSkills() { return m_mapSetupSkills; }
    std::array<_ST_SKILL_ATTRIBUTE, kSlots>& partyStates() { return m_arrPartyStates; }
    std::array<_ST_SKILL_ATTRIBUTE, kSlots>& enemyStates() { return m_arrEnemyStates; }
    std::vector<_ST_APPLY_SKILL>& stageEffects() { return m_vecStageEffects; }

    // The skill maps filled from the skill tables.
    SkillMap& GetStageSkillData() { return m_mapStageSkills; }
    SkillMap& GetAvatarNormalSkillData() { return m_mapAvatarSkills; }
    SkillMap& GetEnemyAllSkillData() { return m_mapEnemySkills; }
    // The card-skill map from the card skill table: the leader skills of members 0 and 4 and the
    // active skill of every member with a card (of the given battle data).
    void InitAvatarAllSkillData(class ZQUserBattleData& battle);
    // The enemy-skill map: the skill of every enemy whose HP and skill id are above 0, in the
    // stages from the current one to the last.
    void InitEnemyAllSkillData(class ZQUserBattleData& battle);
    // Stage skills are looked up when a stage starts; nothing is kept ahead.
    void InitStageSkillData() {}

 private:
    Json::Value snapshot_;
    _ST_BATTLE_RANKING m_score;
    std::array<_ST_BATTLE_AVATAR, kSlots> m_arrMembers{};
    std::array<std::int32_t, kLimitSlots> m_arrLimitBlock{};
    std::array<std::int32_t, kLimitSlots> m_arrLimitSpecialBlock{};
    std::vector<_ST_BATTLE_STAGE> m_vecStages;
    Board m_board{};
    int m_nBattleState = 0;
    FunctionMap m_mapPartyFunctions;
    FunctionMap m_mapEnemyFunctions;
    FunctionMap m_mapStrategyFunctions;
    FunctionMap m_mapStageFunctions;
    std::map<int, _ST_SKILL_DATA> m_mapSetupSkills;
    std::array<_ST_SKILL_ATTRIBUTE, kSlots> m_arrPartyStates;
    std::array<_ST_SKILL_ATTRIBUTE, kSlots> m_arrEnemyStates;
    std::vector<_ST_APPLY_SKILL> m_vecStageEffects;
    SkillMap m_mapStageSkills;
    SkillMap m_mapAvatarSkills;
    SkillMap m_mapEnemySkills;
};
