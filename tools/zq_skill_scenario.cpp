// zq-skill-scenario: runs skill functions on a small battle, turn by turn, without the battle
// layer, and prints what a player would see change: the functions fired, the host calls they
// made (gauges, effects, icons), the lasting effects on each member with their counters, the
// effects that ran out, the damage of party hits, skill hits and enemy attacks, and the stats of
// every member and enemy after each turn.
//
//   zq-skill-scenario FILE
//
// FILE is a JSON object:
//   "members":  up to 5 party members {"id", "element", "maxHP", "AP", "DP", "RP", "AGP",
//               "maxSkillTurn", "activeSkill"}; slot = position;
//   "enemies":  up to 5 enemies of the stage, the same keys plus "maxAttackTurn";
//   "teamHP":   the party's HP at the start (default: the sum of max HP);
//   "checkTrigger": whether function triggers are tested (default true);
//   "turns":    how many turns to run (0 to 1000);
//   "stages":   [{"turn": T, "stage": S}] the stage index from turn T on;
//   "effects":  [{"turn": T (default 1), "skill": skill id (its kind is id / 10000), "owner": slot
//               0 to 4, "ownerIsEnemy", "type", "amount", "retention", "target", "when",
//               "trigger" (texts as the skill data writes them), "icon"}] fired in the player's
//               phase of turn T;
//   "rates":    the four affinity rates by step (default all 1);
//   "attacks":  [{"turn": T (default 1), "member": slot, then either "points": attack points
//               (or "cells": a run of the member's colour worth them) and "combo" (default 1)
//               for a team hit, or "skill": id and "amount" for a skill hit; "enemy": the enemy
//               slot (default: the member's own choice for a team hit, 0 for a skill hit)}],
//               struck in the player's phase after its effects;
//   "enemyActs": [{"turn": T (default 1), "enemy": slot}] normal enemy attacks on the party at
//               the start of the enemies' step.
// Every hit prints one damage line: "turn T hit member M -> enemy E damage D HP A -> B", a skill
// hit "turn T skill S member M -> enemy E ...", an enemy attack "turn T enemy E attacks party
// damage D HP A -> B"; a hit that leaves the enemy at 0 ends with " killed".
// Each turn runs the player's phase (effects fired), the enemies' step and the turn update.
// Exit status 0 on success, 1 on a file that cannot be read or a bad scenario (with the reason),
// 2 on a usage error.

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/SkillNameTables.h"
#include "game/zq/ui/battle/core/BattleCombat.h"
#include "game/zq/ui/battle/core/PlainSkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"
#include "platform/JsonRead.h"

namespace {

constexpr int kMaxTurns = 1000;

struct ScenarioEffect {
    int turn = 1;
    int skill = 10001;
    int owner = 0;
    bool ownerIsEnemy = false;
    int icon = 0;
    std::map<std::string, std::string> texts;
};

struct ScenarioAttack {
    int turn = 1;
    int member = 0;
    // -1: the member's own choice (team hits only).
    int enemy = -1;
    int points = 0;
    int cells = 0;
    float combo = 1.0f;
    // Nonzero: a skill hit of amount.
    int skill = 0;
    int amount = 0;
};

struct ScenarioEnemyAct {
    int turn = 1;
    int enemy = 0;
};

struct Scenario {
    std::vector<SkillMemberRecord> members;
    std::vector<SkillMemberRecord> enemies;
    int teamHP = -1;
    bool checkTrigger = true;
    int turns = 0;
    std::map<int, int> stageFrom;
    std::vector<ScenarioEffect> effects;
    std::array<float, 4> rates{{1.0f, 1.0f, 1.0f, 1.0f}};
    std::vector<ScenarioAttack> attacks;
    std::vector<ScenarioEnemyAct> enemyActs;
};

SkillMemberRecord readMember(const Json::Value& m) {
    SkillMemberRecord r;
    r.id = JsonRead::integer(m, "id");
    r.element = JsonRead::integer(m, "element");
    r.maxHP = JsonRead::integer(m, "maxHP");
    r.AP = JsonRead::integer(m, "AP");
    r.DP = JsonRead::integer(m, "DP");
    r.RP = JsonRead::integer(m, "RP");
    r.AGP = JsonRead::integer(m, "AGP");
    r.maxSkillTurn = JsonRead::integer(m, "maxSkillTurn");
    r.maxAttackTurn = JsonRead::integer(m, "maxAttackTurn");
    r.activeSkillId = JsonRead::integer(m, "activeSkill");
    return r;
}

// Reads and checks the scenario; an empty answer is success, otherwise the reason.
std::string readScenario(const Json::Value& root, Scenario& s) {
    const Json::Value& members = JsonRead::array(root, "members");
    const Json::Value& enemies = JsonRead::array(root, "enemies");
    if (members.size() > 5) return "more than 5 members";
    if (enemies.size() > 5) return "more than 5 enemies";
    for (const Json::Value& m : members) s.members.push_back(readMember(m));
    for (const Json::Value& e : enemies) s.enemies.push_back(readMember(e));
    for (const SkillMemberRecord& r : s.members) {
        if (r.element < 1 || r.maxHP < 0) return "a member needs an element of 1 or more and a max HP of 0 or more";
    }
    for (const SkillMemberRecord& r : s.enemies) {
        if (r.element < 1 || r.maxHP < 0) return "an enemy needs an element of 1 or more and a max HP of 0 or more";
    }
    s.teamHP = JsonRead::has(root, "teamHP") ? JsonRead::integer(root, "teamHP") : -1;
    s.checkTrigger = !JsonRead::has(root, "checkTrigger") || JsonRead::boolean(root, "checkTrigger");
    s.turns = JsonRead::integer(root, "turns");
    if (s.turns < 0 || s.turns > kMaxTurns) return "turns must be 0 to " + std::to_string(kMaxTurns);
    for (const Json::Value& st : JsonRead::array(root, "stages")) {
        const int stage = JsonRead::integer(st, "stage");
        if (stage < 0) return "a stage index below 0";
        s.stageFrom[JsonRead::integer(st, "turn")] = stage;
    }
    int index = 0;
    for (const Json::Value& e : JsonRead::array(root, "effects")) {
        ScenarioEffect effect;
        effect.turn = JsonRead::has(e, "turn") ? JsonRead::integer(e, "turn") : 1;
        effect.skill = JsonRead::has(e, "skill") ? JsonRead::integer(e, "skill") : 10001;
        effect.owner = JsonRead::integer(e, "owner");
        effect.ownerIsEnemy = JsonRead::boolean(e, "ownerIsEnemy");
        effect.icon = JsonRead::integer(e, "icon");
        for (const char* key : {"type", "amount", "retention", "target", "when", "trigger"}) {
            effect.texts[key] = JsonRead::text(e, key);
        }
        const std::string where = "effect " + std::to_string(index) + ": ";
        if (effect.owner < 0 || effect.owner > 4) return where + "owner index outside 0 to 4";
        if (effect.skill < 1) return where + "skill id must be 1 or more";
        const std::string& type = effect.texts["type"];
        if (GetEnum_SkillFunctionType(type) == 0 && skillLeadingInt(type) == 0 && type != "0") {
            return where + "unknown function kind \"" + type + "\"";
        }
        s.effects.push_back(std::move(effect));
        ++index;
    }
    if (JsonRead::has(root, "rates")) {
        const Json::Value& rates = JsonRead::array(root, "rates");
        if (rates.size() != 4) return "rates must list 4 numbers";
        for (Json::ArrayIndex i = 0; i < 4; ++i) {
            if (!rates[i].isNumeric()) return "rates must list 4 numbers";
            s.rates[i] = rates[i].asFloat();
        }
    }
    const int memberCount = static_cast<int>(s.members.size());
    const int enemyCount = static_cast<int>(s.enemies.size());
    index = 0;
    for (const Json::Value& a : JsonRead::array(root, "attacks")) {
        ScenarioAttack attack;
        attack.turn = JsonRead::has(a, "turn") ? JsonRead::integer(a, "turn") : 1;
        attack.member = JsonRead::integer(a, "member");
        attack.skill = JsonRead::integer(a, "skill");
        attack.amount = JsonRead::integer(a, "amount");
        attack.points = JsonRead::integer(a, "points");
        attack.cells = JsonRead::integer(a, "cells");
        if (JsonRead::has(a, "combo")) attack.combo = static_cast<float>(JsonRead::number(a, "combo"));
        attack.enemy = JsonRead::has(a, "enemy") ? JsonRead::integer(a, "enemy") : (attack.skill != 0 ? 0 : -1);
        const std::string where = "attack " + std::to_string(index) + ": ";
        if (attack.member < 0 || attack.member >= memberCount) return where + "no member in that slot";
        if (attack.enemy < -1 || attack.enemy >= enemyCount || (attack.skill != 0 && attack.enemy < 0)) {
            return where + "no enemy in that slot";
        }
        if (attack.skill < 0) return where + "skill id must be 1 or more";
        if (attack.cells < 0 || attack.points < 0) return where + "points and cells must be 0 or more";
        s.attacks.push_back(attack);
        ++index;
    }
    index = 0;
    for (const Json::Value& a : JsonRead::array(root, "enemyActs")) {
        ScenarioEnemyAct act;
        act.turn = JsonRead::has(a, "turn") ? JsonRead::integer(a, "turn") : 1;
        act.enemy = JsonRead::integer(a, "enemy");
        if (act.enemy < 0 || act.enemy >= enemyCount) {
            return "enemy act " + std::to_string(index) + ": no enemy in that slot";
        }
        s.enemyActs.push_back(act);
        ++index;
    }
    return "";
}

// Combat's view of the scenario's battle: the party HP and strategy points of the skill host, a
// stage record made of the scenario's enemies, no triggers, and hit flights kept for the damage
// lines (their headless end times).
class ScenarioCombatHost : public CombatHost {
 public:
    explicit ScenarioCombatHost(PlainSkillBattleHost& skills) : skills_(skills) {}

    int teamHealPoints() const override { return skills_.teamHeal; }
    void setTeamHealPoints(int value) override { skills_.teamHeal = value; }
    int strategyPoints() const override { return skills_.strategy; }
    void setStrategyPoints(int value) override { skills_.strategy = value; }
    int strategyAddMore() const override { return skills_.strategyAdd; }
    const _ST_BATTLE_STAGE* currentStage() const override { return &stage; }
    int rankGroup(int) const override { return 0; }
    bool CheckTriggerSkill(_ST_SKILL_ATTRIBUTE*, _ST_SKILL_ATTRIBUTE*, bool, std::vector<int>*) override {
        return false;
    }
    void CheckTriggerPost(_ST_SKILL_ATTRIBUTE*, _ST_SKILL_ATTRIBUTE*, bool) override {}
    float FindAttackEnemyOrbMove(const _ST_ATTACKORB& hit, int attackerSlot, float delay, bool) override {
        hits.push_back({attackerSlot, hit});
        return AttackFlightEndTime(hit, delay, false);
    }

    _ST_BATTLE_STAGE stage;
    std::vector<std::pair<int, _ST_ATTACKORB>> hits;

 private:
    PlainSkillBattleHost& skills_;
};

class ScenarioRun {
 public:
    explicit ScenarioRun(const Scenario& s) : s_(s), host_(random_), combatHost_(host_), combat_(engine_, combatHost_) {
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        for (std::size_t i = 0; i < s.members.size(); ++i) host_.team[static_cast<int>(i)] = s.members[i];
        for (std::size_t i = 0; i < s.enemies.size(); ++i) host_.enemies[static_cast<int>(i)] = s.enemies[i];
        host_.checkTriggerSwitch = s.checkTrigger;
        host_.stepSeconds = 0.5f;
        engine_.SetBattleHost(&host_);
        for (int slot = 0; slot < 5; ++slot) engine_.SetupMyTeamMember(slot);
        engine_.SetEnemyCount(static_cast<int>(s.enemies.size()));
        for (int slot = 0; slot < 5; ++slot) engine_.SetupEnemyMember(slot);
        host_.teamHeal = s.teamHP >= 0 ? s.teamHP : engine_.GetMyeamMaxHP();
        for (const SkillMemberRecord& r : s.enemies) {
            _ST_BATTLE_ENEMY enemy;
            enemy.enemyId = r.id;
            enemy.maxHP = r.maxHP;
            enemy.HP = r.maxHP;
            combatHost_.stage.enemies.push_back(enemy);
        }
        combat_.SetIncompatibleRates(s.rates);
    }

    void run() {
        std::cout << "start";
        printStats();
        for (int turn = 1; turn <= s_.turns; ++turn) {
            const auto stage = s_.stageFrom.find(turn);
            if (stage != s_.stageFrom.end() && stage->second != host_.stage) {
                host_.stage = stage->second;
                engine_.ClearStageActivatedSkill();
                host_.CreateBuff();
                std::cout << "turn " << turn << " stage " << host_.stage << " begins\n";
            }
            playerPhase(turn);
            enemyStep(turn);
            turnUpdate(turn);
            std::cout << "turn " << turn;
            printStats();
        }
    }

 private:
    void playerPhase(int turn) {
        for (const ScenarioEffect& e : s_.effects) {
            if (e.turn != turn) continue;
            _ST_SKILL_FUNC function = makeFunction(e);
            std::cout << "turn " << turn << " fire skill " << e.skill << " " << e.texts.at("type") << " "
                      << e.texts.at("amount") << " by " << (e.ownerIsEnemy ? "enemy " : "member ") << e.owner << "\n";
            play(function);
        }
        for (const ScenarioAttack& a : s_.attacks) {
            if (a.turn == turn) attack(turn, a);
        }
    }

    void attack(int turn, const ScenarioAttack& a) {
        if (a.skill != 0) {
            combat_.AttackEnemyBySkill(a.skill, a.member, a.enemy, a.amount, 0.0f);
            printHits("turn " + std::to_string(turn) + " skill " + std::to_string(a.skill) + " ");
            return;
        }
        _ST_SKILL_ATTRIBUTE& member = *engine_.GetMyTeamAttribute(a.member);
        combat_.ClearBlockDamage();
        int points = a.points;
        if (a.cells > 0) points = combat_.UpdateAvatarAttackPoint(a.member, a.cells, 0, member.element);
        member.currentSkillDamage = std::max(points, 1);
        combat_.comboMultiplier = a.combo;
        const int target = a.enemy >= 0 ? a.enemy : combat_.FindAttackEnemy(member);
        if (target < 0) {
            std::cout << "turn " << turn << " hit member " << a.member << ": no living enemy\n";
        } else {
            float delay = 0.0f, tail = 0.0f, end = 0.0f;
            combat_.AttackEnemy(a.member, target, 0, delay, tail, end);
            printHits("turn " + std::to_string(turn) + " hit ");
        }
        combat_.comboMultiplier = 1.0f;
        member.currentSkillDamage = 0;
    }

    void printHits(const std::string& head) {
        for (const auto& [slot, hit] : combatHost_.hits) {
            std::cout << head << "member " << slot << " -> enemy " << hit.enemySlot << " damage " << hit.damage
                      << " HP " << hit.hpBefore << " -> " << hit.hpAfter
                      << (hit.hpBefore > 0 && hit.hpAfter <= 0 ? " killed" : "") << "\n";
        }
        combatHost_.hits.clear();
    }

    void enemyStep(int turn) {
        for (const ScenarioEnemyAct& act : s_.enemyActs) {
            if (act.turn != turn) continue;
            if (engine_.GetEnemyAttribute(act.enemy)->HP <= 0) {
                std::cout << "turn " << turn << " enemy " << act.enemy << " is dead and does not attack\n";
                continue;
            }
            const int before = host_.teamHeal;
            const int after = combat_.EnemyAttackResult(act.enemy);
            std::cout << "turn " << turn << " enemy " << act.enemy << " attacks party damage " << before - after
                      << " HP " << before << " -> " << after << "\n";
        }
        const std::vector<Effects> before = effectsNow();
        engine_.ApplySkill2(0.0f);
        engine_.UpdateApplyEnemySkill(true);
        engine_.ApplyEnemySkill(false);
        printExpired(turn, "enemy step", before);
        for (_ST_SKILL_FUNC& f : engine_.UpdateTurnEnemy()) {
            std::cout << "turn " << turn << " enemy step repeats skill " << f.skillId << "\n";
            play(f);
        }
        flushCalls();
    }

    void turnUpdate(int turn) {
        host_.battleTurn = turn;
        host_.battleStageTurn += 1;
        const std::vector<Effects> before = effectsNow();
        engine_.UpdateApplySkill();
        engine_.UpdateApplyEnemySkill(false);
        host_.CreateBuff();
        engine_.ApplyEnemySkill(false);
        host_.strategyAdd = 0;
        host_.strategyApply = 0;
        engine_.ApplySkill(false);
        host_.teamHeal = std::min(host_.teamHeal, engine_.GetMyeamMaxHP());
        printExpired(turn, "turn update", before);
        std::vector<_ST_SKILL_FUNC> repeats = engine_.UpdateTurnAvatar();
        for (_ST_SKILL_FUNC& f : engine_.UpdateTurnStage()) repeats.push_back(f);
        for (_ST_SKILL_FUNC& f : repeats) {
            std::cout << "turn " << turn << " turn update repeats skill " << f.skillId << "\n";
            play(f);
        }
        engine_.ApplyStageSkill(false);
        flushCalls();
    }

    _ST_SKILL_FUNC makeFunction(const ScenarioEffect& e) {
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("Function");
        for (const auto& text : e.texts) {
            if (!text.second.empty()) node.append_attribute(text.first.c_str()) = text.second.c_str();
        }
        if (e.icon > 0) node.append_attribute("icon") = e.icon;
        _ST_SKILL skill;
        skill.id = e.skill;
        skill.kind = skillKindOfId(e.skill);
        _ST_SKILL_FUNC function;
        function.Set(node, skill, 0);
        int iconTag = 0;
        if (e.icon > 0) {
            iconTag = host_.icons.MakeBuffIconTag(function.retentionKind, function.retentionAmount, e.ownerIsEnemy,
                                                   e.skill, e.owner, host_.stage, host_.battleTurn);
        }
        function.SetAvatarInfo(host_.stage, host_.battleTurn, iconTag);
        function.enemy = e.ownerIsEnemy;
        function.ownerSlot = e.owner;
        engine_.GetActivatedFunctions(function.skillKind)[function.functionInstance] = function;
        return function;
    }

    void play(_ST_SKILL_FUNC& function) {
        _ST_TARGET_LIST targets;
        targets.GetTarget(function, engine_);
        std::cout << "  targets: team";
        for (int slot : targets.myTeam) std::cout << " " << slot;
        std::cout << " | enemies";
        for (int slot : targets.enemies) std::cout << " " << slot;
        std::cout << "\n";
        const float seconds = engine_.RouteSkillFunction(0.0f, function, targets);
        flushCalls();
        std::ostringstream line;
        line.setf(std::ios::fixed);
        line.precision(2);
        line << "  takes " << seconds << " s\n";
        std::cout << line.str();
    }

    void flushCalls() {
        for (const std::string& call : host_.calls) std::cout << "  host: " << call << "\n";
        host_.calls.clear();
    }

    using Effects = std::vector<_ST_APPLY_SKILL>;

    // Every member's effects: slots 0 to 4 the party, 5 to 9 the enemies, 10 the stage.
    std::vector<Effects> effectsNow() {
        std::vector<Effects> all;
        for (int slot = 0; slot < 5; ++slot) all.push_back(engine_.GetMyTeamAttribute(slot)->lastingEffects);
        for (int slot = 0; slot < 5; ++slot) all.push_back(engine_.GetEnemyAttribute(slot)->lastingEffects);
        all.push_back(engine_.GetStageSkillVecData());
        return all;
    }

    static std::string whoOf(std::size_t index) {
        if (index < 5) return "member " + std::to_string(index);
        if (index < 10) return "enemy " + std::to_string(index - 5);
        return "stage";
    }

    void printExpired(int turn, const char* step, const std::vector<Effects>& before) {
        const std::vector<Effects> after = effectsNow();
        for (std::size_t i = 0; i < before.size(); ++i) {
            std::multiset<int> left;
            for (const _ST_APPLY_SKILL& e : after[i]) left.insert(e.functionInstance);
            for (const _ST_APPLY_SKILL& e : before[i]) {
                const auto found = left.find(e.functionInstance);
                if (found != left.end()) {
                    left.erase(found);
                    continue;
                }
                std::cout << "turn " << turn << " " << step << ": " << whoOf(i) << " effect of skill " << e.skillId
                          << " " << skillFunctionTypeName(e.functionType) << " expired\n";
            }
        }
    }

    static std::string describe(const _ST_APPLY_SKILL& e) {
        std::ostringstream out;
        const std::string_view name = skillFunctionTypeName(e.functionType);
        out << (name.empty() ? std::to_string(e.functionType) : std::string(name)) << " "
            << skillAmountTypeName(e.amountType) << " " << e.appliedAmount << " turns "
            << (e.remainingTurns < 0 ? std::string("-") : std::to_string(e.remainingTurns));
        if (e.retentionKind == skill_code::kRetentionStage) out << " stage " << e.casterValueA;
        if (e.buffIconTag != 0) out << " icon " << e.buffIconTag;
        return out.str();
    }

    void printMember(const char* side, int slot, const _ST_SKILL_ATTRIBUTE& m) {
        std::ostringstream out;
        out << "  " << side << " " << slot << " id " << m.memberId << " HP " << m.HP << "/" << m.maxHP << " AP "
            << m.AP << " DP " << m.DP << " RP " << m.RP << " rates " << m.attackRate << "/" << m.damageRate
            << " skill turn " << m.skillTurns << "/" << m.maxSkillTurns;
        if (m.enemy) out << " attack turn " << m.attackTurns << "/" << m.maxAttackTurns;
        if (m.locked) out << " locked";
        if (m.neutralized) out << " neutralized";
        if (m.invincible) out << " invincible";
        std::cout << out.str() << "\n";
        for (const _ST_APPLY_SKILL& e : m.lastingEffects) std::cout << "    effect " << describe(e) << "\n";
    }

    void printStats() {
        std::cout << " stage " << host_.stage << " team HP " << host_.teamHeal << "/" << engine_.GetMyeamMaxHP()
                  << " strategy " << host_.strategy << "\n";
        for (int slot = 0; slot < 5; ++slot) {
            const _ST_SKILL_ATTRIBUTE& m = *engine_.GetMyTeamAttribute(slot);
            if (m.element != 0) printMember("member", slot, m);
        }
        for (int slot = 0; slot < engine_.GetEnemyCount(); ++slot) {
            printMember("enemy", slot, *engine_.GetEnemyAttribute(slot));
        }
        for (const _ST_APPLY_SKILL& e : engine_.GetStageSkillVecData()) {
            std::cout << "  stage effect " << describe(e) << "\n";
        }
    }

    const Scenario& s_;
    ScriptedBattleRandom random_;
    PlainSkillBattleHost host_;
    ZQBattleSkill engine_;
    ScenarioCombatHost combatHost_;
    BattleCombat combat_;
};

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: zq-skill-scenario FILE\n       zq-skill-scenario --help\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "zq-skill-scenario: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::optional<Json::Value> root = JsonRead::parseObject(text.str());
    if (!root) {
        std::cerr << "zq-skill-scenario: " << argv[1] << " is not a JSON object\n";
        return 1;
    }
    Scenario scenario;
    const std::string problem = readScenario(*root, scenario);
    if (!problem.empty()) {
        std::cerr << "zq-skill-scenario: bad scenario: " << problem << "\n";
        return 1;
    }
    ScenarioRun(scenario).run();
    return 0;
}
