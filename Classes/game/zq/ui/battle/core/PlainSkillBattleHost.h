/*
 * Lets skill code run against plain fields and leaves a readable trace of what it asked for.
 * Setters write the same counters that the inherited query methods read, so a value changed by one
 * skill is seen by the next query. Presentation calls pass through log into calls, and most timed
 * ones answer with stepSeconds, either alone as a length or added to the delay as an end time.
 * Outcomes that combat would decide are supplied from outside through summonIds, deaths and
 * onEnemyHit.
 */
#pragma once
// A SkillBattleHost over plain values that records every presentation call as one line of text
// ("ChangeBlock from 1 to 5 kind 2 at 0.00"): the battle around the skill dynamics in tests and
// in the scenario tool. Each presentation step takes a fixed length (stepSeconds); values it is
// asked to change are plain fields.
//
// GL thread only, like the engine it feeds.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/zq/ui/battle/core/PlainBattleSkillQuery.h"
#include "game/zq/ui/battle/core/SkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

// Uses SkillBattleHost as the template's base, so the queries and the host calls act on one
// object. The generator is kept by pointer in the base class and must outlive this host.
class PlainSkillBattleHost : public PlainBattleSkillQueryOver<SkillBattleHost> {
 public:
    explicit PlainSkillBattleHost(BattleRandom& random) : PlainBattleSkillQueryOver<SkillBattleHost>(random) {
        icons.InitIconTag();
    }

    bool checkTriggerSwitch = true;
    // Six entries in each table, matching the bounds in limitIndex; change the sizes and that
    // check together.
    int blockLimits[6] = {0, 0, 0, 0, 0, 0};
    int specialBlockLimits[6] = {0, 0, 0, 0, 0, 0};
    float multiClearRate = 1.0f;
    float moveWindow = 0.0f;
    // Enemy ids by slot; a slot without an entry reads as 0.
    std::map<int, int> summonIds;
    std::map<int, SkillDeathResult> deaths;
    BuffIconSlots icons;
    // Read at the moment of each call, so a change affects only later steps.
    float stepSeconds = 0.5f;
    // Every call, in order.
    std::vector<std::string> calls;

    bool checkTrigger() const override { return checkTriggerSwitch; }
    void setTeamHealPoints(int value) override { teamHeal = value; }
    void setStrategyPoints(int value) override { strategy = value; }
    void setStrategyAddMore(int value) override { strategyAdd = value; }
    void setStrategyApplyMore(int value) override { strategyApply = value; }
    // An index outside 0 to 5 reads as 0, and the setters below ignore such an index, so neither
    // touches memory beyond the arrays.
    int blockLimit(int index) const override { return limitIndex(index) ? blockLimits[index] : 0; }
    int specialBlockLimit(int index) const override { return limitIndex(index) ? specialBlockLimits[index] : 0; }
    void setBlockLimit(int index, int value) override {
        if (limitIndex(index)) blockLimits[index] = value;
    }
    void setSpecialBlockLimit(int index, int value) override {
        if (limitIndex(index)) specialBlockLimits[index] = value;
    }
    void SetMutilClearRate(float rate) override { multiClearRate = rate; }
    // The field holds the running total while the trace shows the single increment, signed: 1.5 is
    // logged as "MovingTime +1.50".
    void addMoveWindow(float seconds) override {
        moveWindow += seconds;
        log("MovingTime %+.2f", seconds);
    }
    int stageSummonId(int slot) const override {
        const auto found = summonIds.find(slot);
        return found == summonIds.end() ? 0 : found->second;
    }
    BuffIconSlots& buffIcons() override { return icons; }
    void CreateBuff() override {
        for (int tag : icons.removeList) {
            log("RemoveIcon %d", tag);
            icons.RemoveIconTag(tag);
        }
        for (int tag : icons.runOutList) log("BuffIconEnd %d", tag);
    }

    // Answers the length alone; the caller has to add the delay itself.
    float PlayEffect_Sequence(float delay, int number) override {
        log("PlayEffect_Sequence %d at %.2f", number, delay);
        return stepSeconds;
    }
    float PlayEffect_7(float delay, int number) override {
        log("PlayEffect_7 %d at %.2f", number, delay);
        return stepSeconds;
    }
    float RunTeamHPCounter(int from, int to, float delay) override {
        log("TeamHP %d -> %d at %.2f", from, to, delay);
        return stepSeconds;
    }
    void SetTeamHPCounter(int teamMax, int hp) override { log("TeamHPCounter %d/%d", hp, teamMax); }
    float RunEnemyHPGauge(int slot, int from, int to, float delay) override {
        log("EnemyHP %d: %d -> %d at %.2f", slot, from, to, delay);
        return stepSeconds;
    }
    // Answers an end time: a delay of 1.0 with the default step of 0.5 gives 1.5.
    float ShowSkillBuff(int enemySlot, float delay, const char* effectName) override {
        log("ShowSkillBuff %d %s at %.2f", enemySlot, effectName, delay);
        return delay + stepSeconds;
    }
    void SetEnemyAttackTurnCount(int slot, int value, float) override { log("EnemyAttackTurn %d: %d", slot, value); }
    // Takes no time, unlike the enemy gauge below, which ends one step after its delay.
    float SetAvatarSkillGauge(int slot, int counter, float) override {
        log("SkillGauge %d: %d", slot, counter);
        return 0.0f;
    }
    float SetEnemySkillGauge(int slot, int turn, int maxTurn, float delay) override {
        log("EnemySkillGauge %d: %d/%d", slot, turn, maxTurn);
        return delay + stepSeconds;
    }
    void ShowEnemySkillGauge(int slot, int on) override { log("ShowEnemySkillGauge %d %d", slot, on); }
    void ShowEnemyAttackTurn(int slot, bool on) override { log("ShowEnemyAttackTurn %d %d", slot, on ? 1 : 0); }
    float ShowActiveSkillEffectTrigger(const _ST_TARGET_LIST& targets, int number, float delay) override {
        log("ShowActiveSkillEffectTrigger %d on %zu at %.2f", number, targets.myTeam.size() + targets.enemies.size(),
            delay);
        return stepSeconds;
    }
    float ChangeBlock(float delay, int fromColour, int toColour, int kind, int effect) override {
        log("ChangeBlock from %d to %d kind %d effect %d at %.2f", fromColour, toColour, kind, effect, delay);
        return delay + stepSeconds;
    }
    // Replaces the limit and does not add to it. A call with an index out of range changes nothing
    // but is still logged.
    void ChangeLimitsBlock(int index, int amount) override {
        setBlockLimit(index, amount);
        log("ChangeLimitsBlock %d %d", index, amount);
    }
    void ChangeLimitsSpecialBlock(int index, int amount) override {
        setSpecialBlockLimit(index, amount);
        log("ChangeLimitsSpecialBlock %d %d", index, amount);
    }
    // Adds to the points, where setStrategyPoints replaces them: 5 points and a change of -3 leave
    // 2, logged with the sign. There is no lower bound.
    void SetTotalSecretPlanAni(int points, float delay) override {
        strategy += points;
        log("SecretPlanPoints %+d at %.2f", points, delay);
    }
    float AttackAvatarBySkill(int ownerSlot, const _ST_TARGET_LIST& targets, int amountType, float delay) override {
        log("AttackAvatarBySkill by %d on %zu type %d at %.2f", ownerSlot, targets.myTeam.size(), amountType, delay);
        return delay + stepSeconds;
    }
    float AttackEnemyBySkill(int skillId, int ownerSlot, int enemySlot, int damage, float delay) override {
        log("AttackEnemyBySkill %d by %d on %d damage %d at %.2f", skillId, ownerSlot, enemySlot, damage, delay);
        // Runs after the line is logged, so lines caused by the callback follow the attack in the
        // trace. The test is needed because calling an empty std::function throws.
        if (onEnemyHit) onEnemyHit(enemySlot, damage);
        return delay + stepSeconds;
    }
    void PlaySkillSound(float, int index) override { log("PlaySkillSound %d", index); }
    float ResurrectionSkill(int slot, float delay, bool) override {
        log("Resurrection %d at %.2f", slot, delay);
        return stepSeconds;
    }
    float SelfDestructSkill(int slot, float delay, bool) override {
        log("SelfDestruct %d at %.2f", slot, delay);
        return stepSeconds;
    }
    float SummonsSkill(int slot, int enemyId, float delay, bool) override {
        log("Summons %d id %d at %.2f", slot, enemyId, delay);
        return stepSeconds;
    }
    // The outcome comes from the deaths table; a slot without an entry gets a default-constructed
    // result.
    SkillDeathResult EnemySkillDeath(int slot, float delay) override {
        log("EnemySkillDeath %d at %.2f", slot, delay);
        const auto found = deaths.find(slot);
        return found == deaths.end() ? SkillDeathResult{} : found->second;
    }
    void callback_RemoveSkill(int enemySlot, float delay) override {
        log("callback_RemoveSkill %d at %.2f", enemySlot, delay);
    }

    // What an attack on an enemy does to it (the combat code's part); none by default.
    std::function<void(int enemySlot, int damage)> onEnemyHit;

    // Compares whole lines, so the text must match to the last digit, with times rounded to two
    // decimals.
    bool called(const std::string& line) const {
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

 private:
    static bool limitIndex(int index) { return index >= 0 && index < 6; }

    // The arguments go through C varargs: floats arrive as doubles, and text must be passed as
    // const char*, not as std::string.
    template <class... Args>
    void log(const char* format, Args... args) {
        // The first pass only measures, and its result leaves out the terminator: "PlaySkillSound
        // 3" gives 16, so the buffer below has 17 bytes.
        const int length = std::snprintf(nullptr, 0, format, args...);
        if (length < 0) return;
        std::string line(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(&line[0], line.size(), format, args...);
        // Cuts off the terminator written by the second pass; left in, it would make the
        // comparisons in called fail.
        line.resize(static_cast<std::size_t>(length));
        calls.push_back(std::move(line));
    }
};
