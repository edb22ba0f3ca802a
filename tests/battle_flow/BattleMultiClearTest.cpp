// Several clusters cleared in one fall: the step's effect, voice, rate entry, daily-mission counter
// and ranking points by the number of clusters and the effect steps; the rate read from the
// settings' list; and in a played battle the damage multiplier each such fall gives the removal
// that follows it, with the battle's daily-mission counters raised (and held at the int range).

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "battle_flow/BattleFlowFixture.h"
#include "game/zq/data/MultiClearRate.h"
#include "game/zq/ui/battle/core/MultiClearStep.h"

namespace {

using namespace battletest;

TEST(MultiClearStep, EachClusterCountShowsItsEffectVoiceAndCounts) {
    struct Case {
        int clusters;
        int steps;
        const char* effect;  // null: nothing shown
        int male;
        int other;
        bool drawn;
        int rateClusters;
        int dailyMission;
        int rankingPoint;
    };
    const Case cases[] = {
        {1, 5, nullptr, 0, 0, false, 0, -1, -1},
        {0, 5, nullptr, 0, 0, false, 0, -1, -1},
        {-3, 6, nullptr, 0, 0, false, 0, -1, -1},
        {2, 5, "ZQ_EFF_Double_Clear", 71, 42, false, 2, -1, 0},
        {3, 5, "ZQ_EFF_Triple_Clear", 72, 43, false, 3, 0, 1},
        {4, 6, "ZQ_EFF_Quad_Clear", 73, 44, false, 4, 1, 2},
        {4, 9, "ZQ_EFF_Quad_Clear", 73, 44, false, 4, 1, 2},
        {5, 5, "ZQ_EFF_Penta_Clear", 74, 45, false, 5, 2, 3},
        {7, 5, "ZQ_EFF_Penta_Clear", 74, 45, false, 5, 2, 3},
        {5, 6, "ZQ_EFF_Penta_Clear", 74, 45, true, 5, 2, 3},
        {6, 6, "ZQ_EFF_Multi_Clear", 77, 78, false, 6, 2, 3},
        {40, 6, "ZQ_EFF_Multi_Clear", 77, 78, false, 6, 2, 3},
        // Five and more under any other step count: nothing.
        {5, 4, nullptr, 0, 0, false, 0, -1, -1},
        {6, 7, nullptr, 0, 0, false, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clusters) + " clusters, " + std::to_string(c.steps) + " steps");
        const MultiClearStep step = MultiClearStepOf(c.clusters, c.steps);
        EXPECT_EQ(step.shown(), c.effect != nullptr);
        if (c.effect) {
            EXPECT_STREQ(step.effect, c.effect);
        }
        EXPECT_EQ(step.maleSound, c.male);
        EXPECT_EQ(step.otherSound, c.other);
        EXPECT_EQ(step.drawnVoice, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(step.drawnMaleSound, 77);
            EXPECT_EQ(step.drawnOtherSound, 78);
        }
        EXPECT_EQ(step.rateClusters, c.rateClusters);
        EXPECT_EQ(step.dailyMission, c.dailyMission);
        EXPECT_EQ(step.rankingPoint, c.rankingPoint);
    }
}

TEST(MultiClearRate, TheRateOfNClustersIsItsEntryAndTheLastStepsPastTheTable) {
    const std::vector<float> rates{1.0f, 1.2f, 1.4f, 1.6f, 2.0f};
    struct Case {
        const std::vector<float>* list;
        int steps;
        int n;
        float rate;
    };
    const std::vector<float> none;
    const Case cases[] = {
        {&rates, 5, -4, 1.0f}, {&rates, 5, 0, 1.0f},   {&rates, 5, 1, 1.0f},   {&rates, 5, 2, 1.2f},
        {&rates, 5, 5, 2.0f},  {&rates, 5, 6, 2.0f},   {&rates, 5, INT_MAX, 2.0f},
        {&rates, 3, 5, 1.4f},  // the step count caps the entry
        {&rates, 9, 8, 2.0f},  // so does the list's length
        {&rates, 0, 4, 1.0f},  // a step count below 1 counts as 1
        {&none, 5, 3, 0.0f},   {&none, 5, 0, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MultiClearRateOf(*c.list, c.steps, c.n), c.rate) << "n " << c.n << " steps " << c.steps;
    }
}

// Records each multi-clear step and the damage multiplier the removal after it works with.
class MultiClearPresenter : public RecordingPresenter {
 public:
    BattleFlow* flow = nullptr;
    struct Shown {
        int clusters;
        float multiplier;
        float removalMultiplier = -1.0f;
    };
    std::vector<Shown> shown;
    bool awaitingRemoval = false;
    float ShowMultiClear(const MultiClearStep&, int clusters, bool, float multiplier) override {
        shown.push_back({clusters, multiplier});
        awaitingRemoval = true;
        return 0.2f;
    }
    float RemoveBlocks(const PuzzlePassReport&) override {
        if (awaitingRemoval && flow) shown.back().removalMultiplier = flow->combat().multiClearMultiplier;
        awaitingRemoval = false;
        return 0.0f;
    }
};

TEST(MultiClearFlow, EachFallOfSeveralClustersRaisesTheDamageOfItsRemovalAndTheDailyMissions) {
    BattleSetup setup = smallSetup();
    // Enemies that outlast many moves, so that many falls are played.
    for (auto& entry : setup.stages) {
        for (auto& enemy : entry.stage.enemies) enemy.maxHP = enemy.HP = 2000000;
    }
    setup.config.multiClearRates = {1.0f, 1.25f, 1.5f, 1.75f, 2.5f};
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    EngineBattleRandom random(5);
    MultiClearPresenter presenter;
    RecordingHost host;
    BattleFlow flow(setup, random, presenter, host);
    presenter.flow = &flow;
    // Counters carried in from earlier battles; one already at the int range stays there.
    flow.setDailyMissions({INT_MAX, 5, 0, INT_MAX, 0, 0});
    flow.InitView();
    for (int frame = 0; frame < 400000 && flow.turn() < 40 && !host.results && !host.retries; ++frame) {
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) {
            const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
            if (!(hint.colour != 0 && flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn)))
                flow.DragBlock(0, 0, 0, 1);
        }
        flow.FrameMove(1.0f / 60);
    }
    ASSERT_FALSE(presenter.shown.empty()) << "no fall cleared several clusters";
    std::map<int, int> byClusters;
    for (const auto& s : presenter.shown) {
        ASSERT_GE(s.clusters, 2);
        ++byClusters[std::min(s.clusters, 5)];
        EXPECT_FLOAT_EQ(s.multiplier, MultiClearRateOf(setup.config.multiClearRates, 5, s.clusters))
            << s.clusters << " clusters";
        EXPECT_FLOAT_EQ(s.removalMultiplier, s.multiplier) << "the removal's damage works with the rate";
    }
    EXPECT_EQ(flow.dailyMissions()[0], INT_MAX) << "a full counter saturates";
    EXPECT_EQ(flow.dailyMissions()[1], 5 + byClusters[4]);
    EXPECT_EQ(flow.dailyMissions()[2], byClusters[5]);
    EXPECT_EQ(flow.dailyMissions()[3], INT_MAX);
}

}  // namespace
