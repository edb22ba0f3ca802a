#pragma once
// What one fall that clears several clusters at once shows and counts: the effect, the voice
// (a pair by the leader's gender), the rate entry its damage multiplier is taken from, the
// daily-mission counter it raises and the ranking points it adds. Decided by the number of
// clusters and the battle settings' count of multi-clear effect steps (5, or 6 for the
// multi-clear effect and the drawn five-cluster voice). Plain values; no state.

#include <vector>

struct MultiClearStep {
    // None: nothing is shown or counted and the multiplier stays 1.0.
    const char* effect = nullptr;
    // The voice for a leader of gender 1, and for any other leader.
    int maleSound = 0;
    int otherSound = 0;
    // Five clusters with six steps: a draw of 0 to 99 below kDrawnVoiceBelow keeps the pair above,
    // else the pair below is played (a presentation draw, never the battle generator's).
    bool drawnVoice = false;
    int drawnMaleSound = 0;
    int drawnOtherSound = 0;
    static constexpr int kDrawnVoiceBelow = 70;
    // The rate entry (clusters) the multiplier is read at; 0 with no effect.
    int rateClusters = 0;
    // The battle's daily-mission counter raised (0 triple, 1 quad, 2 five or more), or -1.
    int dailyMission = -1;
    // The ranking zone's multi-clear point index (0 double ... 3 five or more), or -1.
    int rankingPoint = -1;

    bool shown() const { return effect != nullptr; }
};

// The step of clusters cleared at once (two or more) under effectSteps; fewer than two clusters,
// or five and more under a step count other than 5 and 6, give the empty step.
MultiClearStep MultiClearStepOf(int clusters, int effectSteps);
