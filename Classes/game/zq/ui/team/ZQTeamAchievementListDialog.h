#pragma once
// The list of one achievement family (the same screen for all four, told apart by the class name
// it is built for: ZQTeamAchievementPairedCardDialog, ...StoryDialog, ...IdiomDialog,
// ...ChronicleDialog). Building it recounts the family's claimable count, refreshes the bottom bar's
// badges and takes a copy of the family in display order (claimable first, then unclaimed before
// claimed, the higher share gathered first, the lower id on a tie); the family's new marks are then
// cleared in the game data, so the copy shows them on this visit only.
//
// A row (list view 40000): title 300, "gathered/required" 301, card slots 1000..5000 (a slot without
// a card hidden, an ungathered card grey, new mark 203), reward icon 205 with "x<count>" 302 and
// "<points> AP" 303 while unclaimed, stamp 207 once claimed, highlight 209 while claimable. The
// point panel 54000 shows the player's points in label 304. A press on a complete row (claimed or
// not) makes it the family's selected achievement and opens the row template's "target" (the
// family's item screen); an incomplete row opens nothing. GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/AchievementRecord.h"
#include "game/zq/ui/team/AchievementFamilies.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamAchievementListDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kTitle = 300;
    static constexpr int kProgress = 301;
    static constexpr int kRewardCount = 302;
    static constexpr int kRewardPoints = 303;
    static constexpr int kPointPanel = 54000;
    static constexpr int kPointLabel = 304;
    static constexpr int kCardImage = 201;
    static constexpr int kNewMark = 203;
    static constexpr int kRankFrame = 204;
    static constexpr int kRewardIcon = 205;
    static constexpr int kStamp = 207;
    static constexpr int kHighlight = 209;

    // Built for one of the four list classes; null for any other entry.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return m_family.listClass; }

    const std::vector<_ST_ACHIEVEMENT>& rows() const { return m_vecAchievement; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

    // The picture of a reward icon by reward kind; empty for a card reward (its face is shown).
    static std::string rewardIconFile(int rewardKind);

 private:
    ZQTeamAchievementListDialog(const AchievementFamilyScreens& family, MiddleDialogArgs&& args);

    AchievementFamilyScreens m_family;
    std::vector<_ST_ACHIEVEMENT> m_vecAchievement;
};
