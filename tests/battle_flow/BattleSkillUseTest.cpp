// Skills fired by hand: the skill button's checks (a move running, another state, the input
// lock, a locked member, no skill, the tutorial's one slot, no target, a group already in force,
// a "SkillTurn" effect on an enemy), the request opened, cancelled and used (state 7 with the
// gauge reloaded), a strategy card paid and played in state 8, the strategy-card tutorial's least
// points, and the ranking zone's score shown again after a skill.

#include <gtest/gtest.h>

#include <algorithm>

#include "BattleFlowFixture.h"
#include "game/zq/ui/battle/core/BattleSkillChecks.h"

namespace {

using battletest::Battle;
using battletest::smallSetup;

// Builds a skill function with one target string and one amount. skillKind is the id divided by
// 10000 with the remainder dropped: 10001 gives 1, 20001 gives 2 and 90050 gives 9.
_ST_SKILL_FUNC function(int kind, const char* target, float amount, int skillId) {
    _ST_SKILL_FUNC f;
    f.functionType = kind;
    f.skillId = skillId;
    f.skillKind = skillId / 10000;
    _ST_TARGET t;
    t.SetTarget(target);
    f.targets.push_back(t);
    f.amounts = {amount};
    return f;
}

// Takes the kind from the id by the same division as function(), so a skill and its functions
// agree only when the caller passes both the same id; nothing here compares them.
_ST_SKILL skillOf(int id, std::vector<_ST_SKILL_FUNC> functions) {
    _ST_SKILL skill;
    skill.id = id;
    skill.kind = id / 10000;
    skill.functions = std::move(functions);
    return skill;
}

// A battle waiting for input whose slot 0 has skill (gauge full).
struct SkillBattle {
    // The party already names the skill id when the battle is built, and the definition is
    // registered before InitView starts the battle. Working on a copy keeps the caller's skill
    // unchanged for the next case.
    explicit SkillBattle(const _ST_SKILL& skill, int mapId = 5) : battle(setupWith(skill.id, mapId)) {
        _ST_SKILL copy = skill;
        battle.flow.skill().InitSkillData(copy);
        battle.flow.InitView();
        ok = battle.runToState(E_BATTLE_STATE_WAIT_INPUT);
        // Zero turns left is a full gauge. Only slot 0 is filled, so a test that wants slot 1
        // ready has to do the same for it.
        battle.flow.skill().GetMyTeamAttribute(0)->skillTurns = 0;
    }
    // Static, so a test that builds its own BattleFlow can use the same party. Slots 0 and 1 both
    // get the skill, because some cases press slot 1.
    static BattleSetup setupWith(int skillId, int mapId) {
        BattleSetup setup = smallSetup();
        setup.mapId = mapId;
        setup.party[0]->activeSkillId = skillId;
        setup.party[1]->activeSkillId = skillId;
        return setup;
    }
    // Leaves the reason for a refusal in check, so read check only after the press it belongs to.
    BattleFlow::SkillButton touch(int slot = 0) { return battle.flow.TouchSkillButton(slot, check); }
    // Looks through every state recorded so far, not only the latest. Clear presenter.states first
    // when only the states after a certain point should count.
    bool entered(int state) const {
        const auto& s = battle.presenter.states;
        return std::find(s.begin(), s.end(), state) != s.end();
    }
    Battle battle;
    SkillCheck check;
    // Stays false when the battle did not reach the input state; each test asserts it before going
    // on, since a press in any other state is refused.
    bool ok = false;
};

TEST(BattleSkillUse, SkillButtonIsRefusedWhereTheBattleCannotTakeASkill) {
    const _ST_SKILL skill = skillOf(10001, {function(41, "Self", 1.0f, 10001)});
    struct Case {
        const char* what;
        std::function<void(SkillBattle&)> arrange;
        BattleFlow::SkillButton expected;
    };
    // The first case changes nothing and must open the request, which shows that each refusal
    // below comes from its own arrange step and not from the common set-up.
    const Case cases[] = {
        {"waiting for input", [](SkillBattle&) {}, BattleFlow::SkillButton::Opened},
        {"a move running",
         [](SkillBattle& b) {
             b.battle.move();
             // An ASSERT inside a lambda leaves only the lambda, so after a failure here the loop
             // still goes on to press the button.
             ASSERT_TRUE(b.battle.flow.MoveWindowOpen());
         },
         BattleFlow::SkillButton::Refused},
        {"input locked", [](SkillBattle& b) { b.battle.flow.setInputLock(true); }, BattleFlow::SkillButton::Refused},
        {"another state", [](SkillBattle& b) { b.battle.flow.callback_StateMove(E_BATTLE_STATE_UPDATE_TURN); },
         BattleFlow::SkillButton::Refused},
        {"a locked member", [](SkillBattle& b) { b.battle.flow.skill().GetMyTeamAttribute(0)->locked = true; },
         BattleFlow::SkillButton::Refused},
        {"no skill definition", [](SkillBattle& b) { b.battle.flow.skill().GetMyTeamAttribute(0)->skill3Id = 777; },
         BattleFlow::SkillButton::Refused},
        {"the popup already open",
         [](SkillBattle& b) {
             // The popup is opened from slot 1 and the press under test comes from slot 0, so
             // AlreadyOpen does not depend on both being the same member. The local check keeps
             // b.check for that second press.
             SkillCheck check;
             ASSERT_EQ(b.battle.flow.TouchSkillButton(1, check), BattleFlow::SkillButton::Opened);
         },
         BattleFlow::SkillButton::AlreadyOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new battle for each case, because locks, states and open popups would otherwise carry
        // over into the next one.
        SkillBattle b(skill);
        ASSERT_TRUE(b.ok);
        c.arrange(b);
        EXPECT_EQ(b.touch(), c.expected);
        if (c.expected == BattleFlow::SkillButton::Opened) {
            EXPECT_TRUE(b.battle.flow.SkillRequestOpen());
            EXPECT_EQ(b.battle.flow.SkillRequestSlot(), 0);
        }
    }
}

TEST(BattleSkillUse, ChecksNameWhyASkillCannotBeUsedNow) {
    struct Case {
        const char* what;
        _ST_SKILL skill;
        std::function<void(BattleFlow&)> arrange;
        SkillRefusal refusal;
    };
    // An enemy carrying a lasting effect of kind 34 ("SkillTurn") of an ordinary skill.
    const auto skillTurnOnEnemy = [](BattleFlow& flow) {
        // Written straight into the enemy's list instead of being cast, so the case needs no
        // second skill and no turn to pass.
        _ST_APPLY_SKILL effect;
        effect.functionType = 34;
        effect.skillKind = 11;
        flow.skill().GetEnemyAttribute(0)->lastingEffects.push_back(effect);
    };
    // A raise of attack already in force on the whole party.
    const auto attackInForce = [](float amount) {
        // Captures amount by value: the returned lambda runs later, in the loop over the cases,
        // when attackInForce's own parameter is gone.
        return [amount](BattleFlow& flow) {
            _ST_SKILL_FUNC active = function(11, "Index:1:2:3:4:5", amount, 20001);
            // The same number is the key in the activated map on the next line; keep the two
            // equal.
            active.functionInstance = 1;
            flow.skill().GetMyTeamActivatedSkill()[1] = active;
        };
    };
    // The two attack cases differ only in sign and id: 0.5 against an active 0.2 is refused, while
    // -0.5 against the same 0.2 passes. Function 61 aims at an element no member has, so alone it
    // gives NoTarget, but behind a function that can act it does not block the skill.
    const Case cases[] = {
        {"acts at once", skillOf(10001, {function(41, "Self", 1.0f, 10001)}), [](BattleFlow&) {}, SkillRefusal::None},
        {"needs a member that is not there", skillOf(10002, {function(61, "Element:=:9", 1.0f, 10002)}),
         [](BattleFlow&) {}, SkillRefusal::NoTarget},
        {"the last usable function counts", skillOf(10003, {function(41, "Self", 1.0f, 10003),
                                                             function(61, "Element:=:9", 1.0f, 10003)}),
         [](BattleFlow&) {}, SkillRefusal::None},
        {"a SkillTurn effect on an enemy", skillOf(10004, {function(41, "Self", 1.0f, 10004)}), skillTurnOnEnemy,
         SkillRefusal::NotNow},
        {"a raise of attack stacking", skillOf(10005, {function(11, "Index:1", 0.5f, 10005)}), attackInForce(0.2f),
         SkillRefusal::AttackGroup},
        {"a lowering of attack does not stack with a raise", skillOf(10006, {function(11, "Index:1", -0.5f, 10006)}),
         attackInForce(0.2f), SkillRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillBattle b(c.skill);
        ASSERT_TRUE(b.ok);
        c.arrange(b.battle.flow);
        const BattleFlow::SkillButton answer = b.touch();
        EXPECT_EQ(b.check.refusal, c.refusal);
        // A refusal with a reason answers RefusedWithMessage, unlike the plain Refused of the
        // button test above.
        EXPECT_EQ(answer, c.refusal == SkillRefusal::None ? BattleFlow::SkillButton::Opened
                                                          : BattleFlow::SkillButton::RefusedWithMessage);
        EXPECT_EQ(b.battle.flow.SkillRequestOpen(), c.refusal == SkillRefusal::None);
    }
}

TEST(BattleSkillUse, UsedSkillReloadsTheGaugeAndFiresInStateSevenAndACancelFiresNothing) {
    const _ST_SKILL skill = skillOf(10001, {function(41, "Self", 1.0f, 10001)});
    for (bool use : {true, false}) {
        SCOPED_TRACE(use ? "use" : "cancel");
        SkillBattle b(skill);
        ASSERT_TRUE(b.ok);
        ASSERT_EQ(b.touch(), BattleFlow::SkillButton::Opened);
        // Drops the states passed on the way to input, so entered() below sees only what using or
        // cancelling caused.
        b.battle.presenter.states.clear();
        if (use) {
            EXPECT_TRUE(b.battle.flow.UseSkillRequest());
        } else {
            b.battle.flow.CancelSkillRequest();
            EXPECT_EQ(b.battle.flow.SkillRequestSlot(), -1);
        }
        EXPECT_FALSE(b.battle.flow.SkillRequestOpen());
        EXPECT_EQ(b.entered(E_BATTLE_STATE_ACTIVATE_SKILL), use);
        // Using the skill sets the turns left from the fixture's 0 back to 5; cancelling must
        // leave the full gauge at 0 so the skill can still be used.
        EXPECT_EQ(b.battle.flow.skill().GetMyTeamAttribute(0)->skillTurns, use ? 5 : 0);
    }
}

TEST(BattleSkillUse, TutorialSkillMapTakesOnlySlotOneAtItsFirstStep) {
    const _ST_SKILL skill = skillOf(10001, {function(41, "Self", 1.0f, 10001)});
    SkillBattle b(skill, 50002);
    ASSERT_TRUE(b.ok);
    // Sets the step directly instead of playing the lesson's first move.
    b.battle.flow.setTutorialStep(1);
    EXPECT_EQ(b.touch(0), BattleFlow::SkillButton::Refused);
    // The fixture fills only slot 0, so slot 1's gauge is filled here before it is pressed.
    b.battle.flow.skill().GetMyTeamAttribute(1)->skillTurns = 0;
    ASSERT_EQ(b.touch(1), BattleFlow::SkillButton::Opened);
    EXPECT_TRUE(b.battle.flow.UseSkillRequest());
    EXPECT_TRUE(b.entered(E_BATTLE_STATE_ACTIVATE_SKILL));
}

TEST(BattleSkillUse, StrategyCardFiresItsSkillInStateEight) {
    // Notes which card's effect was asked for and answers a fixed half second, which the end of
    // the test looks for again as the state's wait.
    class CardPresenter : public battletest::RecordingPresenter {
     public:
        float StartSecretPlanSkillEffect(float, int cardId) override {
            cards.push_back(cardId);
            return 0.5f;
        }
        std::vector<int> cards;
    };
    BattleSetup setup = smallSetup();
    EngineBattleRandom random(7);
    CardPresenter presenter;
    battletest::RecordingHost host;
    // These counters live outside the flow and outlast each battle, so they are set back to zero
    // before a new flow is built; otherwise the numbers would depend on the tests run earlier.
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    BattleFlow flow(setup, random, presenter, host);
    flow.InitView();
    // The limit of 20000 frames, about 333 seconds of battle time, keeps a battle that never asks
    // for input from hanging the run; the ASSERT after the loop then reports it.
    for (int frame = 0; frame < 20000 && flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        flow.FrameMove(1.0f / 60);
    ASSERT_EQ(flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);

    SecretPlanCardRecord card;
    card.cardId = 2005;
    card.cost = 7;
    card.skillId = 90050;
    // The card carries its whole skill, so this test registers nothing through InitSkillData.
    card.skill = skillOf(90050, {function(41, "Self", 1.0f, 90050)});
    EXPECT_EQ(flow.CheckSecretPlanSkill(card.skill).refusal, SkillRefusal::None);
    presenter.states.clear();
    flow.PlaySecretPlanCard(card);
    ASSERT_FALSE(presenter.states.empty());
    // The states were cleared just before the card was played, so the front one is the first state
    // the card caused.
    EXPECT_EQ(presenter.states.front(), E_BATTLE_STATE_SECRETPLAN_SKILL);
    EXPECT_EQ(presenter.cards, std::vector<int>{2005});
    bool recorded = false;
    // Searches by skill id and owner element because the record's number is handed out by the
    // battle. The owner element is what marks the record as a strategy card's.
    for (const auto& [number, record] : flow.skill().GetMapSkillData())
        recorded = recorded || (record.skillId == 90050 && record.ownerElement == kSecretPlanOwnerElement);
    EXPECT_TRUE(recorded) << "the card's skill was activated as a strategy card's";
    EXPECT_FLOAT_EQ(flow.WaitSeconds(), 0.5f) << "the state waits for the card's effect";
}

TEST(BattleSkillUse, StrategyCardIsPaidFromThePointsAndTakenFromTheList) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> held;
        int points, applyMore, cost;
        std::vector<std::pair<int, int>> left;
        int pointsLeft;
    };
    // Held and left are pairs of card id and count. Paying takes one copy, and an entry that
    // reaches zero disappears: {2001, 2} becomes {2001, 1}, while {2001, 1} is removed. In the
    // last case 5 points with 2 apply-more points cover a cost of 7 and leave 0.
    const std::vector<Case> cases = {
        {"one of two", {{2001, 2}, {2005, 1}}, 10, 0, 3, {{2001, 1}, {2005, 1}}, 7},
        {"the last one", {{2001, 1}, {2005, 1}}, 10, 0, 3, {{2005, 1}}, 7},
        {"apply-more points count towards the Cost", {{2001, 1}}, 5, 2, 7, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSetup setup = smallSetup();
        setup.secretPlans = c.held;
        Battle b(setup);
        b.flow.InitView();
        ASSERT_TRUE(b.runToState(E_BATTLE_STATE_WAIT_INPUT));
        // Set after the battle has reached input, so whatever it did with points on the way cannot
        // change the sums.
        b.flow.setStrategyPoints(c.points);
        b.flow.setStrategyApplyMore(c.applyMore);
        SecretPlanCardRecord card;
        card.cardId = 2001;
        card.cost = c.cost;
        EXPECT_EQ(b.flow.PaySecretPlanCard(card), c.pointsLeft);
        EXPECT_EQ(b.flow.strategyPoints(), c.pointsLeft);
        EXPECT_EQ(b.flow.skill().GetSecretPlanList(), c.left);
    }
}

TEST(BattleSkillUse, StrategyCardTutorialStartsWithAtLeastItsCostLessSixAndAResumeKeepsTheSavedPoints) {
    // A snapshot of a battle holding no strategy points (the card played), resumed as each case's
    // battle: the points stand as saved, a cost spent is not handed back.
    Battle plain(smallSetup());
    plain.flow.InitView();
    ASSERT_FALSE(plain.host.saves.empty());
    const Json::Value noPoints = plain.host.saves.front().snapshot;
    struct Case {
        const char* name;
        int map, least, points, fresh, resumed;
    };
    // The fresh start is the larger of the set-up's points and least minus 6: 8 - 6 = 2 beats 0, 5
    // beats 2, and 4 - 6 is below 0, so 0 stays. The resumed column is 0 throughout, even where
    // the set-up holds 5, because the snapshot's value wins.
    const std::vector<Case> cases = {
        {"raised to the Cost less 6", kStrategyTutorialMap, 8, 0, 2, 0},
        {"more than that kept", kStrategyTutorialMap, 8, 5, 5, 0},
        {"a Cost of 6 or less raises nothing", kStrategyTutorialMap, 4, 0, 0, 0},
        {"another map raises nothing", 5, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSetup setup = smallSetup();
        setup.mapId = c.map;
        setup.minSecretPlan = c.least;
        setup.secretPlan = c.points;
        Battle fresh(setup);
        fresh.flow.InitView();
        EXPECT_EQ(fresh.flow.strategyPoints(), c.fresh) << "fresh";
        Battle resumed(setup);
        // Restore takes the place of InitView here, so the raise given to a fresh battle must not
        // be applied on this path.
        ASSERT_TRUE(resumed.flow.Restore(noPoints).ok);
        EXPECT_EQ(resumed.flow.strategyPoints(), c.resumed) << "resumed";
    }
}

TEST(BattleSkillUse, RankingZoneShowsTheScoreAgainWhenTheSkillHasPlayed) {
    class ScorePresenter : public battletest::RecordingPresenter {
     public:
        // A known cut-in length, against which the delay of the score line is measured below.
        float StartNormalSkillEffect(float, int, int) override { return 0.75f; }
        void SetRankingData(int total, float delay, bool sound) override { lines.push_back({total, delay, sound}); }
        struct Line {
            int total;
            float delay;
            bool sound;
        };
        std::vector<Line> lines;
    };
    const _ST_SKILL skill = skillOf(10001, {function(41, "Self", 1.0f, 10001)});
    BattleSetup setup = SkillBattle::setupWith(skill.id, 5);
    setup.zone = kRankingZone;
    _ST_RANKING_POINT points;
    points.useSkill = 300;
    setup.rankingPoints = points;
    EngineBattleRandom random(7);
    ScorePresenter presenter;
    battletest::RecordingHost host;
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    BattleFlow flow(setup, random, presenter, host);
    _ST_SKILL copy = skill;
    // The definition goes in before InitView, in the same order as in SkillBattle.
    flow.skill().InitSkillData(copy);
    flow.InitView();
    for (int frame = 0; frame < 20000 && flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        flow.FrameMove(1.0f / 60);
    ASSERT_EQ(flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    flow.skill().GetMyTeamAttribute(0)->skillTurns = 0;
    SkillCheck check;
    ASSERT_EQ(flow.TouchSkillButton(0, check), BattleFlow::SkillButton::Opened);
    // Read before the skill is used, so the 300 points for using a skill show up as the
    // difference.
    const int before = flow.RankingTotal();
    presenter.lines.clear();
    ASSERT_TRUE(flow.UseSkillRequest());
    ASSERT_EQ(presenter.lines.size(), 1u);
    EXPECT_EQ(presenter.lines[0].total, before + 300) << "the skill's points are in the line";
    EXPECT_EQ(presenter.lines[0].total, flow.RankingTotal());
    // Only a lower bound: the line may come later than the cut-in's end but not before it.
    EXPECT_GE(presenter.lines[0].delay, 0.75f) << "after the skill's cut-in";
    EXPECT_TRUE(presenter.lines[0].sound);
}

}  // namespace
