/*
 * Keeps a battle backup in two separate forms: a JSON snapshot collected value by value, and typed
 * members holding the board, party, stages and effects. SetBackUpData and SaveZQBattleGameData
 * deal only with the snapshot, and the typed setters leave it alone. ClearBackUpData resets both
 * forms. The avatar and enemy skill maps stand apart: each is rebuilt from the live battle data by
 * its own Init call, which empties it first.
 */
#include "game/zq/data/ZQBackUpGameData.h"

#include <string>

#include "game/zq/GameContext.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/SkillTables.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQUserGameData.h"

ZQBackUpGameData::ZQBackUpGameData() {
    // The starting values of limit slots and skill states match those ClearBackUpData restores, so
    // a new object and a cleared one look alike here; change both together.
    m_arrLimitBlock.fill(-1);
    m_arrLimitSpecialBlock.fill(0);
    for (auto& state : m_arrPartyStates) state.Clear();
    for (auto& state : m_arrEnemyStates) state.Clear();
}

ZQBackUpGameData::~ZQBackUpGameData() = default;

void ZQBackUpGameData::SetBackUpData(int code, const Json::Value& value) {
    // Indexing a null JSON value by text turns it into an object, so the first call needs no
    // setup. Code 12 is stored under "12", and setting it again replaces the value.
    snapshot_[std::to_string(code)] = value;
}

void ZQBackUpGameData::SaveZQBattleGameData() {
    ZQUserGameData* data = GameContext::getCtx()->getZQUserGameData();
    if (!data) return;
    // Saving before anything was set encodes an empty object instead of null.
    if (snapshot_.isNull()) snapshot_ = Json::Value(Json::objectValue);
    // The encoded text has to be in the document before the document is saved, or the file would
    // keep the previous snapshot.
    data->SetZQBattleData("S", BattleSnapshot::encode(snapshot_));
    data->SaveZQBattleDataXML();
}

void ZQBackUpGameData::ClearBackUpData() {
    // Everything a battle leaves goes, so nothing of one battle can reach the next.
    m_sCounter1 = 0;
    m_sCounter2 = 0;
    m_nCounter3 = 0;
    m_score = _ST_BATTLE_RANKING{};
    m_arrMembers.fill(_ST_BATTLE_AVATAR{});
    m_vecStages.clear();
    m_board = Board{};
    m_nBattleState = 0;
    m_mapPartyFunctions.clear();
    m_mapEnemyFunctions.clear();
    m_mapStrategyFunctions.clear();
    m_mapStageFunctions.clear();
    m_mapSetupSkills.clear();
    for (auto& state : m_arrPartyStates) state.Clear();
    for (auto& state : m_arrEnemyStates) state.Clear();
    m_vecStageEffects.clear();
    m_arrLimitBlock.fill(-1);
    m_arrLimitSpecialBlock.fill(0);
    snapshot_ = Json::Value(Json::objectValue);
}

void ZQBackUpGameData::SetLimitBlockIndex(int i, std::int32_t value) {
    if (i < 0 || i >= kLimitSlots) return;
    m_arrLimitBlock[static_cast<std::size_t>(i)] = value;
}

void ZQBackUpGameData::SetLimitSpecailBlockIndex(int i, std::int32_t value) {
    if (i < 0 || i >= kLimitSlots) return;
    m_arrLimitSpecialBlock[static_cast<std::size_t>(i)] = value;
}

void ZQBackUpGameData::SetBattleMember(int i, const _ST_BATTLE_AVATAR& member) {
    if (i < 0 || i >= kSlots) return;
    m_arrMembers[static_cast<std::size_t>(i)] = member;
}

const _ST_BATTLE_AVATAR& ZQBackUpGameData::GetBattleMember(int i) const {
    // Shared by all out-of-range calls and never destroyed between them, so the returned reference
    // stays valid.
    static const _ST_BATTLE_AVATAR empty;
    if (i < 0 || i >= kSlots) return empty;
    return m_arrMembers[static_cast<std::size_t>(i)];
}

int ZQBackUpGameData::BackupPuzzleDataBySL32(const PuzzleCell& cell) {
    return BattleSnapshot::packCell(cell.colour, cell.kind);
}

ZQBackUpGameData::PuzzleCell ZQBackUpGameData::SL32ByPuzzleData(int value) {
    const BattleSnapshot::Cell unpacked = BattleSnapshot::unpackCell(value);
    PuzzleCell cell;
    cell.colour = unpacked.colour;
    cell.kind = unpacked.kind;
    return cell;
}

void ZQBackUpGameData::InitAvatarAllSkillData(ZQUserBattleData& battle) {
    m_mapAvatarSkills.clear();
    const SkillTable& table = SkillTables::shared().avatarSkills();
    const auto keep = [&](int id) {
        // A skill shared by several members is copied once. The entry is created only after the
        // table lookup succeeds, so an unknown id leaves no blank skill in the map.
        if (id <= 0 || m_mapAvatarSkills.count(id)) return;
        if (const _ST_SKILL* skill = table.find(id)) m_mapAvatarSkills[id] = *skill;
    };
    for (int slot = 0; slot < kSlots; ++slot) {
        const _ST_BATTLE_AVATAR& member = battle.GetBattleMember(slot);
        if (member.cardId() <= 0) continue;
        // Only the first and last of the five slots contribute a leader skill; the active skill
        // below is kept for each filled slot.
        if (slot == 0 || slot == 4) keep(member.leaderSkillId);
        keep(member.activeSkillId);
    }
}

void ZQBackUpGameData::InitEnemyAllSkillData(ZQUserBattleData& battle) {
    m_mapEnemySkills.clear();
    const SkillTable& table = SkillTables::shared().enemySkills();
    // Stages already passed are left out: with three stages and current stage 1, stages 1 and 2
    // are visited. A current stage at or past the end visits none and leaves the map empty.
    for (std::size_t s = battle.GetCurrentStage(); s < battle.stages().size(); ++s) {
        for (const _ST_BATTLE_ENEMY& enemy : battle.stages()[s].enemies) {
            if (enemy.HP <= 0 || enemy.skillId <= 0 || m_mapEnemySkills.count(enemy.skillId)) continue;
            if (const _ST_SKILL* skill = table.find(enemy.skillId)) m_mapEnemySkills[enemy.skillId] = *skill;
        }
    }
}
