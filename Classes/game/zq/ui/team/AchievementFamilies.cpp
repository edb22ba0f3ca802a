#include "game/zq/ui/team/AchievementFamilies.h"

#include "game/zq/data/ZQUserGameData.h"

namespace achievementfamilies {

ZQAchievementData* dataOf(ZQUserGameData* game, const AchievementFamilyScreens& family) {
    if (!game) return nullptr;
    switch (family.index) {
        case 0: return game->getZQAchievementPairedCardData();
        case 1: return game->getZQAchievementStoryData();
        case 2: return game->getZQAchievementIdiomData();
        case 3: return game->getZQAchievementChronicleData();
        default: return nullptr;
    }
}

}  // namespace achievementfamilies
