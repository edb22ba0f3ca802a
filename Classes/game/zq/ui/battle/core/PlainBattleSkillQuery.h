#pragma once
// A BattleSkillQuery over plain values, and a scripted battle generator: the battle around the
// skill engine when there is no battle layer (the skill tools, tests, headless checks). Every
// counter is a public field; records and texts are looked up in small maps.
//
// GL thread only, like the engine it feeds.

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/zq/ui/battle/core/BattleRandom.h"
#include "game/zq/ui/battle/core/BattleSkillQuery.h"

// Hands out the values it was given, in order; past the end it gives 0 and counts the draw, so
// a script that was too short shows instead of repeating itself.
class ScriptedBattleRandom : public BattleRandom {
 public:
    ScriptedBattleRandom() = default;
    explicit ScriptedBattleRandom(std::vector<long> values) : values_(std::move(values)) {}

    // Scripts rolls of lrand48() % 100 + 1: each roll r of 1 to 100 becomes the draw r - 1.
    static ScriptedBattleRandom percentRolls(const std::vector<int>& rolls) {
        std::vector<long> draws;
        for (int roll : rolls) draws.push_back(roll - 1);
        return ScriptedBattleRandom(std::move(draws));
    }

    long next() override {
        if (position_ < values_.size()) return values_[position_++];
        ++overrun_;
        return 0;
    }

    std::size_t drawn() const { return position_ + overrun_; }
    std::size_t overrun() const { return overrun_; }

 private:
    std::vector<long> values_;
    std::size_t position_ = 0;
    std::size_t overrun_ = 0;
};

// Over BattleSkillQuery itself, or over an interface derived from it (SkillBattleHost).
template <class Base>
class PlainBattleSkillQueryOver : public Base {
 public:
    explicit PlainBattleSkillQueryOver(BattleRandom& random) : random_(&random) {}

    std::map<int, SkillMemberRecord> team;
    std::map<int, SkillMemberRecord> enemies;
    std::map<int, SkillTexts> texts;
    std::map<int, int> attackTargets;
    int advantagedHits = 0;
    std::vector<int> allAttack;
    int teamHeal = 0;
    std::map<int, int> blocks;
    std::map<int, int> specialBlocks;
    std::map<int, int> clearedBlocks;
    int combo = 0;
    int multiCombo = 0;
    std::map<int, int> attackPoints;
    std::map<int, int> longestRuns;
    int strategy = 0;
    int strategyAdd = 0;
    int strategyApply = 0;
    int battleTurn = 0;
    int stage = 0;
    int battleStageTurn = 0;
    std::vector<int> removedIconTags;

    BattleRandom& battleRandom() override { return *random_; }
    std::optional<SkillMemberRecord> teamMemberRecord(int slot) const override { return find(team, slot); }
    std::optional<SkillMemberRecord> stageEnemyRecord(int slot) const override { return find(enemies, slot); }
    SkillTexts skillTexts(SkillNameSource, int id) const override {
        const auto found = texts.find(id);
        return found == texts.end() ? SkillTexts{"NoSkill", ""} : found->second;
    }
    int attackEnemySlot(int teamSlot) const override {
        const auto found = attackTargets.find(teamSlot);
        return found == attackTargets.end() ? -1 : found->second;
    }
    int advantagedHitCount() const override { return advantagedHits; }
    std::vector<int>& allAttackColours() override { return allAttack; }
    int teamHealPoints() const override { return teamHeal; }
    int blockCount(int colour) const override { return value(blocks, colour); }
    int specialBlockCount(int kind) const override { return value(specialBlocks, kind); }
    int clearBlockCount(int colour) const override { return value(clearedBlocks, colour); }
    int comboCount() const override { return combo; }
    int multiComboCount() const override { return multiCombo; }
    int attackPointSum(int slot) const override { return value(attackPoints, slot); }
    int longestRun(int index) const override { return value(longestRuns, index); }
    int strategyPoints() const override { return strategy; }
    int strategyAddMore() const override { return strategyAdd; }
    int strategyApplyMore() const override { return strategyApply; }
    int turn() const override { return battleTurn; }
    int stageIndex() const override { return stage; }
    int stageTurn() const override { return battleStageTurn; }
    void removeIconTag(int iconTag) override { removedIconTags.push_back(iconTag); }

 private:
    template <class T>
    static std::optional<T> find(const std::map<int, T>& map, int key) {
        const auto found = map.find(key);
        if (found == map.end()) return std::nullopt;
        return found->second;
    }
    static int value(const std::map<int, int>& map, int key) {
        const auto found = map.find(key);
        return found == map.end() ? 0 : found->second;
    }

    BattleRandom* random_;
};

using PlainBattleSkillQuery = PlainBattleSkillQueryOver<BattleSkillQuery>;
