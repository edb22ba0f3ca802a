#pragma once
// The four achievement families as the team screens see them: per family its index (the game
// data's counter index), its data, its screens' class names, layouts and notice keys, the third
// screen a claimed achievement opens and the button that opens it again. GL thread only.

#include <string_view>

class ZQAchievementData;
class ZQUserGameData;
namespace engine {
class Node;
}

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

// The picture of a required card's row in the card list (list view 40000) of screen: image 200
// of the row's cell; null when the row is not drawn.
engine::Node* requiredCardPicture(const engine::Node* screen, int row);
// The popup of an achievement's card or reward, after the card popup's sound, growing from
// source: with a count of 1 or more the shop-item popup of that amount of currency id; otherwise by
// the kind of card id: a character card's card popup with its history, a strategy card's item
// popup on the item info box, a material card's item popup, a shop item's shop-item popup; nothing
// more for an id below 1 or a treasure card.
void showAchievementCard(engine::Node* screen, int id, int count, engine::Node* source);

}  // namespace achievementfamilies
