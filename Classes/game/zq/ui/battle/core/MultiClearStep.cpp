/*
 * Turns a count of clusters cleared together into a filled step record. Two to four clusters have
 * fixed rows; from five up the row depends on the effect step count as well, so seven clusters
 * under 6 steps read the rate at entry 6, not 7.
 */
#include "game/zq/ui/battle/core/MultiClearStep.h"

namespace {

MultiClearStep step(const char* effect, int male, int other, int rateClusters, int dailyMission, int rankingPoint) {
    MultiClearStep s;
    s.effect = effect;
    s.maleSound = male;
    s.otherSound = other;
    s.rateClusters = rateClusters;
    s.dailyMission = dailyMission;
    s.rankingPoint = rankingPoint;
    return s;
}

}  // namespace

MultiClearStep MultiClearStepOf(int clusters, int effectSteps) {
    switch (clusters) {
        case 2: return step("ZQ_EFF_Double_Clear", 71, 42, 2, -1, 0);
        case 3: return step("ZQ_EFF_Triple_Clear", 72, 43, 3, 0, 1);
        case 4: return step("ZQ_EFF_Quad_Clear", 73, 44, 4, 1, 2);
        default: break;
    }
    // Must come before the step checks, or a single cluster under 5 steps would get the
    // five-cluster row.
    if (clusters < 2) return MultiClearStep{};
    if (effectSteps == 5) return step("ZQ_EFF_Penta_Clear", 74, 45, 5, 2, 3);
    if (effectSteps == 6) {
        if (clusters == 5) {
            MultiClearStep s = step("ZQ_EFF_Penta_Clear", 74, 45, 5, 2, 3);
            s.drawnVoice = true;
            s.drawnMaleSound = 77;
            s.drawnOtherSound = 78;
            return s;
        }
        return step("ZQ_EFF_Multi_Clear", 77, 78, 6, 2, 3);
    }
    return MultiClearStep{};
}
