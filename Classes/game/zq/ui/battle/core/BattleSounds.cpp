/*
 * Maps elements, card rank groups and skill or icon numbers to sound and effect numbers through
 * small tables and range formulas that share no state.
 */
#include "game/zq/ui/battle/core/BattleSounds.h"

#include <algorithm>

int HitSoundId(int element, int rankGroup) {
    static constexpr int kFirst[4] = {5054, 5049, 5064, 5059};
    if (element < 1 || element > 4) return 0;
    // The four rows start five or more apart, so the clamped offset cannot reach another element's
    // sounds: element 2 with rank group 3 gives 5049 + 3 = 5052.
    return kFirst[element - 1] + std::clamp(rankGroup, 0, 4);
}

int ElementAttackSoundId(int element) {
    static constexpr int kSounds[7] = {13, 14, 15, 16, 17, 22, 18};
    if (element < 1 || element > 7) return 0;
    return kSounds[element - 1];
}

// Rank group 0 gives 1, raised to 2; 3 gives 4; 4 and above give 5.
int AttackAddOnLevel(int rankGroup) { return std::clamp(std::min(rankGroup, 5) + 1, 2, 5); }

int SkillSoundId(int i) {
    if (i < 1 || i > 87) return 0;
    // Three neighbours share a sound, so 27 gives 1001 + 26 / 3 = 1009.
    if (i <= 27) return 1001 + (i - 1) / 3;
    if (i == 28) return 1010;
    if (i == 29) return 1011;
    if (i <= 73) return 1012 + (i - 30) / 4;
    if (i <= 76) return 1023 + (i - 74);
    if (i <= 78) return 1026;
    if (i == 79) return 1027;
    if (i <= 83) return 1028;
    return 1029;
}

int SkillIconSoundId(int i) {
    static constexpr int kSounds[18] = {0,    5020, 5019, 5018, 5026, 5032, 5030, 0,    5022,
                                        5021, 5023, 5024, 5025, 5033, 5034, 5035, 5029, 5031};
    if (i < 0 || i > 17) return 0;
    return kSounds[i];
}
