// The battle flow as host of the skill engine and the combat: member records, block counts and
// limits, and the effects of skills on the board and the members.

#include <algorithm>
#include <vector>

#include "game/zq/ui/battle/core/BattleFlow.h"

namespace {

// Limits are indexed from 0 to kColours - 1, unlike the block counts below, which take colours
// from 1. A bad index makes the setters do nothing and the getters return 0.
bool validLimitIndex(int index) {
    return index >= 0 && index < puzzle::kColours;
}

// Sets one colour's limit (special: its special blocks') and keeps every other limit as it is.
void changeLimit(PuzzleBoard& board, int index, int value, bool special) {
    if (!validLimitIndex(index)) return;
    int limits[puzzle::kColours];
    int specialLimits[puzzle::kColours];
    // setLimits takes both tables in one call, so both are read back in full first. An entry
    // missed here would reach the board uninitialised.
    for (int i = 0; i < puzzle::kColours; ++i) {
        limits[i] = board.blockLimit(i);
        specialLimits[i] = board.specialBlockLimit(i);
    }
    (special ? specialLimits : limits)[index] = value;
    board.setLimits(limits, specialLimits);
}

}  // namespace

std::optional<SkillMemberRecord> BattleFlow::teamMemberRecord(int slot) const {
    if (slot < 0 || slot >= kSlots) return std::nullopt;
    return setup_.party[static_cast<std::size_t>(slot)];
}

std::optional<SkillMemberRecord> BattleFlow::stageEnemyRecord(int slot) const {
    const _ST_BATTLE_STAGE* stage = currentStage();
    // The list may hold fewer or more enemies than kSlots, so the slot has to pass both bounds
    // before it is used as an index.
    if (!stage || slot < 0 || slot >= static_cast<int>(stage->enemies.size()) || slot >= kSlots) return std::nullopt;
    const _ST_BATTLE_ENEMY& enemy = stage->enemies[static_cast<std::size_t>(slot)];
    // HP 0 or below marks an empty slot (an enemy dead on arrival).
    if (enemy.element <= 0 || enemy.HP <= 0) return std::nullopt;
    // Copied field by field because the two types use different names: recovery becomes RP,
    // attackTurns becomes maxAttackTurn and secondAttackTurns becomes furtherCounter.
    SkillMemberRecord record;
    record.id = enemy.enemyId;
    record.element = enemy.element;
    record.rank = enemy.rank;
    record.level = enemy.level;
    record.maxSkillTurn = enemy.maxSkillTurns;
    record.maxHP = enemy.maxHP;
    record.RP = enemy.recovery;
    record.AP = enemy.attack;
    record.DP = enemy.defence;
    record.AGP = enemy.agility;
    record.maxAttackTurn = enemy.attackTurns;
    record.leaderSkillId = enemy.leaderSkillId;
    record.activeSkillId = enemy.skillId;
    record.furtherCounter = enemy.secondAttackTurns;
    return record;
}

int BattleFlow::attackEnemySlot(int teamSlot) const {
    const _ST_SKILL_ATTRIBUTE* member = skill_.GetMyTeamAttribute(teamSlot);
    if (!member || member->memberId <= 0) return -1;
    // The cast lets this const method call a search that needs a non-const combat_, so do not
    // assume that combat_ is unchanged after the call.
    return const_cast<BattleCombat&>(combat_).FindAttackEnemy(*member);
}

// The board fills a table of seven and this returns one entry of it. Colours run from 1 to 6; a
// colour of 7 would read past the end of the table, so it gives 0 instead.
int BattleFlow::blockCount(int colour) const {
    if (colour < 1 || colour > 6) return 0;
    int counts[7] = {};
    board_.GetBlockCount(counts);
    return counts[colour];
}

// Kinds stop at 4, although the table handed to the board has seven entries like the one for
// colours.
int BattleFlow::specialBlockCount(int kind) const {
    if (kind < 1 || kind > 4) return 0;
    int counts[7] = {};
    board_.GetSpecialBlockCount(counts);
    return counts[kind];
}

int BattleFlow::clearBlockCount(int colour) const {
    if (colour < 1 || colour > 6) return 0;
    int counts[7] = {};
    board_.GetClearBlockCount(counts);
    return counts[colour];
}

int BattleFlow::attackPointSum(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    return combat_.attackPointSum[static_cast<std::size_t>(slot)];
}

int BattleFlow::longestRun(int index) const {
    if (index < 0 || index >= BattleCombat::kColours) return 0;
    return combat_.longestAttackRun[static_cast<std::size_t>(index)];
}

int BattleFlow::blockLimit(int index) const {
    // A caller cannot tell a limit of 0 from an index out of range.
    return validLimitIndex(index) ? board_.blockLimit(index) : 0;
}

int BattleFlow::specialBlockLimit(int index) const {
    return validLimitIndex(index) ? board_.specialBlockLimit(index) : 0;
}

void BattleFlow::setBlockLimit(int index, int value) {
    changeLimit(board_, index, value, false);
}

void BattleFlow::setSpecialBlockLimit(int index, int value) {
    changeLimit(board_, index, value, true);
}

void BattleFlow::CreateBuff() {
    // The presenter gets both lists before the tags are taken out of icons_. The loop below walks
    // removeList itself, so RemoveIconTag must leave that list alone.
    presenter_.CreateBuff(icons_.removeList, icons_.runOutList);
    for (int tag : icons_.removeList) icons_.RemoveIconTag(tag);
}

float BattleFlow::ChangeBlock(float delay, int fromColour, int toColour, int kind, int effect) {
    const std::vector<PuzzleBlockChange> changes = board_.ChangeBlock(fromColour, toColour, kind);
    for (const PuzzleBlockChange& change : changes) {
        board_.ApplyBlockChange(change);
        // The hinted block no longer has the hint's colour.
        if (hint_.colour != 0 && change.row == hint_.fromRow && change.column == hint_.fromColumn) {
            // Passing false leaves hintDone_ clear, so FrameMove may look for another hint after
            // the idle time. It also sets hint_.colour to 0, which makes the test above fail for
            // the remaining changes.
            HideSolutionIndicator(false);
        }
    }
    return presenter_.ChangeBlock(delay, changes, effect);
}

void BattleFlow::SetTotalSecretPlanAni(int points, float delay) {
    // The total stays between 0 and kTotalStrategyLimit, but the presenter is given the unclamped
    // points. With a total of 2 and points of -5, strategy_ becomes 0 and the presenter still
    // receives -5.
    strategy_ = std::clamp(strategy_ + points, 0, kTotalStrategyLimit);
    presenter_.SetTotalSecretPlanAni(points, delay);
}

float BattleFlow::AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType, float delay) {
    combat_.AttackAvatarBySkill(ownerSlot, targets, amountType);
    return presenter_.AttackAvatarBySkill(ownerSlot, targets, amountType, delay);
}

float BattleFlow::AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) {
    const float end = combat_.AttackEnemyBySkill(skillId, ownerSlot, enemySlot, damage, delay);
    // Combat and presenter each return an end time; the later one is returned, so a caller waiting
    // for it waits for both.
    return std::max(end, presenter_.AttackEnemyBySkill(skillId, ownerSlot, enemySlot, damage, delay));
}

float BattleFlow::ResurrectionSkill(int slot, float delay, bool) {
    // The leading :: picks the free function; without it the name would find this method. If it
    // reports failure, nothing is shown and no time is added.
    if (!::ResurrectionSkill(skill_, slot, true)) return 0.0f;
    return presenter_.EnemyChange(slot, delay, 0);
}

float BattleFlow::SelfDestructSkill(int slot, float delay, bool) {
    if (!::SelfDestructSkill(skill_, slot, true)) return 0.0f;
    return presenter_.EnemyChange(slot, delay, 0);
}

float BattleFlow::SummonsSkill(int slot, int enemyId, float delay, bool) {
    return presenter_.EnemyChange(slot, delay, enemyId);
}

SkillDeathResult BattleFlow::EnemySkillDeath(int slot, float delay) {
    SkillDeathResult result;
    const _ST_BATTLE_STAGE* stage = currentStage();
    if (stage && slot >= 0 && slot < static_cast<int>(stage->enemies.size())) {
        const _ST_BATTLE_ENEMY& enemy = stage->enemies[static_cast<std::size_t>(slot)];
        // A boss needs both marks: one on the stage and one on the enemy.
        result.boss = stage->boss != 0 && enemy.bossMark != 0;
        _ST_ATTACKORB hit;
        FillDrop(enemy, hit);
        result.dropped = hit.dropKind != kDropNone;
        if (result.dropped) combat_.ReceiveDrop(hit);
    }
    // A slot outside the stage's list yields no drop, and one outside kSlots sets no flag, but the
    // presenter and the ranking are told in either case.
    if (slot >= 0 && slot < kSlots) skillDeathShown_[static_cast<std::size_t>(slot)] = true;
    presenter_.EnemySkillDeath(slot, delay);
    rankingEnemyKilled(delay);
    return result;
}
