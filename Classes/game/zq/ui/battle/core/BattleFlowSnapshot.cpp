// The battle flow's snapshot: the memory save points, the whole-battle snapshot and its digest.

#include <algorithm>
#include <cstdint>
#include <string>

#include <json/writer.h>

#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/BattleRandomPosition.h"

// Adds the board, the icon slots and, in a ranking zone, the stage clock to root. The keys are the
// numeric data codes written as text, so changing a code's value changes the saved format.
void BattleFlow::SaveMemoryPuzzle(Json::Value& root) const {
    Json::Value board(Json::arrayValue);
    for (int r = 0; r < puzzle::kRows; ++r) {
        Json::Value row(Json::arrayValue);
        for (int c = 0; c < puzzle::kColumns; ++c) {
            const _ST_PUZZLE_NODE& cell = board_.cell(r, c);
            // Colour and kind are packed into one value per cell. Rows and columns are kept by
            // array position alone, so the loop order is part of the format.
            row.append(BattleSnapshot::packCell(cell.colour, cell.kind));
        }
        board.append(row);
    }
    root[std::to_string(E_BATTLE_DATA_BOARD)] = board;
    root[std::to_string(E_BATTLE_DATA_MULTI_CLEAR_RATE)] = board_.multiClearRate;
    root[std::to_string(E_BATTLE_DATA_ICON_SLOTS)] = icons_.save();
    if (rankingZone_) {
        root[std::to_string(E_BATTLE_DATA_STAGE_SECONDS)] = stageTime_;
        // While the clock is held for a resume, the saved flag is the one kept for afterwards.
        // Saving the live flag then would record the hold instead of what the clock is to do next.
        root[std::to_string(E_BATTLE_DATA_STAGE_CLOCK_RUNNING)] = clockHeldForResume_ ? clockRunsAfterResume_ : stageTimerRunning_;
    }
    BattleRandomPosition::write(random_, root);
}

// Adds the active functions, the member and enemy states, the stage effects, the stage skill
// values and the skill records to root. The const_cast is there to call the skill's getters from a
// const method, and what they return is only read.
void BattleFlow::SaveMemorySkillBuff(Json::Value& root) const {
    ZQBattleSkill& skill = const_cast<ZQBattleSkill&>(skill_);
    // Writes one function table as an array in the table's own order. The table's keys are not
    // written, so whatever identifies a function has to come from its own GetJson.
    auto functions = [&root](int code, const ZQBattleSkill::FunctionTable& table) {
        Json::Value list(Json::arrayValue);
        for (const auto& entry : table) {
            Json::Value item;
            entry.second.GetJson(item);
            list.append(item);
        }
        root[std::to_string(code)] = list;
    };
    functions(E_BATTLE_DATA_PARTY_FUNCTIONS, skill.GetMyTeamActivatedSkill());
    functions(E_BATTLE_DATA_ENEMY_FUNCTIONS, skill.GetEnemyActivatedSkill());
    functions(E_BATTLE_DATA_STAGE_FUNCTIONS, skill.GetStageActivatedSkill());
    functions(E_BATTLE_DATA_STRATEGY_FUNCTIONS, skill.GetSecretPlanActivatedSkill());

    // A slot without a member (or an enemy slot past the stage) is null.
    Json::Value party(Json::arrayValue);
    Json::Value enemies(Json::arrayValue);
    for (int slot = 0; slot < kSlots; ++slot) {
        // Both getters are dereferenced for every slot below kSlots, so they must return an entry
        // for unused slots too. The count and element tests then decide whether that entry is
        // written.
        const _ST_SKILL_ATTRIBUTE& member = *skill_.GetMyTeamAttribute(slot);
        Json::Value item;
        if (member.memberId > 0 && member.element > 0) member.GetJson(item);
        // The null of an empty slot is appended as well, which keeps the array index equal to the
        // slot number. Skipping it would shift every later member.
        party.append(item);
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        Json::Value enemyItem;
        if (slot < skill_.GetEnemyCount() && enemy.element > 0) enemy.GetJson(enemyItem);
        enemies.append(enemyItem);
    }
    root[std::to_string(E_BATTLE_DATA_PARTY_STATES)] = party;
    root[std::to_string(E_BATTLE_DATA_ENEMY_STATES)] = enemies;

    Json::Value effects(Json::arrayValue);
    for (const _ST_APPLY_SKILL& effect : skill.GetStageSkillVecData()) {
        Json::Value item;
        effect.GetJson(item);
        effects.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_STAGE_EFFECTS)] = effects;

    Json::Value stages(Json::arrayValue);
    // One object per stage in stage order, with the position in the array as the stage index.
    // Stages without a skill are written too, so that the positions hold.
    for (const BattleStageSetup& entry : setup_.stages) {
        Json::Value item(Json::objectValue);
        item["63"] = entry.stage.stageSkillId;
        item["62"] = entry.stage.stageSkillNumber;
        item["58"] = entry.stage.stageValue1;
        item["22"] = entry.stage.stageValue2;
        stages.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_STAGES)] = stages;

    Json::Value records(Json::arrayValue);
    for (const auto& entry : skill.GetMapSkillData()) {
        Json::Value item;
        entry.second.GetJson(item);
        records.append(item);
    }
    root[std::to_string(E_BATTLE_DATA_SETUP_SKILLS)] = records;
}

// Copies the flow's scattered fields into one plain record, which Snapshot passes to
// BattleSnapshot::writeMemory. ranking_ must be set before this is called, since it is
// dereferenced at once.
BattleMemory BattleFlow::collectBattleMemory() const {
    BattleMemory memory;
    const _ST_BATTLE_RANKING& score = ranking_->GetRankingData();
    // The copy has no bound of its own: scoreCounters must have room for every counter in the
    // ranking data.
    std::copy(score.counters.begin(), score.counters.end(), memory.scoreCounters.begin());
    for (int slot = 0; slot < skill_.GetEnemyCount(); ++slot) {
        const _ST_SKILL_ATTRIBUTE& enemy = *skill_.GetEnemyAttribute(slot);
        BattleMemory::Enemy entry;
        entry.currentHP = enemy.HP;
        entry.maxHP = enemy.maxHP;
        entry.secondAttackTurn = enemy.furtherValue;
        memory.enemies.push_back(entry);
    }
    memory.partyCurrentHP = partyHP_;
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto& member = setup_.party[static_cast<std::size_t>(slot)];
        // A slot without a member keeps the default entry, so the party array stays indexed by
        // slot.
        if (member && member->element > 0) memory.party[static_cast<std::size_t>(slot)] = {member->id, member->maxHP};
    }
    // Keeps the saved index on an existing stage: with 3 stages, an index of 3 is saved as 2. The
    // inner max matters when there are no stages, because the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    memory.currentStage = std::clamp(stageIndex_, 0, std::max(0, setup_.stageCount() - 1));
    memory.battleState = battleState_;
    memory.totalSecretPlan = strategy_;
    memory.autoPlay = config_.autoPlayMode;
    memory.autoPlayChosenByUser = config_.autoPlayUser;
    memory.autoPlayLevel = config_.autoAiLevel;
    memory.autoPlayUsesSkills = config_.autoUseSkill;
    memory.autoPlayHPThreshold = config_.autoHP;
    memory.value163 = turn_;
    memory.value164 = stageTurn_;
    memory.value153 = tutorialBattle_;
    memory.value154 = tutorialStep_;
    memory.value155 = board_.tutorialRefillIndex;
    // The clamp comes before the narrowing cast, so an out-of-range value cannot wrap in 8 bits.
    // The lower bound of -1 keeps the value that stands for no permitted line.
    memory.value157 = static_cast<std::int8_t>(std::clamp(permitted_.allowedRow, -1, puzzle::kRows - 1));
    memory.value158 = static_cast<std::int8_t>(std::clamp(permitted_.allowedColumn, -1, puzzle::kColumns - 1));
    memory.value159 = permitted_.fromRow;
    memory.value160 = permitted_.fromColumn;
    memory.value161 = permitted_.toRow;
    memory.value162 = permitted_.toColumn;
    for (int i = 0; i < puzzle::kColours; ++i) {
        memory.limitBlockSlots[static_cast<std::size_t>(i)] = board_.blockLimit(i);
        memory.specialLimitBlockSlots[static_cast<std::size_t>(i)] = board_.specialBlockLimit(i);
    }
    memory.dailyMissionCounters = dailyMissions_;
    return memory;
}

// The three writers fill the same object, so their keys must not overlap: a later one would
// overwrite an earlier one. The two unique counters come from the host, not from the flow.
Json::Value BattleFlow::Snapshot() {
    Json::Value root(Json::objectValue);
    SaveMemoryPuzzle(root);
    SaveMemorySkillBuff(root);
    BattleSnapshot::writeMemory(collectBattleMemory(), host_.skillUniqueCounter(), host_.funcUniqueCounter(), root);
    return root;
}

// Reduces the whole snapshot to 16 hex digits, so two battle states can be compared by a short
// text. Equal snapshots give equal digests, and a new field or key in the snapshot changes the
// digest.
std::string BattleFlow::Digest() {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put out compact text without line breaks.
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, Snapshot());
    std::uint64_t hash = 1469598103934665603ull;
    // Reading the text as unsigned char keeps bytes of 0x80 and above from being sign-extended
    // into the upper bits. The multiplication wraps modulo 2^64, which is well defined for an
    // unsigned type.
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string digits(16, '0');
    // Takes the lowest four bits each time and fills from the right, so leading zeros stay: a hash
    // of 0x1f gives fourteen zeros and then 1f.
    for (int i = 15; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = kHex[hash & 0xf];
        hash >>= 4;
    }
    return digits;
}
