// The skill dynamics: amount arithmetic, instant functions, lasting effects and their
// count-downs, repeating functions, triggers in attacks and the end of a stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillDynamicsFixture.h"

using skill_dynamics_test::FunctionText;
using skill_dynamics_test::SkillDynamics;

TEST(SkillAmountArithmetic, TypesScaleByTheirBaseAndTruncateIntegers) {
    struct Case {
        int type;
        float x;
        int value;
        int maximum;
        int expected;
    };
    // Mul and MulMax add the scaled part to the value: 50 + 50 * 0.5 = 75 and 50 + 100 * 0.25 =
    // 75, so a factor of 0.5 raises the value by half. The last sum would be 5000000000 and stops
    // at the largest int.
    const Case cases[] = {
        {1, 10.9f, 50, 100, 60},   // "Add" truncates the amount
        {1, -10.9f, 50, 100, 40},  // toward zero
        {2, 0.5f, 50, 100, 75},    // "Mul" scales the value itself
        {3, 7.8f, 50, 100, 7},     // "Assign"
        {4, 0.25f, 50, 100, 75},   // "MulMax" scales the maximum
        {9, 3.0f, 50, 100, 50},    // unknown type: unchanged
        {1, 3e9f, 2000000000, 0, 2147483647},  // kept within the int range
    };
    for (const Case& c : cases) {
        int value = c.value;
        ZQBattleSkill::UpdateSkillFunctionValue(value, c.maximum, c.type, c.x);
        EXPECT_EQ(value, c.expected) << "type " << c.type << " x " << c.x;
    }
}

TEST_F(SkillDynamics, AmountFunctionsReadTheOtherMemberWhenAsked) {
    _ST_SKILL_ATTRIBUTE& self = team(0);
    _ST_SKILL_ATTRIBUTE& other = enemy(0);
    int value = 10;
    // F = other's AP (50) * 0.5, added for "Add", set for "Assign".
    engine.UpdateSkillFunctionValue(value, 0, 1, 0.5f, 11, self, true, &other);
    EXPECT_EQ(value, 35);
    // Assign drops the 35 left by the call above. The enemy is still passed but the flag is false,
    // so 100 * 0.5 = 50 is set; the enemy's AP of 50 would have given 25.
    engine.UpdateSkillFunctionValue(value, 0, 3, 0.5f, 11, self, false, &other);
    EXPECT_EQ(value, 50) << "without useOther the member's own AP (100) is read";
    EXPECT_EQ(engine.GetAmountFunctionValue(self, 21), 2.0f) << "a clear flag reads 2";
    EXPECT_EQ(engine.GetAmountFunctionValue(self, 3), 500.0f) << "the party's HP";
}

TEST_F(SkillDynamics, LastingMulGivesTheSameValueAfterAnyNumberOfRebuilds) {
    // Index counts from 1 and its sign picks the side: Index:1 is party slot 0 and Index:-1 is
    // enemy slot 0.
    fire(FunctionText{"AP", "Mul:Target:0.5", "1:5", "Index:1"});
    EXPECT_EQ(team(0).AP, 150);
    for (int i = 0; i < 4; ++i) {
        // Each rebuild must start from the base AP of 100. Starting from the last result would
        // give 150 + 75 = 225 on the first pass.
        engine.ApplySkill(false);
        engine.ApplySkill(true);
        EXPECT_EQ(team(0).AP, 150);
    }
    EXPECT_EQ(team(1).AP, 100);
}

// Two casts of the same text stay two separate effects, so the member has 100 + 10 + 10 = 120 AP;
// merging them would lose one.
TEST_F(SkillDynamics, EffectsStackOneApplicationEach) {
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:1"});
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:1"});
    engine.ApplySkill(false);
    EXPECT_EQ(team(0).AP, 120);
    EXPECT_EQ(team(0).lastingEffects.size(), 2u);
}

// HP carries over from step to step instead of being rebuilt from a base, so each application
// takes another 10 off: 100, 90, 80, 70. That is why a refresh has to leave HP effects out.
TEST_F(SkillDynamics, EnemyHPLossEffectActsAtTheEnemyStepAndAtTheTurnUpdate) {
    fire(FunctionText{"RP", "Add:Target:1", "Always", "Index:-1"}, 110001, 0, true);  // unrelated stack
    fire(FunctionText{"HP", "Add:Target:-10", "Always", "Index:-2"}, 110001, 0, true);
    EXPECT_EQ(enemy(1).HP, 90) << "applied when cast";
    enemyStep();
    EXPECT_EQ(enemy(1).HP, 80);
    turnUpdate();
    EXPECT_EQ(enemy(1).HP, 70);
    engine.ApplyEnemySkill(true);
    EXPECT_EQ(enemy(1).HP, 70) << "a refresh does not apply HP effects";
}

TEST_F(SkillDynamics, UntriggeredTeamHPEffectLeavesThePartyHP) {
    fire(FunctionText{"HP", "Add:Target:-30", "Always", "All:1"}, 10001);
    host.teamHeal = 500;
    engine.ApplySkill(false);
    EXPECT_EQ(host.teamHeal, 500);
}

TEST_F(SkillDynamics, InstantFunctionsOnTheParty) {
    // "MaxHP" Add 100 on one member of a full party grows team max and team HP alike.
    fire(FunctionText{"MaxHP", "Add:Target:100", "1:2", "Index:1"});
    // The party shares one HP pool, host.teamHeal, while the maximum is the sum over the members:
    // 4 * 100 + 200 = 600.
    EXPECT_EQ(engine.GetMyeamMaxHP(), 600);
    EXPECT_EQ(host.teamHeal, 600);
    // "HP" Assign 10 on three members sets the party HP to their sum.
    fire(FunctionText{"HP", "Assign:Target:10", "1:1", "Index:1:2:3"});
    EXPECT_EQ(host.teamHeal, 30);
    // "TeamHP" MulMax 0.5 adds half the team max and may pass it.
    fire(FunctionText{"TeamHP", "MulMax:Target:2", "1:1", ""});
    // 30 + 600 * 2 = 1230, which is more than twice the team max, so this kind isn't capped at the
    // maximum.
    EXPECT_EQ(host.teamHeal, 1230);
}

TEST_F(SkillDynamics, InstantFunctionsOnEnemiesAndCounters) {
    enemy(0).HP = 80;
    fire(FunctionText{"MaxHP", "Add:Target:-50", "1:2", "Index:-1"}, 110001, 0, true);
    EXPECT_EQ(enemy(0).maxHP, 50);
    // The loss of 50 is taken from HP as well, 80 - 50 = 30. Cutting HP down to the new maximum
    // would have left 50.
    EXPECT_EQ(enemy(0).HP, 30);

    team(2).skillTurns = 1;
    fire(FunctionText{"SkillTurn", "Add:Target:-2", "1:1", "Index:3"});
    EXPECT_EQ(team(2).skillTurns, 0) << "ready, not below";
    EXPECT_TRUE(host.called("SkillGauge 2: 0"));

    fire(FunctionText{"MaxAttackTurn", "Assign:Target:0", "1:2", "Index:-3"}, 110001, 0, true);
    EXPECT_EQ(enemy(2).maxAttackTurns, 1);
    EXPECT_TRUE(host.called("ShowSkillBuff 2 deBuffEffect1 at 0.00"));
}

TEST_F(SkillDynamics, FunctionsThatOnlyPresentChangeNothing) {
    for (const char* kind : {"0", "121", "122"}) {
        const int before = host.teamHeal;
        EXPECT_EQ(fire(FunctionText{kind, "Add:Target:50", "1:2", "All:1"}), 0.0f);
        EXPECT_EQ(host.teamHeal, before);
        EXPECT_TRUE(team(0).lastingEffects.empty()) << kind;
    }
}

TEST_F(SkillDynamics, BlockChangeReachesTheBoardByColourAndKind) {
    // Amounts pair with the colours by position: 52 answers 10 and -10 answers 20. The tens give
    // the colour and the ones the kind, so 52 is colour 5 and kind 2; the second change comes 0.5
    // later.
    fire(FunctionText{"BlockChange", "Assign:Target:52:-10", "1:1", "BlockElement:10:20"});
    EXPECT_TRUE(host.called("ChangeBlock from 1 to 5 kind 2 effect 3 at 0.00")) << host.calls.front();
    EXPECT_TRUE(host.called("ChangeBlock from 2 to -1 kind 0 effect 3 at 0.50")) << "drawn colour, no kind";
}

TEST_F(SkillDynamics, StrategyPointsOfACostSkillAreAppliedOnce) {
    host.strategy = 10;
    fire(FunctionText{"SecretPlanPoint", "Add:Target:5", "1:2", ""}, 90001);
    // The function is applied at the cast and also kept as a stage-wide record, so 20 here would
    // mean that its 5 points counted twice.
    EXPECT_EQ(host.strategy, 15);
    EXPECT_EQ(engine.GetStageSkillVecData().size(), 1u) << "a stage-wide record";
}

TEST_F(SkillDynamics, AttackUsesTheOwnersAPAndRefusesAnOwnerOutsideTheParty) {
    fire(FunctionText{"Attack", "Mul:Target:2", "1:1", "Index:-1"}, 10001, 1);
    EXPECT_TRUE(host.called("AttackEnemyBySkill 10001 by 1 on 0 damage 300 at 0.00")) << "100 + 100 * 2";
    // Clearing the calls makes the empty check below speak for the second attack alone, whose
    // owner slot 7 lies outside party slots 0 to 4.
    host.calls.clear();
    fire(FunctionText{"Attack", "Mul:Target:2", "1:1", "Index:-1"}, 10001, 7);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SkillDynamics, UnknownKindsBecomeInertLastingEffects) {
    fire(FunctionText{"987", "Add:Target:5", "1:3", "Index:1"});
    ASSERT_EQ(team(0).lastingEffects.size(), 1u);
    // This has to be a copy, not a reference, or the member would be compared with itself.
    const _ST_SKILL_ATTRIBUTE before = team(0);
    engine.ApplySkill(false);
    EXPECT_EQ(team(0).AP, before.AP);
    EXPECT_EQ(team(0).maxHP, before.maxHP);
}

TEST_F(SkillDynamics, ATeamOfNoMaxHPHasShareZero) {
    for (int slot = 0; slot < 5; ++slot) team(slot).maxHP = 0;  // living members, no maximum
    host.teamHeal = 40;
    fire(FunctionText{"HP", "Mul:Target:0.5", "1:1", "All:1"});
    EXPECT_EQ(host.teamHeal, 0) << "capped at the team max of 0; no division by it";
    // 0 + 0 * 1 is 0, but a member's maximum is kept at 1 or more, so this gives 1.
    fire(FunctionText{"MaxHP", "Mul:Target:1", "1:2", "Index:1"});
    EXPECT_EQ(team(0).maxHP, 1);
}

TEST_F(SkillDynamics, DispelRemovesWhatTheChosenMemberCastAndRefreshes) {
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:2"}, 10001, 0);    // cast by party slot 0
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:2"}, 50001, 0);    // kind 5: kept by amount 0
    fire(FunctionText{"DP", "Add:Target:10", "1:5", "Index:-1"}, 10001, 0);   // on an enemy
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:2"}, 10001, 3);    // cast by slot 3: kept
    host.calls.clear();
    // Index:1 names the caster here, not the carrier: what party slot 0 has cast is taken off
    // party slot 1 and off enemy 0. Two effects stay, one for its kind 5 and one because slot 3
    // cast it.
    fire(FunctionText{"RemoveSkill", "Add:Target:0", "1:1", "Index:1"}, 110001, 0, true);
    ASSERT_EQ(team(1).lastingEffects.size(), 2u);
    EXPECT_EQ(team(1).lastingEffects[0].skillKind, 5);
    EXPECT_EQ(team(1).lastingEffects[1].functionOwnerSlot, 3);
    EXPECT_TRUE(enemy(0).lastingEffects.empty());
    EXPECT_TRUE(host.called("callback_RemoveSkill 0 at 0.00"));
    EXPECT_TRUE(host.called("callback_RemoveSkill -1 at 0.00"));

    host.calls.clear();
    fire(FunctionText{"RemoveSkill", "Add:Target:0", "1:1", "Index:5"}, 110001, 0, true);
    EXPECT_TRUE(host.calls.empty()) << "nothing cast, nothing to rebuild";
}

TEST_F(SkillDynamics, NeutralizedMembersKeepOnlyKindsThreeToSix) {
    fire(FunctionText{"AP", "Add:Target:10", "1:5", "Index:1"}, 10001);
    fire(FunctionText{"AP", "Add:Target:20", "1:5", "Index:1"}, 30001);
    fire(FunctionText{"Neutralize", "Assign:Target:1", "1:2", "Index:1"}, 110001, 0, true);
    engine.ApplySkill(false);
    EXPECT_TRUE(team(0).neutralized);
    // Skill 10001 is kind 1 and is skipped, while 30001 is kind 3 and counts: 100 + 20 = 120.
    EXPECT_EQ(team(0).AP, 120);
    turnUpdate();  // the neutralize effect (2 turns) counts to 1
    turnUpdate();  // and runs out
    EXPECT_FALSE(team(0).neutralized);
    // The skipped effect was held, not deleted. With 5 turns of its own it outlasts the neutralize
    // effect and counts again: 100 + 10 + 20 = 130.
    EXPECT_EQ(team(0).AP, 130);
}

TEST_F(SkillDynamics, EffectsRunOutByTurnsAndByStage) {
    fire(FunctionText{"AP", "Add:Target:10", "1:2", "Index:1"});
    fire(FunctionText{"AP", "Add:Target:10", "Stage:5", "Index:2"});
    fire(FunctionText{"AP", "Add:Target:10", "Always", "Index:3"});
    // This effect has the same 1:2 as the one on party slot 0, yet it is gone after a single
    // update, when the other still has a turn left.
    fire(FunctionText{"DP", "Add:Target:10", "1:2", "Index:-1"});  // party-cast, on an enemy
    turnUpdate();
    EXPECT_EQ(team(0).lastingEffects.size(), 1u) << "2 turns: one left";
    EXPECT_TRUE(enemy(0).lastingEffects.empty()) << "a party-cast effect on an enemy goes at 1";
    turnUpdate();
    EXPECT_TRUE(team(0).lastingEffects.empty());
    EXPECT_EQ(team(0).AP, 100);
    ASSERT_EQ(team(1).lastingEffects.size(), 1u);
    host.stage = 1;
    turnUpdate();
    EXPECT_TRUE(team(1).lastingEffects.empty()) << "stage 0 effect at the first count-down of stage 1";
    EXPECT_EQ(team(2).lastingEffects.size(), 1u) << "no count: stays";
}

TEST_F(SkillDynamics, RepeatingFunctionsFireByTheirRetention) {
    // "Stage" with amount -1: once in each later stage.
    _ST_SKILL_FUNC perStage = make(FunctionText{"HP", "Add:Target:5", "Stage:-1", "All:1"}, 190001);
    int fired = 0;
    for (int stage = 0; stage < 3; ++stage) {
        host.stage = stage;
        // Two updates in each of three stages make six. Stage 0, where the function was made,
        // gives nothing, and stages 1 and 2 give one firing each, so the other update of those
        // stages is silent.
        for (int t = 0; t < 2; ++t) fired += static_cast<int>(engine.UpdateTurnStage().size());
    }
    EXPECT_EQ(fired, 2);
    // A count of 3 with amount 2 fires every second turn, three times, then goes.
    engine.GetMyTeamActivatedSkill().clear();
    // make() puts the function into the table without firing it, so firedAt holds just what the
    // updates hand out: turns 2 and 4, after which the entry is gone.
    _ST_SKILL_FUNC counted = make(FunctionText{"AP", "Add:Target:5", "3:2", "Index:1"}, 10001);
    std::vector<int> firedAt;
    for (int turn = 1; turn <= 10; ++turn) {
        if (!engine.UpdateTurnAvatar().empty()) firedAt.push_back(turn);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{2, 4}));
    EXPECT_TRUE(engine.GetMyTeamActivatedSkill().empty());
    (void)perStage;
    (void)counted;
}

TEST_F(SkillDynamics, ALockedOwnerDoesNotRepeatAndAnOwnerOffThePartyIsRefused) {
    make(FunctionText{"AP", "Add:Target:5", "Always:1", "Index:1"}, 10001, 2);
    make(FunctionText{"AP", "Add:Target:5", "Always:1", "Index:1"}, 10001, 9);
    // The lock holds the function back without removing it, so it fires once the lock is lifted.
    // The function of owner slot 9 is held back both times, which is why 1 comes out and not 2.
    team(2).locked = true;
    EXPECT_TRUE(engine.UpdateTurnAvatar().empty());
    team(2).locked = false;
    EXPECT_EQ(engine.UpdateTurnAvatar().size(), 1u);
}

TEST_F(SkillDynamics, EndOfAStageClearsEnemyFunctionsAimedAtEnemies) {
    // A kind 5 function kept in the enemy table (an enemy using a card's skill): stays.
    const _ST_SKILL_FUNC borrowed = make(FunctionText{"AP", "Add:Target:5", "Always:1", "Index:-1"}, 50001, 0, true);
    // make() files a function by its skill kind and doesn't look at ownerIsEnemy, so the kind 5
    // function is entered in the enemy table by hand.
    engine.GetEnemyActivatedSkill()[borrowed.functionInstance] = borrowed;
    make(FunctionText{"AP", "Add:Target:5", "Always:1", "Index:-1"}, 110001, 0, true);  // kind 11: goes
    make(FunctionText{"AP", "Add:Target:5", "Always:1", "Index:1"}, 110002, 0, true);   // at the party: stays
    make(FunctionText{"AP", "Add:Target:5", "Stage:2", "Index:1"}, 110003, 0, true);    // "Stage": goes
    engine.ClearEnemyActivatedSkill();
    std::vector<int> kept;
    for (const auto& entry : engine.GetEnemyActivatedSkill()) kept.push_back(entry.second.skillId);
    EXPECT_EQ(kept, (std::vector<int>{50001, 110002}));
}

TEST_F(SkillDynamics, MustAliveKeepsThePartyAtItsFloor) {
    struct Case {
        const char* trigger;
        int floor;
    };
    for (const Case& c : {Case{"MustAlive:0:30", 30}, Case{"MustAlive:0", 1}}) {
        // Without this the floor of 30 from the first case would still be on the member in the
        // second, which expects 1.
        team(0).lastingEffects.clear();
        fire(FunctionText{"DP", "Add:Target:0", "Always", "Index:1", "Defence", c.trigger});
        host.teamHeal = -40;
        engine.CheckTriggerPost(&team(0), nullptr, true);
        EXPECT_EQ(host.teamHeal, c.floor) << c.trigger;
    }
}

TEST_F(SkillDynamics, AttackEffectsActOnlyInTheirRoleAndOnlyOnceForASharedList) {
    fire(FunctionText{"AttackRate", "Add:Target:0.5", "Always", "Index:1", "Attack", "All:1"});
    ASSERT_EQ(team(0).lastingEffects.size(), 1u);
    EXPECT_EQ(team(0).attackRate, 1.0f) << "a when-effect waits for an attack";
    // The check writes into the attributes it is given, so copies keep the member itself
    // unchanged: the attacker copy goes from 1.0 to 1.5, and the defender copy starts at 1.0
    // again.
    _ST_SKILL_ATTRIBUTE attacker = team(0);
    _ST_SKILL_ATTRIBUTE target = enemy(0);
    EXPECT_TRUE(engine.CheckTriggerSkill(&attacker, &target, false, nullptr));
    EXPECT_FLOAT_EQ(attacker.attackRate, 1.5f);
    _ST_SKILL_ATTRIBUTE defender = team(0);
    EXPECT_FALSE(engine.CheckTriggerSkill(&defender, &target, true, nullptr)) << "not when defending";
    EXPECT_FLOAT_EQ(defender.attackRate, 1.0f);
}

// The trigger is judged at each rebuild, not just at the cast: the effect stays stored, and
// turning the switch on takes its 10 AP away at the next ApplySkill.
TEST_F(SkillDynamics, WithTheSwitchOffTriggersAreNotLookedAt) {
    host.checkTriggerSwitch = false;
    fire(FunctionText{"AP", "Add:Target:10", "1:3", "Index:1", "", "Combo:>=:9"});
    engine.ApplySkill(false);
    EXPECT_EQ(team(0).AP, 110);
    host.checkTriggerSwitch = true;
    engine.ApplySkill(false);
    EXPECT_EQ(team(0).AP, 100) << "combo 0 is not 9 or more";
}

TEST_F(SkillDynamics, StageSkillTriggersByTurnAndByItsCount) {
    _ST_SKILL skill;
    skill.id = 190005;
    skill.kind = 19;
    appendSkillConditions("Turn:3", skill.triggers);
    skill.triggerCount = 1;
    _ST_SKILL_DATA data;
    data.Set(skill, 0, 100, 0, 0);
    engine.InitSkillData(data);
    std::vector<int> firedAt;
    for (int turn = 1; turn <= 6; ++turn) {
        host.battleTurn = turn;
        std::vector<_ST_SKILL_DATA> out;
        engine.UpdateTriggerStageSkill(out, data.skillNumber);
        if (!out.empty()) firedAt.push_back(turn);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{3}));
}

TEST_F(SkillDynamics, TheSameSkillActivatedManyTimes) {
    _ST_SKILL skill;
    skill.id = 10009;
    skill.kind = 1;
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("Function");
    node.append_attribute("type") = "AP";
    node.append_attribute("amount") = "Add:Target:1";
    node.append_attribute("retention") = "Always:1";
    node.append_attribute("target") = "Index:1";
    _ST_SKILL_FUNC function;
    function.Set(node, skill, 0);
    skill.functions.push_back(function);
    engine.InitSkillData(skill);
    _ST_SKILL_DATA data;
    data.Set(skill, 101, 1, 0, 0);
    data.triggerCount = -1;
    for (int i = 0; i < 300; ++i) {
        _ST_SKILL* fired = engine.ActivateSkill(data, 0, i, 0);
        ASSERT_NE(fired, nullptr);
        for (_ST_SKILL_FUNC f : fired->functions) fire(f);
        // The functions handed out here are not fired, so the AP grows by the 300 casts alone: 100
        // + 300 * 1 = 400.
        engine.UpdateTurnAvatar();
        engine.ApplySkill(false);
    }
    EXPECT_EQ(team(0).AP, 400);
    // Each activation keeps an entry of its own, though skill and owner are the same; one entry
    // per skill id would leave 1.
    EXPECT_EQ(engine.GetMyTeamActivatedSkill().size(), 300u);
}

TEST_F(SkillDynamics, ATriggeredAttackThatKillsHandsTheEnemyToTheDeathSequence) {
    // The hit must lower HP during the call, because the death is noticed within the same fire():
    // 100 - 200 puts enemy 1 below 0.
    host.onEnemyHit = [this](int slot, int damage) { enemy(slot).HP -= damage; };
    host.deaths[1] = SkillDeathResult{true, true};
    // The owner (party slot 0, element 1) fails "Element:-2", so the attack goes by the trigger
    // on each target: enemy 1 (element 2) passes it.
    const float added = fire(FunctionText{"Attack", "Mul:Target:1", "1:1", "Index:-1:-2", "", "Element:-2"});
    EXPECT_FALSE(host.called("AttackEnemyBySkill 10001 by 0 on 0 damage 200 at 0.00")) << "enemy 0 fails it";
    EXPECT_TRUE(host.called("AttackEnemyBySkill 10001 by 0 on 1 damage 200 at 0.00"));
    EXPECT_TRUE(host.called("EnemySkillDeath 1 at 0.50"));
    EXPECT_FLOAT_EQ(added, 0.5f + 1.5f + 1.0f + 1.0f) << "the hit, a death, a boss, a drop";
    host.calls.clear();
    EXPECT_EQ(engine.ApplySkill2(0.0f), 0.0f) << "no lasting attack on a living enemy";
}

TEST_F(SkillDynamics, AnEnemySkillWithACountFiresThatOftenThenShowsTheAttackTurn) {
    _ST_SKILL skill;
    skill.id = 110007;
    skill.kind = 11;
    // The combo is 0 throughout, so this condition holds at each step and the count of 2 is what
    // stops the skill: four steps, two firings.
    appendSkillConditions("Combo:>=:0", skill.triggers);
    skill.triggerCount = 2;
    _ST_SKILL_DATA data;
    data.Set(skill, 201, 1, 0, 0);
    engine.InitSkillData(data);
    // The update call names no skill, so this number is what ties the skill to enemy 0.
    enemy(0).skill3Number = data.skillNumber;
    int fired = 0;
    for (int step = 0; step < 4; ++step) {
        std::vector<_ST_SKILL_DATA> out;
        engine.UpdateTriggerEnemySkill(out);
        fired += static_cast<int>(out.size());
    }
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(host.called("ShowEnemySkillGauge 0 0"));
    EXPECT_TRUE(host.called("ShowEnemyAttackTurn 0 1"));
    enemy(0).locked = true;
    engine.GetSkillData(data.skillNumber)->triggerCount = 0;
    std::vector<_ST_SKILL_DATA> out;
    engine.UpdateTriggerEnemySkill(out);
    EXPECT_TRUE(out.empty()) << "a locked enemy fires nothing";
}
