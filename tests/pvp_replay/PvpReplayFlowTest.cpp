/*
 * Plays stored fights through PvpReplayFlow without a screen and checks the states entered, their
 * waits and what was shown. Each test builds a fight, wraps it in a Replay, sets motion lengths
 * before Start, since they decide the waits, and then runs to the rest or steps the machine by
 * hand. The numbers in the state lists are 29 ready, 30 skills, 31 round preparation, 36 cut-in,
 * 32 actions, 35 result, 33 waiting and 34 cleaning. A round normally goes 31, 36, 32 and back to
 * 31, which moves on to 35 once no round is left.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "pvp_replay/PvpReplayFixture.h"

using namespace pvptest;

namespace {

// Records the state entered and the wait its step set.
class TimedPresenter : public RecordingPvpPresenter {
 public:
    // Null until the Replay constructor sets it; a state entered before that would be noted with a
    // wait of 0.
    const PvpReplayFlow* flow = nullptr;
    std::vector<float> waits;
    void StateEntered(int id, int turn, int stage) override {
        RecordingPvpPresenter::StateEntered(id, turn, stage);
        // The wait read here belongs to the state just entered, so the flow has to report a state
        // after its step has set the wait. Reported earlier, each entry would show the wait of the
        // state before.
        waits.push_back(flow ? flow->wait() : 0.0f);
    }
};

// Two rounds, both won: a bond skill, an opener, a speed attack cut-in, a hit, a heal, a critical
// and a finishing hit; then a special action and a finishing critical.
PlainPvpFight sampleFight() {
    PlainPvpFight fight = twoOnTwo();
    // The first number is the action id: 1001 the bond, 0 the opener with both starting HPs, 2 the
    // speed attack, 8 a hit, 7 a critical and 21 a special action. The heal is an ordinary 8 whose
    // stored HP goes up, from 650 to 700.
    fight.rounds = {
        {record(1001, 12, 0, 0, 0, "102:101"), record(0, 12, 900, 22, 900), record(2, 12, 900, 22, 900),
         record(8, 12, 900, 22, 650), record(8, 12, 900, 22, 700), record(7, 12, 900, 22, 400),
         record(8, 12, 900, 22, 0)},
        {record(0, 21, 500, 12, 900), record(21, 12, 900, 21, 500, "X;3:550"), record(7, 12, 900, 21, 0)},
    };
    // Keyed by round index. The stored result, and not the HP of the last record, decides which
    // side loses a card.
    fight.results = {{0, true}, {1, true}};
    return fight;
}

struct Replay {
    PlainPvpFight fight;
    TimedPresenter presenter;
    FixedRandom cosmetic;
    // Built from the three members above, so it must stay declared after them: members are
    // initialised in order of declaration. The presenter points back at this flow, so a copied
    // Replay would read its waits from the first one.
    PvpReplayFlow flow{fight, presenter, cosmetic};
    explicit Replay(PlainPvpFight f) : fight(std::move(f)) { presenter.flow = &flow; }
};

}  // namespace

TEST(PvpReplayFlow, PlaysTheStoredFightThroughItsStatesWithTheMotionLengthsAsWaits) {
    Replay replay(sampleFight());
    // A motion without an entry here takes no time, so each expected wait below can be added up
    // from these lengths and the fixed pauses.
    replay.presenter.pvpMotionLengths = {
        {"PVPBattleReadyEffect", 1.5f}, {"ZQ_EFF_PVPCardCreat", 0.5f}, {"ZQ_EFF_Skill_Team_2", 2.0f},
        {"PVPBattleStartEffect", 1.25f}, {"ZQ_EFF_PVP_SpeedAttack", 3.0f}, {"ZQ_EFF_PVP_HitEnemy_First", 0.75f},
        {"ZQ_EFF_PVP_HitEnemy", 0.5f}, {"ZQ_EFF_PVP_EnemyDeath", 1.0f}, {"ZQ_EFF_PVP_X", 2.5f}};
    replay.flow.Start();
    runToRest(replay.flow);

    // 31 is entered three times for two rounds: the third time it finds no round left and leads to
    // the result. The cut-in 36 shows the speed attack in round 0 and the special action in round
    // 1.
    const std::vector<int> states = {29, 30, 31, 36, 32, 31, 36, 32, 31, 35, 33, 33};
    EXPECT_EQ(replay.presenter.states, states);
    ASSERT_EQ(replay.presenter.waits.size(), states.size());
    // The card creation of 0.5 s does not lengthen the ready effect's 1.5 s.
    EXPECT_FLOAT_EQ(replay.presenter.waits[0], 1.5f);          // the ready effect over one creation
    EXPECT_FLOAT_EQ(replay.presenter.waits[1], 2.5f);          // the bond effect and its pause
    EXPECT_FLOAT_EQ(replay.presenter.waits[2], 1.25f);         // the start effect
    EXPECT_FLOAT_EQ(replay.presenter.waits[3], 3.0f);          // the speed attack
    // One length for each of the four records left after the cut-in: the hit, the heal, the
    // critical and the finishing hit, 2.75 s in all. The middle critical takes the ordinary 0.5 s
    // hit motion.
    EXPECT_FLOAT_EQ(replay.presenter.waits[4], 0.75f + 0.5f + 0.5f + 1.0f);  // first, two middles, the last
    EXPECT_FLOAT_EQ(replay.presenter.waits[6], 2.5f);          // the special action
    EXPECT_FLOAT_EQ(replay.presenter.waits[9], 5.0f);          // the result rests 5 s
    EXPECT_EQ(replay.presenter.lastGauge(false), 0);
    EXPECT_EQ(replay.flow.enemyCardsLeft(), 0);
    EXPECT_EQ(replay.flow.myCardsLeft(), 2);
    ASSERT_EQ(replay.presenter.results.size(), 1u);
    EXPECT_TRUE(replay.presenter.results[0].won);
    EXPECT_EQ(replay.presenter.results[0].card.cardId(), 102);
}

TEST(PvpReplayFlow, TheSameFightShowsTheSameStepsTwice) {
    Replay a(sampleFight());
    Replay b(sampleFight());
    for (Replay* r : {&a, &b}) {
        r->presenter.pvpMotionLengths = {{"ZQ_EFF_PVP_MyAttack1", 0.4f}, {"ZQ_EFF_PVP_HitEnemy", 0.3f}};
        r->flow.Start();
        runToRest(r->flow);
    }
    EXPECT_EQ(a.presenter.states, b.presenter.states);
    // Exact equality of floats is right here, because both runs do the same arithmetic on the same
    // lengths.
    EXPECT_EQ(a.presenter.waits, b.presenter.waits);
    ASSERT_EQ(a.presenter.gauges.size(), b.presenter.gauges.size());
    for (std::size_t i = 0; i < a.presenter.gauges.size(); ++i) EXPECT_EQ(a.presenter.gauges[i].hp, b.presenter.gauges[i].hp);
}

TEST(PvpReplayFlow, RecordsShowTheirDamageAndMoveTheGaugeToWhatTheyStore) {
    // Every motion is present, so every callback rides a motion.
    Replay replay(sampleFight());
    for (const char* name : {"ZQ_EFF_PVP_HitEnemy_First", "ZQ_EFF_PVP_HitEnemy", "ZQ_EFF_PVP_EnemyDeath",
                             "ZQ_EFF_PVP_CriticalAttack_HitEnemy", "ZQ_EFF_PVP_MyAttack_First", "ZQ_EFF_PVP_MyAttack1",
                             "ZQ_EFF_PVP_MyDeathAttack", "ZQ_EFF_PVP_CriticalAttack_My"}) {
        replay.presenter.pvpMotionLengths[name] = 0.25f;
    }
    replay.flow.Start();
    runToRest(replay.flow);

    struct Shown {
        PvpCallbackKind kind;
        int damage;
        int hp;
    };
    // The opponent's side of round 0 (900 at the opener), then round 1 (500 at the opener).
    const std::vector<Shown> expected = {
        {PvpCallbackKind::Hit, 250, 0},       // hit 900 -> 650
        {PvpCallbackKind::Hit, -50, 0},       // heal 650 -> 700: a negative drop
        {PvpCallbackKind::Critical, 300, 0},  // a middle critical shows the critical effect
        {PvpCallbackKind::HitGauge, 0, 650},  {PvpCallbackKind::HitGauge, 0, 700},
        {PvpCallbackKind::HitGauge, 0, 400},  {PvpCallbackKind::Death, 0, 0},  // the finishing hit
        {PvpCallbackKind::Critical, 500, 0},  // a last critical: critical effect, then the death
        {PvpCallbackKind::Death, 0, 0},
    };
    std::vector<PvpCallbackRecord> enemySide;
    for (const PvpCallbackRecord& c : replay.presenter.callbacks) {
        if (!c.mine) enemySide.push_back(c);
    }
    ASSERT_EQ(enemySide.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enemySide[i].kind, expected[i].kind);
        // Hits and criticals are compared by damage and the other kinds by HP, so the 0 in the
        // unused column of the table is a filler.
        if (expected[i].kind == PvpCallbackKind::Hit || expected[i].kind == PvpCallbackKind::Critical) {
            EXPECT_EQ(enemySide[i].damage, expected[i].damage);
        } else {
            EXPECT_EQ(enemySide[i].hp, expected[i].hp);
        }
    }
    // The finishing record killed the opponent's fighter: the fallen slot 1000 goes behind the
    // last card, slot 2000 fights.
    ASSERT_EQ(replay.presenter.jumps.size(), 1u);
    EXPECT_EQ(replay.presenter.jumps[0], std::make_pair(1000, 2000));
    EXPECT_TRUE(replay.presenter.moves.empty());
    // Card 202 fights first and falls in round 0, so the last name shown is that of its successor,
    // 201.
    EXPECT_EQ(replay.presenter.names.back(), 201);
}

TEST(PvpReplayFlow, TheNextCardRotationMovesTheSlotsRoundTheTeam) {
    PlainPvpFight fight;
    for (int i = 0; i < 4; ++i) {
        // Uniques 11 to 14 with cards 101 to 104. The highest index fights first, so 14 falls in
        // round 0, 13 in round 1, and 12 wins round 2.
        fight.mine[static_cast<std::size_t>(i)] = member(11 + i, 101 + i);
    }
    fight.enemy[0] = member(21, 201);
    // I lose two rounds: my members 3 and 2 fall.
    fight.rounds = {{record(0, 14, 9, 21, 9), record(8, 21, 9, 14, 0)},
                    {record(0, 13, 9, 21, 9), record(8, 21, 9, 13, 0)},
                    {record(0, 12, 9, 21, 9), record(8, 12, 9, 21, 0)}};
    fight.results = {{0, false}, {1, false}, {2, true}};
    Replay replay(std::move(fight));
    replay.flow.Start();
    runToRest(replay.flow);
    // The fallen slot takes the place of the slot that is last at that moment: 1000 goes to 4000's
    // place, and after the next loss 2000 goes to 1000's, which is by then the last.
    EXPECT_EQ(replay.presenter.jumps, (std::vector<std::pair<int, int>>{{1000, 4000}, {2000, 1000}}));
    // The cards behind the new fighter close up by one. After the first loss 4000 takes 3000's
    // place and 3000 takes 2000's; after the second 4000 does so again and 1000 follows into
    // 4000's place, which leaves 3000 fighting.
    EXPECT_EQ(replay.presenter.moves,
              (std::vector<std::pair<int, int>>{{4000, 3000}, {3000, 2000}, {4000, 3000}, {1000, 4000}}));
    EXPECT_EQ(replay.flow.myCardsLeft(), 2);
    EXPECT_EQ(replay.flow.fightingSlot(true), 3000);
}

TEST(PvpReplayFlow, MissingMotionsWaitNothingButTheGaugesStillEndAtTheRecords) {
    Replay replay(sampleFight());  // no motion at all
    replay.flow.Start();
    runToRest(replay.flow);
    // Only the skills' pause (0.5 s after the bond effect) and the result's rest take time.
    for (std::size_t i = 0; i < replay.presenter.waits.size(); ++i) {
        const int state = replay.presenter.states[i];
        // 0.5 is the pause after the bond effect, whose own length is 0 here, and 5 the rest of
        // the result.
        const float expected = state == E_BATTLE_STATE_SKILL_LEADER ? 0.5f : state == E_BATTLE_STATE_RESULT_PVP ? 5.0f : 0.0f;
        EXPECT_EQ(replay.presenter.waits[i], expected) << "state " << state;
    }
    EXPECT_EQ(replay.presenter.lastGauge(false), 0);
    EXPECT_EQ(replay.presenter.states.back(), E_BATTLE_STATE_WAIT_ACTION);
    // Steps are still made for missing motions, with an empty name, so that their callbacks are
    // delivered and the gauges reach the stored HP.
    for (const auto& play : replay.presenter.plays) {
        for (const PvpPartSequence& part : play.second) {
            for (const PvpPartStep& step : part.steps) EXPECT_TRUE(step.motion.empty());
        }
    }
}

TEST(PvpReplayFlow, AnAttackerOfNeitherFighterIsAHitOnBothSides) {
    PlainPvpFight fight = twoOnTwo();
    // Unique 99 is neither fighter 12 nor 22. Its record takes the defender from 900 to 600, and
    // the resulting 300 is expected as a hit on both sides.
    fight.rounds = {{record(0, 12, 900, 22, 900), record(8, 99, 0, 22, 600), record(8, 12, 900, 22, 0)}};
    fight.results = {{0, true}};
    Replay replay(std::move(fight));
    replay.flow.Start();
    runToRest(replay.flow);
    bool mineHit = false;
    bool enemyHit = false;
    for (const PvpCallbackRecord& c : replay.presenter.callbacks) {
        // The conditional in brackets names one of the two flags, and the assignment sets that
        // one.
        if (c.kind == PvpCallbackKind::Hit && c.damage == 300) (c.mine ? mineHit : enemyHit) = true;
    }
    EXPECT_TRUE(mineHit);
    EXPECT_TRUE(enemyHit);
}

TEST(PvpReplayFlow, BadRoundsEndAsTheirStoredResultsSay) {
    struct Case {
        const char* name;
        std::vector<std::vector<_ST_PVP_BATTLE_HISTORY>> rounds;
        std::map<int, bool> results;
        std::vector<int> states;
        // Rounds that cannot be played. A skipped round shows as two 31 in a row, with no 36 or 32
        // between them, yet its stored result still costs the loser a card. A round with just its
        // opener does not count as skipped: it enters 36 and then goes straight back to 31.
        int skipped;
        // With three losses stored for two cards the replay stops after the second round: the
        // third 31 leads to the result and the count ends at 0, not below.
        int myLeft;
        int enemyLeft;
        // With no rounds and no results stored, the fight counts as lost although both sides keep
        // their two cards.
        bool won;
    };
    const std::vector<Case> cases = {
        {"zero rounds", {}, {}, {29, 30, 31, 35, 33, 33}, 0, 2, 2, false},
        {"a round without an opener", {{record(8, 12, 900, 22, 0)}}, {{0, false}}, {29, 30, 31, 31, 35, 33, 33}, 1, 1, 2, false},
        {"an empty round", {{}}, {{0, true}}, {29, 30, 31, 31, 35, 33, 33}, 1, 2, 1, true},
        {"a round of only its opener", {{record(0, 12, 900, 22, 900)}}, {{0, true}}, {29, 30, 31, 36, 31, 35, 33, 33}, 0, 2, 1, true},
        {"more rounds than cards", {{record(0, 12, 1, 22, 1)}, {record(0, 11, 1, 22, 1)}, {record(0, 11, 1, 22, 1)}},
         {{0, false}, {1, false}, {2, false}}, {29, 30, 31, 36, 31, 36, 31, 35, 33, 33}, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainPvpFight fight = twoOnTwo();
        fight.rounds = c.rounds;
        fight.results = c.results;
        Replay replay(std::move(fight));
        replay.flow.Start();
        runToRest(replay.flow);
        EXPECT_EQ(replay.presenter.states, c.states);
        EXPECT_EQ(replay.flow.skippedRounds(), c.skipped);
        EXPECT_EQ(replay.flow.myCardsLeft(), c.myLeft);
        EXPECT_EQ(replay.flow.enemyCardsLeft(), c.enemyLeft);
        ASSERT_EQ(replay.presenter.results.size(), 1u);
        EXPECT_EQ(replay.presenter.results[0].won, c.won);
    }
}

TEST(PvpReplayFlow, CutInsAndSpecialActionsSplitARoundBetweenTheTwoSteps) {
    struct Case {
        const char* name;
        // The state 36 follows the opener even when the round holds no cut-in, as the first row
        // shows. Later it is entered again just where a finishing blow (1) or a special action
        // (15) interrupts the ordinary records, and 32 follows if records remain.
        std::vector<_ST_PVP_BATTLE_HISTORY> round;
        std::vector<int> states;  // after 29, 30
        std::vector<int> cutIns;  // the ids shown as cut-ins
    };
    const std::vector<Case> cases = {
        {"all ordinary", {record(0, 12, 9, 22, 9), record(8, 12, 9, 22, 5), record(8, 12, 9, 22, 0)}, {31, 36, 32, 31}, {}},
        {"a finishing blow as the last record",
         {record(0, 12, 9, 22, 9), record(8, 12, 9, 22, 5), record(1, 12, 9, 22, 0)}, {31, 36, 32, 36, 31}, {1}},
        {"a special action between ordinary records",
         {record(0, 12, 9, 22, 9), record(8, 12, 9, 22, 5), record(15, 12, 9, 22, 5, "Y"), record(8, 12, 9, 22, 0)},
         {31, 36, 32, 36, 32, 31}, {15}},
        {"a counter attack after a cut-in goes to the actions",
         {record(0, 12, 9, 22, 9), record(2, 12, 9, 22, 9), record(5, 22, 9, 12, 5), record(8, 12, 9, 22, 0)},
         {31, 36, 32, 31}, {2}},
        {"a counter attack that is also the last is never shown",
         {record(0, 12, 9, 22, 9), record(2, 12, 9, 22, 9), record(5, 12, 9, 22, 0)}, {31, 36, 32, 31}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainPvpFight fight;
        // One card on each side and a won round empty the opponent's team, so the rest of the
        // states is the same for all rows and can be added below.
        fight.mine[0] = member(12, 102);
        fight.enemy[0] = member(22, 202);
        fight.rounds = {c.round};
        fight.results = {{0, true}};
        Replay replay(std::move(fight));
        replay.flow.Start();
        runToRest(replay.flow);
        std::vector<int> expected = {29, 30};
        expected.insert(expected.end(), c.states.begin(), c.states.end());
        expected.insert(expected.end(), {35, 33, 33});
        EXPECT_EQ(replay.presenter.states, expected);
        std::vector<int> shown;
        for (const PvpCutInShow& s : replay.presenter.cutIns) shown.push_back(s.actionId);
        EXPECT_EQ(shown, c.cutIns);
    }
}

TEST(PvpReplayFlow, ASpecialActionNamesItsMotionFileCardsAndArrangement) {
    PlainPvpFight fight = twoOnTwo();
    // The part before the first semicolon completes the motion name, here ZQ_EFF_PVP_X. Each later
    // part is a pair split at the colon, so "3:550;4:551" gives (3, 550) and (4, 551). In the bond
    // record the colon separates card ids instead.
    fight.rounds = {{record(1001, 12, 0, 0, 0, "102"), record(0, 12, 9, 22, 9),
                     record(22, 22, 9, 12, 9, "X;3:550;4:551", 1), record(8, 12, 9, 22, 0)}};
    fight.results = {{0, true}};
    // 22 shares 21's file; the bond record (1001) has no file of its own.
    EXPECT_EQ(PvpAction::specialFileIds(fight), std::vector<int>{21});
    EXPECT_EQ(PvpAction::specialFile(22), "ZQ/effect/ZQ_PVPEFF_21.xml");
    EXPECT_EQ(PvpAction::specialFile(20), "ZQ/effect/ZQ_PVPEFF.xml");
    Replay replay(std::move(fight));
    replay.flow.Start();
    runToRest(replay.flow);
    ASSERT_EQ(replay.presenter.cutIns.size(), 1u);
    const PvpCutInShow& show = replay.presenter.cutIns[0];
    EXPECT_EQ(show.file, "ZQ/effect/ZQ_PVPEFF_21.xml");
    EXPECT_EQ(show.motion, "ZQ_EFF_PVP_X");
    EXPECT_EQ(show.specialCards, (std::vector<std::pair<int, int>>{{3, 550}, {4, 551}}));
    // The attacker of this record is unique 22, a member of the opponent's team.
    EXPECT_FALSE(show.iAct);
    EXPECT_TRUE(show.reversed);  // layout 1, the opponent acts
    EXPECT_EQ(show.pictureLayout, 1);
}

TEST(PvpReplayFlow, TheSkipShowsTheResultAtOnceWithTheFightingCard) {
    Replay replay(sampleFight());
    replay.presenter.pvpMotionLengths = {{"ZQ_EFF_PVP_SpeedAttack", 3.0f}};
    replay.flow.Start();
    // The 3 s of the speed attack keep the replay in the cut-in, so the skip falls in the middle
    // of round 0. The frame bound ends the loop if the state is never reached.
    for (int i = 0; i < 1000 && replay.flow.machine().CurrentId() != E_BATTLE_STATE_PVP_CUT_IN; ++i) {
        replay.flow.FrameMove(1.0f / 60.0f);
    }
    replay.flow.Skip();
    EXPECT_EQ(replay.presenter.states.back(), E_BATTLE_STATE_RESULT_PVP);
    EXPECT_EQ(replay.presenter.stops, 1);
    // The skip moves the round index past the last round, so no round is left to prepare.
    EXPECT_EQ(replay.flow.roundIndex(), replay.flow.rounds());
    ASSERT_EQ(replay.presenter.results.size(), 1u);
    EXPECT_EQ(replay.presenter.results[0].card.cardId(), 102);
    EXPECT_TRUE(replay.presenter.results[0].won);
    const std::size_t entered = replay.presenter.states.size();
    // 600 frames are 10 s, twice the rest of the result, which in a full replay would lead on to
    // the waiting state.
    for (int i = 0; i < 600; ++i) replay.flow.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(replay.presenter.states.size(), entered);  // the machine stopped where it was
}

TEST(PvpReplayFlow, TheBondAndLeaderPairsPlayTogetherAndInTurn) {
    PlainPvpFight fight = twoOnTwo();
    fight.rounds = {{record(1001, 0, 0, 0, 0, "102:101"), record(1002, 0, 0, 0, 0, "102:101"),
                     record(1004, 0, 0, 0, 0, ""), record(0, 12, 9, 22, 9), record(8, 12, 9, 22, 0)}};
    fight.results = {{0, true}};
    Replay replay(std::move(fight));
    replay.presenter.pvpMotionLengths = {{"ZQ_EFF_Skill_Team_2", 2.0f}, {"ZQ_EFF_Skill_Leader_1", 1.0f}};
    replay.flow.Start();
    runToRest(replay.flow);
    ASSERT_EQ(replay.presenter.skills.size(), 2u);  // the leader record without card ids shows nothing
    EXPECT_TRUE(replay.presenter.skills[0].paired);
    EXPECT_EQ(replay.presenter.skills[1].cardIds, std::vector<int>{102});  // a leader shows its first card
    // The pair takes the leader's length and its pause; the lone empty leader adds only its pause.
    EXPECT_FLOAT_EQ(replay.presenter.waits[1], 1.0f + 0.5f + 0.5f);
}

TEST(PvpReplayFlow, TheOpenerSetsBothFightersHPAndWritesThemBack) {
    PlainPvpFight fight = twoOnTwo();
    // The opponent opens this round, so attacker and defender are swapped against the other
    // fights. HP has to be matched by unique number: 777 goes to 22 and 888 to 12.
    fight.rounds = {{record(0, 22, 777, 12, 888), record(8, 12, 888, 22, 0)}};
    fight.results = {{0, true}};
    Replay replay(std::move(fight));
    replay.flow.Start();
    runToRest(replay.flow);
    EXPECT_EQ(replay.fight.mine[1].HP, 888);
    // Still 777 although the last record takes this fighter to 0: the records after the opener are
    // not written back to the fight.
    EXPECT_EQ(replay.fight.enemy[1].HP, 777);
}

TEST(PvpReplayFlow, ARoundOfTwentyRecordsStepsWellUnderAMillisecond) {
    PlainPvpFight fight = twoOnTwo();
    std::vector<_ST_PVP_BATTLE_HISTORY> round = {record(0, 12, 900, 22, 900)};
    // Criticals by 22 and hits by 12 take turns. The HP falls from 880 to 880 - 40 * 19 = 120, so
    // nobody dies and all twenty records belong to one run of actions.
    for (int i = 0; i < 20; ++i) round.push_back(record(i % 2 ? 8 : 7, i % 2 ? 12 : 22, 900, i % 2 ? 22 : 12, 880 - 40 * i));
    fight.rounds = {round};
    fight.results = {{0, true}};
    double total = 0;
    constexpr int kPasses = 50;
    for (int pass = 0; pass < kPasses; ++pass) {
        // Each pass gets its own copy, because a replay writes the opener's HP into its fight.
        Replay replay(fight);
        replay.presenter.pvpMotionLengths = {{"ZQ_EFF_PVP_HitEnemy", 0.5f}, {"ZQ_EFF_PVP_MyAttack1", 0.5f}};
        replay.flow.Start();
        // Moves the machine by hand past the ready and skill states. Preparing the round uses up
        // the opener, which leaves 20 of the 21 records.
        replay.flow.callBackEndStateMove(E_BATTLE_STATE_PVP_PREPARE_STAGE);
        ASSERT_EQ(replay.flow.recordsLeft(), 20u);
        const auto start = std::chrono::steady_clock::now();
        // The clock covers this one call, in which both sides' parts are built and handed to the
        // presenter. No frame has to run in between.
        replay.flow.callBackEndStateMove(E_BATTLE_STATE_PVP_ACTION);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(replay.presenter.plays.size(), 2u);  // both sides played all twenty records
    }
    // The mean over 50 passes is tested, so a single slow pass does not fail the test.
    EXPECT_LT(total / kPasses, 1.0);
}

TEST(PvpReplayFlow, OnlyTheReplaysIdsMoveItsMachine) {
    Replay replay(sampleFight());
    replay.flow.Start();
    ASSERT_EQ(replay.flow.machine().CurrentId(), E_BATTLE_STATE_PREPARE_PVP);
    // Ids on either side of the range 29 to 36, with 28 and 37 as its nearest neighbours. They
    // must leave the machine untouched, neither moving nor resetting it.
    for (int id : {0, 1, 6, 23, 28, 37, -5}) {
        replay.flow.callBackEndStateMove(id);
        EXPECT_EQ(replay.flow.machine().CurrentId(), E_BATTLE_STATE_PREPARE_PVP) << id;
    }
    // 34 has a state but no step: entering it records no next state, so the replay rests there.
    replay.flow.callBackEndStateMove(E_BATTLE_STATE_CLEAN);
    EXPECT_EQ(replay.flow.machine().CurrentId(), E_BATTLE_STATE_CLEAN);
    EXPECT_EQ(replay.flow.machine().NextId(), 0);
    for (int id = 29; id <= 36; ++id) EXPECT_NE(PvpStateForId(id), nullptr) << id;
    // The replay's states have their own lookup, and the ordinary battle's does not know id 29.
    EXPECT_EQ(BattleStateForId(29), nullptr);
}
