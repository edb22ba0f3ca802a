/*
 * Checks that a battle can play itself, and when it must not. Some tests only advance frames and
 * look at how the battle ends; others bring it to the input state, number 6, prepare gauges or
 * effects there, and enter that state again to see what auto-play decides. The presenter records
 * the states entered and the host counts the endings, so the checks read these records rather than
 * the screen. Skills are registered and auto-play is switched on before InitView in the tests that
 * need both. The last test drives the menu buttons, which switch auto-play as well.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFlowFixture.h"

namespace {

using battletest::Battle;
using battletest::smallSetup;

// Frames only: no touch is made from outside.
bool runHandsFree(Battle& battle, int frameLimit = 400000) {
    // The limit of 400000 frames at 1/60 second is about 6667 seconds of battle time. A battle
    // that gets stuck then ends in a failed check instead of an endless loop.
    for (int frame = 0; frame < frameLimit && !battle.over(); ++frame) battle.flow.FrameMove(1.0f / 60.0f);
    return battle.over();
}

TEST(BattleAutoPlay, PlaysABattleToItsEndWithoutInput) {
    for (long seed : {3L, 4L, 5L}) {
        Battle battle(smallSetup(), seed);
        battle.flow.SetAutoPlay(true);
        battle.flow.InitView();
        ASSERT_TRUE(runHandsFree(battle)) << seed;
        EXPECT_TRUE(battle.flow.AutoPlayOn()) << "its own touches never switch it off";
        // A won battle is reported as a result and a lost one as a retry. The sum allows either
        // outcome for a seed but demands exactly one report.
        EXPECT_EQ(battle.host.results + battle.host.retries, 1);
    }
}

TEST(BattleAutoPlay, SameSeedPlaysTheSameBattle) {
    auto play = [] {
        Battle battle(smallSetup(), 11);
        battle.flow.SetAutoPlay(true);
        battle.flow.InitView();
        // EXPECT and not ASSERT, since ASSERT returns without a value and would not compile in a
        // lambda that returns the states.
        EXPECT_TRUE(runHandsFree(battle));
        return battle.presenter.states;
    };
    EXPECT_EQ(play(), play());
}

TEST(BattleAutoPlay, ARealTouchSwitchesItOffAndTheBoardWaits) {
    Battle battle(smallSetup());
    battle.flow.SetAutoPlay(true);
    battle.flow.InitView();
    ASSERT_TRUE(battle.runUntil([&] { return battle.flow.CurrentStateId() == 6; }));
    // This touch comes from outside, unlike those auto-play makes itself. It goes down and up on
    // the same block, so it moves nothing and only switches auto-play off.
    EXPECT_TRUE(battle.flow.TouchBegan(PuzzleBlockCentre(2, 2)));
    battle.flow.TouchEnded(PuzzleBlockCentre(2, 2));
    EXPECT_FALSE(battle.flow.AutoPlayOn());
    // 600 frames are ten seconds, in which auto-play would have started a move of its own.
    for (int frame = 0; frame < 600; ++frame) battle.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(battle.flow.CurrentStateId(), 6) << "nothing moves the board for the player any more";
    EXPECT_FALSE(battle.flow.MoveWindowOpen());
}

TEST(BattleAutoPlay, NeverSwitchesOnInATutorialBattle) {
    Battle battle(smallSetup());
    battle.flow.InitView();
    ASSERT_TRUE(battle.runToState(E_BATTLE_STATE_WAIT_INPUT));
    Json::Value snapshot = battle.flow.Snapshot();
    snapshot["153"] = true;  // a tutorial battle
    Battle tutorial(smallSetup());
    ASSERT_TRUE(tutorial.flow.Restore(snapshot).ok);
    // Called after Restore, because it is the restored snapshot that makes this a tutorial battle;
    // the switch then has to be refused.
    tutorial.flow.SetAutoPlay(true);
    EXPECT_FALSE(tutorial.flow.AutoPlayOn());
}

// A member whose gauge is full uses a skill that needs no target at once; one whose skill needs
// a target nobody offers is passed over and the move is planned instead.
TEST(BattleAutoPlay, UsesAFullGaugeSkillOnlyWhenItCanAct) {
    for (bool needsMissingTarget : {false, true}) {
        BattleSetup setup = smallSetup();
        setup.party[0]->activeSkillId = 10001;
        setup.config.autoUseSkill = true;
        Battle battle(setup);
        _ST_SKILL skill;
        skill.id = 10001;
        skill.kind = 1;
        _ST_SKILL_FUNC function;
        function.skillId = 10001;
        function.skillKind = 1;
        // 41: a function that acts at once; 61 aimed at a target type no member has.
        function.functionType = needsMissingTarget ? 61 : 41;
        _ST_TARGET target;
        target.SetTarget(needsMissingTarget ? "Element:=:9" : "Self");
        function.targets.push_back(target);
        function.amounts = {1.0f};
        skill.functions.push_back(function);
        battle.flow.skill().InitSkillData(skill);
        battle.flow.SetAutoPlay(true);
        battle.flow.InitView();
        ASSERT_TRUE(battle.runUntil([&] { return battle.flow.CurrentStateId() == 6; }));
        // Set only now, after the first wait: the battle's start and the way to the input state
        // would otherwise work on this value too.
        battle.flow.skill().GetMyTeamAttribute(0)->skillTurns = 0;  // the gauge is full
        battle.presenter.states.clear();
        // Entering the input state again makes auto-play decide anew with the full gauge. No frame
        // runs before the check, so the skill has to be used within this very call. The list was
        // cleared just before, so earlier states cannot count.
        battle.flow.callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
        const bool used = std::find(battle.presenter.states.begin(), battle.presenter.states.end(),
                                    E_BATTLE_STATE_ACTIVATE_SKILL) != battle.presenter.states.end();
        EXPECT_EQ(used, !needsMissingTarget);
        if (used) {
            EXPECT_EQ(battle.flow.skill().GetMyTeamAttribute(0)->skillTurns, 5) << "the gauge reloads";
        } else {
            EXPECT_TRUE(battle.flow.planner().autoMove()) << "the move is planned instead";
        }
    }
}

// A full gauge is not used when its skill would stack with a like one in force: an attack
// function (11) always, a turn-count function (32) only while the switch is on, and no skill
// while a living enemy carries a skill-turn effect (34). Skills of kinds 5 and 7 never count.
TEST(BattleAutoPlay, LeavesASkillThatWouldStackWithOneInForce) {
    struct Case {
        const char* what;
        int kind;
        int inForceKind;       // a function of the party's activated table, 0 for none
        int inForceSkillKind;
        float inForceAmount;
        bool attackTurnNoOver;
        bool enemyTurnEffect;  // an enemy carries a lasting function 34
        bool used;
    };
    const Case cases[] = {
        {"nothing in force", 11, 0, 1, 1.0f, false, false, true},
        {"a like attack function", 11, 11, 1, 1.0f, false, false, false},
        {"a like one of skill kind 5", 11, 11, 5, 1.0f, false, false, true},
        {"a like one of skill kind 7", 11, 11, 7, 1.0f, false, false, true},
        {"a like one of the other sign", 11, 11, 1, -1.0f, false, false, true},
        {"a turn-count function, switch off", 32, 32, 1, 1.0f, false, false, true},
        {"a turn-count function, switch on", 32, 32, 1, 1.0f, true, false, false},
        {"an enemy's skill-turn effect", 11, 0, 1, 1.0f, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSetup setup = smallSetup();
        setup.party[0]->activeSkillId = 10001;
        setup.config.autoUseSkill = true;
        Battle battle(setup);
        _ST_TARGET self;
        self.SetTarget("Self");
        _ST_SKILL skill;
        skill.id = 10001;
        skill.kind = 1;
        _ST_SKILL_FUNC function;
        function.skillId = 10001;
        function.skillKind = 1;
        function.functionType = c.kind;
        function.targets.push_back(self);
        function.amounts = {1.0f};
        skill.functions.push_back(function);
        battle.flow.skill().InitSkillData(skill);
        battle.flow.SetAutoPlay(true);
        battle.flow.InitView();
        ASSERT_TRUE(battle.runUntil([&] { return battle.flow.CurrentStateId() == 6; }));
        ZQBattleSkill& skills = battle.flow.skill();
        if (c.inForceKind != 0) {
            // A copy of the member's own function, so id and target are alike and only the type,
            // the skill kind and the sign of the amount decide whether the two would stack.
            _ST_SKILL_FUNC active = function;
            active.functionType = c.inForceKind;
            active.skillKind = c.inForceSkillKind;
            active.amounts = {c.inForceAmount};
            active.ownerSlot = 0;
            active.enemy = false;
            skills.GetMyTeamActivatedSkill()[900] = active;
        }
        if (c.enemyTurnEffect) {
            _ST_APPLY_SKILL effect;
            // This goes on a living enemy and not into the party's table. Its skill kind 11 is
            // neither 5 nor 7, so the effect counts.
            effect.functionType = 34;
            effect.skillKind = 11;
            skills.GetEnemyAttribute(0)->lastingEffects.push_back(effect);
        }
        skills.SetAttackTurnNoOver(c.attackTurnNoOver);
        skills.GetMyTeamAttribute(0)->skillTurns = 0;
        battle.presenter.states.clear();
        battle.flow.callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);
        const bool used = std::find(battle.presenter.states.begin(), battle.presenter.states.end(),
                                    E_BATTLE_STATE_ACTIVATE_SKILL) != battle.presenter.states.end();
        EXPECT_EQ(used, c.used);
    }
}

}  // namespace

namespace {

// Counts the popups and keeps the sound numbers in order, so that a press that is refused can
// still be seen to make its sound.
class MenuPresenter : public battletest::RecordingPresenter {
 public:
    std::vector<int> sounds;
    int quitPopups = 0;
    int skillPopups = 0;
    void PlaySound(int number, float) override { sounds.push_back(number); }
    void ShowQuitPopup(int, int) override { ++quitPopups; }
    void ShowSkillInfoPopup() override { ++skillPopups; }
};

TEST(BattleMenu, ButtonsActOnlyWhereTheyMayAndAlwaysSound) {
    EngineBattleRandom random(7);
    MenuPresenter presenter;
    battletest::RecordingHost host;
    BattleFlow flow(battletest::smallSetup(), random, presenter, host);
    flow.InitView();
    flow.menu_Callback(BattleFlow::kButtonSkillInfo);
    EXPECT_EQ(presenter.skillPopups, 0) << "not while the opening runs";
    // Gives the opening at most 60 frames, one second, to reach the input state.
    for (int frame = 0; frame < 60 && flow.CurrentStateId() != 6; ++frame) flow.FrameMove(1.0f / 60.0f);
    ASSERT_EQ(flow.CurrentStateId(), 6);
    // Drops what the opening and the refused press above have left, so that the list holds exactly
    // the three presses that follow.
    presenter.sounds.clear();
    flow.menu_Callback(BattleFlow::kButtonSkillInfo);
    flow.menu_Callback(BattleFlow::kButtonQuit);
    flow.menu_Callback(12345);
    EXPECT_EQ(presenter.skillPopups, 1);
    EXPECT_EQ(presenter.quitPopups, 1);
    EXPECT_EQ(presenter.sounds, (std::vector<int>{19, 19, 19})) << "the unknown tag too";

    // Auto-play switched on while the battle waits starts this very turn.
    presenter.states.clear();
    // No frame is run after this press, so the input state has to be entered again and the move
    // planned inside the callback itself.
    flow.menu_Callback(BattleFlow::kButtonAutoPlayOn);
    EXPECT_TRUE(flow.AutoPlayOn());
    EXPECT_EQ(presenter.states, (std::vector<int>{6})) << "the input state is entered again";
    EXPECT_TRUE(flow.planner().autoMove());
    flow.menu_Callback(BattleFlow::kButtonAutoPlayOff);
    EXPECT_FALSE(flow.AutoPlayOn());
}

}  // namespace
