#pragma once
// One achievement of a family (the same screen for all four, told apart by the class name it is
// built for: ZQTeamAchievementPairedCardItemDialog, ...StoryItemDialog, ...IdiomItemDialog,
// ...ChronicleItemDialog): the family's selected achievement with its required cards (list view
// 40000 inside 201), its reward (icon 207, text 301), points 303 and description 302.
//
//   - claim 105 (shown for a complete achievement not yet rewarded, which also plays the completion
//     effect "Guild_Success" in the dummy popup): "achievement_reward" with the achievement's id,
//     its type's low 8 bits and the session key. Success ("slResult" 1, or "success" "true") books
//     the reward (achievementclaim::bookClaim) and opens the family's third screen; a refusal shows
//     "ErrorCode" with its code and changes nothing.
//   - again (106 on the paired-card screen, 108 on the others; shown once rewarded): the third
//     screen.
//   - a long touch on a required card (45000 + row): its popup (achievementfamilies::showAchievementCard);
//   - reset 107: a confirmation with the price and the player's amount; its yes checks the amount
//     (too little: the currency's refusal, whose yes leads to the soul-star (107) or game-money (108)
//     shop), then "achievement_init"; "slResult" 1 pays the price locally, starts the achievement
//     again and returns to the family list.
//
// Without a selected achievement (or one the family does not know) every button is inert. The
// screen stays alive until a sent request's reply has been handed over. GL thread only.

#include <string>

#include "game/zq/data/AchievementRecord.h"
#include "game/zq/ui/team/AchievementFamilies.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQTeamAchievementItemDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kClaim = 105;
    static constexpr int kReset = 107;
    static constexpr int kCardList = 201;
    static constexpr int kTitle = 300;
    static constexpr int kRewardText = 301;
    static constexpr int kDescription = 302;
    static constexpr int kPoints = 303;
    static constexpr int kRewardIcon = 207;
    static constexpr int kPointPanel = 54000;
    static constexpr int kPointLabel = 304;
    static constexpr const char* kEffect = "Guild_Success";
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";

    // Built for one of the four item classes; null for any other entry.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return m_family.itemClass; }

    // The live record shown; null without a selected achievement.
    const _ST_ACHIEVEMENT* achievement() const { return m_pAchievement; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    // The popup of row's required card (nothing for a row past the required count).
    void ShowCardInfo(int row);

    void resAchievemntReward(CCHttpData* reply);
    void res_achievement_init(CCHttpData* reply);
    void callfunc_EffectEnd();

 private:
    ZQTeamAchievementItemDialog(const AchievementFamilyScreens& family, MiddleDialogArgs&& args);

    void playCompletionEffect();
    void askReset();
    void confirmReset();
    // The top bar's counter tag moves by delta (a payment when negative).
    void moveTopBarCounter(int tag, int delta);
    void showError(const std::string& text);

    AchievementFamilyScreens m_family;
    _ST_ACHIEVEMENT* m_pAchievement = nullptr;  // inside the family data (not owned)
};
