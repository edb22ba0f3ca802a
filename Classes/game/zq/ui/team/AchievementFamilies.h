#pragma once
// The four achievement families as the team screens see them: per family its index (the game
// data's counter index), its data, its screens' class names, layouts and notice keys, the third
// screen a claimed achievement opens and the button that opens it again. GL thread only.

#include <string_view>

class ZQAchievementData;
class ZQUserGameData;

struct AchievementFamilyScreens {
    int index;
    const char* listClass;
    const char* itemClass;
    const char* listLayout;
    const char* itemLayout;
    const char* thirdLayout;
    const char* listNotice;
    const char* itemNotice;
    int againButton;  // on the item screen: opens the third screen of a rewarded achievement
};

namespace achievementfamilies {

inline constexpr AchievementFamilyScreens kFamilies[] = {
    {0, "ZQTeamAchievementPairedCardDialog", "ZQTeamAchievementPairedCardItemDialog",
     "ZQTeam_AchievementPairedCard.xml", "ZQTeam_AchievementPairedCardItem.xml", "ZQTeam_AchievementPairedCardView.xml",
     "strNotiTeamAchievementPairedCard", "strNotiTeamAchievementPairedCardItem", 106},
    {1, "ZQTeamAchievementStoryDialog", "ZQTeamAchievementStoryItemDialog", "ZQTeam_AchievementStory.xml",
     "ZQTeam_AchievementStoryItem.xml", "ZQTeam_AchievementStoryTalk.xml", "strNotiTeamAchievementStory",
     "strNotiTeamAchievementStoryItem", 108},
    {2, "ZQTeamAchievementIdiomDialog", "ZQTeamAchievementIdiomItemDialog", "ZQTeam_AchievementIdiom.xml",
     "ZQTeam_AchievementIdiomItem.xml", "ZQTeam_AchievementIdiomTalk.xml", "strNotiTeamAchievementIdiom",
     "strNotiTeamAchievementIdiomItem", 108},
    {3, "ZQTeamAchievementChronicleDialog", "ZQTeamAchievementChronicleItemDialog",
     "ZQTeam_AchievementChronicle.xml", "ZQTeam_AchievementChronicleItem.xml",
     "ZQTeam_AchievementChronicleView.xml", "strNotiTeamAchievementChronicle",
     "strNotiTeamAchievementChronicleItem", 108},
};

// The family whose list or item screen is className; null for any other class.
inline const AchievementFamilyScreens* byClass(std::string_view className) {
    for (const AchievementFamilyScreens& family : kFamilies)
        if (className == family.listClass || className == family.itemClass) return &family;
    return nullptr;
}

// The family's data in the game data; null without a game.
ZQAchievementData* dataOf(ZQUserGameData* game, const AchievementFamilyScreens& family);

}  // namespace achievementfamilies
