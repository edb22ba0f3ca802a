// Continuing a lost battle: a paid continue restores the party, refills exactly the enemy
// countdowns that ran out and saves the continued battle before the turn update; a free one
// restores the party only and waits for input; neither acts outside the defeat's popup.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle_flow/BattleFlowFixture.h"
#include "game/zq/data/BattleSnapshot.h"

using battletest::Battle;
using battletest::enemy;
using battletest::smallSetup;
using battletest::stage;

namespace {

// Records what a continue asks the presentation to do: the music, the sounds, the target of the HP
// counter and the enemy slots redrawn.
class ContinuePresenter : public battletest::RecordingPresenter {
 public:
    std::vector<std::string> music;
    std::vector<int> sounds;
    std::vector<int> skillGauges;   // slots redrawn
    std::vector<int> attackCounts;  // slots redrawn
    int hpCounterTo = -1;
    void PlayMusic(const char* file, float, bool) override { music.push_back(file); }
    void PlaySound(int number, float) override { sounds.push_back(number); }
    // Hands back the delay it was given, so the counter adds no time of its own; the skill gauge
    // below does the same.
    float RunTeamHPCounter(int, int to, float delay) override {
        hpCounterTo = to;
        return delay;
    }
    float SetEnemySkillGauge(int slot, int, int, float delay) override {
        skillGauges.push_back(slot);
        return delay;
    }
    void SetEnemyAttackTurnCount(int slot, int, float) override { attackCounts.push_back(slot); }
};

struct ContinueBattle {
    explicit ContinueBattle(const BattleSetup& setup)
        : random(7), flow(setup, random, presenter, host) {
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
    }
    // The order matters: flow is built from random, presenter and host, so these three have to be
    // declared before it.
    EngineBattleRandom random;
    ContinuePresenter presenter;
    battletest::RecordingHost host;
    BattleFlow flow;

    // Plays a fresh battle until the defeat's popup is asked for.
    bool lose() {
        flow.InitView();
        return playUntilRetries(1);
    }
    bool playUntilRetries(int retries) {
        // retries is the total since the battle began, not the number still to come: after one
        // continue, the second defeat is awaited with 2. A win ends the loop at once with false,
        // and so does running out of frames in the end.
        for (int frame = 0; frame < 400000 && host.retries < retries; ++frame) {
            if (host.results > 0) return false;
            if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) {
                const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
                // Colour 0 means that no solution was found. Then, or when the hinted drag is
                // refused, the block at (0, 0) is dragged to its neighbour so that the turn passes
                // anyway.
                if (hint.colour == 0 || !flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn))
                    flow.DragBlock(0, 0, 0, 1);
            }
            flow.FrameMove(1.0f / 60.0f);
        }
        return host.retries == retries;
    }
};

// Three strong enemies: slot 0 kills the party, slots 1 and 2 carry the countdowns under test.
BattleSetup losingSetup() {
    BattleSetup setup = smallSetup();
    // The 5000 of slot 0 stands against a party of 4 * 1500 = 6000 HP, while the other two have
    // only 10. With 900000 each, the enemies outlast the party.
    setup.stages[0] = stage(0, {enemy(1, 1, 900000, 5000, 1), enemy(2, 2, 900000, 10, 4), enemy(3, 3, 900000, 10, 4)});
    return setup;
}

struct Countdown {
    // The cases fill this by position: {9, 3, 0, 4, 0, 100} is skill 9 with 0 of 3 skill turns
    // left, 0 of 4 attack turns left and 100 HP.
    int skillId, maxSkill, skill, maxAttack, attack, hp;
};

// slot: the countdowns set before the continue, and what a paid continue leaves.
struct CountdownCase {
    const char* name;
    Countdown before;
    int skillAfterPaid;
    int attackAfterPaid;
};

// A countdown of 0 or less goes back to its maximum: skill 0 or -2 becomes 3, attack 0 or -1
// becomes 4. The free continue uses these same cases to show that nothing is refilled there.
const CountdownCase kCountdowns[] = {
    {"both run out", {9, 3, 0, 4, 0, 100}, 3, 4},
    {"below zero counts as run out", {9, 3, -2, 4, -1, 100}, 3, 4},
};
const CountdownCase kUntouched[] = {
    {"one turn left stays", {9, 3, 1, 4, 1, 100}, 1, 1},
    {"a dead enemy keeps its countdowns", {9, 3, 0, 4, 0, 0}, 0, 0},
    {"no skill: its countdown is not a skill's", {0, 3, 0, 4, 2, 100}, 0, 2},
};

// Overwrites the live state, so it is called after the defeat and right before the continue; turns
// played in between would change the values.
void apply(BattleFlow& flow, int slot, const Countdown& c) {
    _ST_SKILL_ATTRIBUTE* e = flow.skill().GetEnemyAttribute(slot);
    e->skill3Id = c.skillId;
    e->maxSkillTurns = c.maxSkill;
    e->skillTurns = c.skill;
    e->maxAttackTurns = c.maxAttack;
    e->attackTurns = c.attack;
    e->HP = c.hp;
}

}  // namespace

TEST(BattleContinue, PaidContinueRestoresThePartyRefillsRunOutCountdownsAndSavesFirst) {
    std::vector<CountdownCase> cases(std::begin(kCountdowns), std::end(kCountdowns));
    cases.insert(cases.end(), std::begin(kUntouched), std::end(kUntouched));
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.name);
        ContinueBattle battle(losingSetup());
        ASSERT_TRUE(battle.lose());
        EXPECT_LT(battle.flow.partyHP(), 1);
        apply(battle.flow, 1, c.before);
        const std::size_t savesBefore = battle.host.saves.size();
        battle.presenter.states.clear();

        ASSERT_TRUE(battle.flow.ContinueBattle());

        EXPECT_EQ(battle.flow.FullPartyHP(), 4 * 1500) << "the four members present";
        EXPECT_EQ(battle.flow.partyHP(), 4 * 1500);
        EXPECT_EQ(battle.presenter.hpCounterTo, 4 * 1500);
        EXPECT_EQ(battle.presenter.sounds.back(), 9);
        EXPECT_EQ(battle.presenter.music.back(), "ZQ/Sound/ZQ_BATTLE_01.mp3");
        EXPECT_TRUE(battle.flow.NoReadyEffect());
        const _ST_SKILL_ATTRIBUTE* e = battle.flow.skill().GetEnemyAttribute(1);
        // No frame has run since the continue, so these are the values the refill left, before a
        // new turn counts them down.
        EXPECT_EQ(e->skillTurns, c.skillAfterPaid);
        EXPECT_EQ(e->attackTurns, c.attackAfterPaid);

        // One save point, holding the restored party, taken before the turn update ran.
        ASSERT_EQ(battle.host.saves.size(), savesBefore + 1);
        std::string why;
        std::optional<BattleRunningSnapshot> saved =
            BattleSnapshot::readRunning(battle.host.saves.back().snapshot, 2, &why);
        ASSERT_TRUE(saved) << why;
        // The save must already hold the full HP and name the turn update as its state, so that a
        // battle resumed from it is a continued one and not a lost one.
        EXPECT_EQ(saved->currentHP, 4 * 1500);
        EXPECT_EQ(saved->battleState, E_BATTLE_STATE_UPDATE_TURN);
        ASSERT_FALSE(battle.presenter.states.empty());
        EXPECT_EQ(battle.presenter.states.front(), E_BATTLE_STATE_UPDATE_TURN);
    }
}

TEST(BattleContinue, PaidContinuePlaysOnAndCanBeLostAndContinuedAgain) {
    BattleSetup setup = losingSetup();
    ContinueBattle battle(setup);
    ASSERT_TRUE(battle.lose());
    ASSERT_TRUE(battle.flow.ContinueBattle());
    for (int frame = 0; frame < 600 && battle.flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++frame)
        battle.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(battle.flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT) << "the battle goes on after the turn update";
    // Waits for a total of two defeats. The refilled party is beaten by slot 0 a second time.
    ASSERT_TRUE(battle.playUntilRetries(2)) << "the strong enemy wins again";
    for (const auto& save : battle.host.saves) {
        EXPECT_GE(save.state, 1) << "every save point names a state a resume accepts";
        EXPECT_LE(save.state, 27);
    }
    // A new defeat brings a new popup, and with it the right to continue once more.
    EXPECT_TRUE(battle.flow.ContinueBattle());
}

TEST(BattleContinue, FreeContinueRestoresThePartyOnlyAndWaitsForInput) {
    for (const CountdownCase& c : kCountdowns) {
        SCOPED_TRACE(c.name);
        ContinueBattle battle(losingSetup());
        ASSERT_TRUE(battle.lose());
        apply(battle.flow, 1, c.before);
        const std::size_t savesBefore = battle.host.saves.size();

        ASSERT_TRUE(battle.flow.FreeContinue());

        EXPECT_EQ(battle.flow.partyHP(), 4 * 1500);
        EXPECT_EQ(battle.presenter.sounds.back(), 9);
        EXPECT_EQ(battle.flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
        EXPECT_FALSE(battle.flow.NoReadyEffect());
        // No save point of its own: only the input state's ordinary one.
        for (std::size_t i = savesBefore; i < battle.host.saves.size(); ++i)
            EXPECT_EQ(battle.host.saves[i].state, E_BATTLE_STATE_WAIT_INPUT);
        const _ST_SKILL_ATTRIBUTE* e = battle.flow.skill().GetEnemyAttribute(1);
        EXPECT_EQ(e->skillTurns, c.before.skill) << "countdowns stay as they ran out";
        EXPECT_EQ(e->attackTurns, c.before.attack);
        // This list is not cleared after the defeat, so it covers the whole battle: no skill gauge
        // was redrawn during play or by the continue.
        EXPECT_TRUE(battle.presenter.skillGauges.empty());
    }
}

TEST(BattleContinue, OnlyTheDefeatsPopupContinuesAndOnlyOnce) {
    // This battle has only been opened and has no defeat behind it, so both kinds of continue must
    // refuse.
    ContinueBattle fresh(losingSetup());
    fresh.flow.InitView();
    EXPECT_FALSE(fresh.flow.ContinueBattle()) << "a running battle is not continued";
    EXPECT_FALSE(fresh.flow.FreeContinue());

    ContinueBattle battle(losingSetup());
    ASSERT_TRUE(battle.lose());
    ASSERT_TRUE(battle.flow.ContinueBattle());
    const int hp = battle.flow.partyHP();
    const std::size_t saves = battle.host.saves.size();
    // The first answer has used up the popup. HP and the number of saves are compared to show that
    // a refusal leaves no trace.
    EXPECT_FALSE(battle.flow.ContinueBattle()) << "a second answer to the same popup changes nothing";
    EXPECT_FALSE(battle.flow.FreeContinue());
    EXPECT_EQ(battle.flow.partyHP(), hp);
    EXPECT_EQ(battle.host.saves.size(), saves);
}

TEST(BattleContinue, BossStagePlaysTheBossMusicAgain) {
    BattleSetup setup = losingSetup();
    // Set before the battle is built from the setup. The free continue is used here, so it too has
    // to choose the music by stage.
    setup.stages[0].stage.boss = 1;
    ContinueBattle battle(setup);
    ASSERT_TRUE(battle.lose());
    ASSERT_TRUE(battle.flow.FreeContinue());
    EXPECT_EQ(battle.presenter.music.back(), "ZQ/Sound/ZQ_BOSS_01.mp3");
}
