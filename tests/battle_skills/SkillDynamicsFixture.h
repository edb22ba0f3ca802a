#pragma once
// A small battle for the skill dynamics tests: five party members (max HP 100 each, AP 100) and
// three enemies (max HP 100, AP 50) over a recording host. Functions are written as the skill
// data writes them (type, amount, retention, target, when, trigger texts).

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/ui/battle/core/PlainSkillBattleHost.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace skill_dynamics_test {

struct FunctionText {
    FunctionText(std::string typeText, std::string amountText, std::string retentionText, std::string targetText,
                 std::string whenText = "", std::string triggerText = "")
        : type(std::move(typeText)),
          amount(std::move(amountText)),
          retention(std::move(retentionText)),
          target(std::move(targetText)),
          when(std::move(whenText)),
          trigger(std::move(triggerText)) {}
    std::string type;
    std::string amount;
    std::string retention;
    std::string target;
    std::string when;
    std::string trigger;
};

class SkillDynamics : public ::testing::Test {
 protected:
    SkillDynamics() : host(random) {
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        for (int slot = 0; slot < 5; ++slot) host.team[slot] = record(101 + slot, slot % 4 + 1, 100, 100);
        for (int slot = 0; slot < 3; ++slot) host.enemies[slot] = record(201 + slot, slot + 1, 100, 50);
        engine.SetBattleHost(&host);
        for (int slot = 0; slot < 5; ++slot) engine.SetupMyTeamMember(slot);
        engine.SetEnemyCount(3);
        for (int slot = 0; slot < 5; ++slot) engine.SetupEnemyMember(slot);
        host.teamHeal = 500;
    }

    static SkillMemberRecord record(int id, int element, int maxHP, int AP) {
        SkillMemberRecord r;
        r.id = id;
        r.element = element;
        r.maxHP = maxHP;
        r.AP = AP;
        r.maxSkillTurn = 4;
        r.maxAttackTurn = 2;
        r.activeSkillId = 30000 + id;
        return r;
    }

    // An activated function of skill skillId (its kind from the id), owned by ownerSlot.
    _ST_SKILL_FUNC make(const FunctionText& text, int skillId = 10001, int ownerSlot = 0, bool ownerIsEnemy = false) {
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("Function");
        auto put = [&](const char* name, const std::string& value) {
            if (!value.empty()) node.append_attribute(name) = value.c_str();
        };
        put("type", text.type);
        put("amount", text.amount);
        put("retention", text.retention);
        put("target", text.target);
        put("when", text.when);
        put("trigger", text.trigger);
        node.append_attribute("effect") = 3;
        _ST_SKILL skill;
        skill.id = skillId;
        skill.kind = skillId / 10000;
        _ST_SKILL_FUNC function;
        function.Set(node, skill, 0);
        function.SetAvatarInfo(host.stage, host.battleTurn, 0);
        function.enemy = ownerIsEnemy;
        function.ownerSlot = ownerSlot;
        engine.GetActivatedFunctions(function.skillKind)[function.functionInstance] = function;
        return function;
    }

    // Fires a function the way the layer's driver does: targets, then the route by skill kind.
    float fire(_ST_SKILL_FUNC function, float delay = 0.0f) {
        _ST_TARGET_LIST targets;
        targets.GetTarget(function, engine);
        return engine.RouteSkillFunction(delay, function, targets);
    }
    float fire(const FunctionText& text, int skillId = 10001, int ownerSlot = 0, bool ownerIsEnemy = false) {
        return fire(make(text, skillId, ownerSlot, ownerIsEnemy));
    }

    // The turn update's effect steps, and the enemy step's.
    void turnUpdate() {
        ++host.battleTurn;
        engine.UpdateApplySkill();
        engine.UpdateApplyEnemySkill(false);
        engine.ApplyEnemySkill(false);
        engine.ApplySkill(false);
    }
    void enemyStep() {
        engine.UpdateApplyEnemySkill(true);
        engine.ApplyEnemySkill(false);
    }

    _ST_SKILL_ATTRIBUTE& team(int slot) { return *engine.GetMyTeamAttribute(slot); }
    _ST_SKILL_ATTRIBUTE& enemy(int slot) { return *engine.GetEnemyAttribute(slot); }

    ScriptedBattleRandom random;
    PlainSkillBattleHost host;
    ZQBattleSkill engine;
};

}  // namespace skill_dynamics_test
