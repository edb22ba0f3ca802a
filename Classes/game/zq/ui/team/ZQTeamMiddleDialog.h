#pragma once
// The team menu: eight rows (list view 40000), each opening one screen of the team section after
// preparing the game data it reads. Row r opens entry r of the ':'-separated "targetArray" of the
// row cell's element 45000. Rows 0, 1, 2 and 7 stay locked until the player's progress opens their
// feature (party editor, combine, evolution, history library): a locked row is tinted with its
// lock mark 203, and its press shows "strMenuLock" naming the zone and map that open it, preparing
// nothing. Rows 4, 6 and 7 carry a count badge (400: new cards, new and claimable achievements,
// history cards ready to register).
//
// Fed any parameter, the menu is in guide mode: row 0's pointer 202 points at it and only row 0
// reacts; the screen it opens is fed "0". GL thread only.

#include <optional>
#include <string>

#include "game/zq/ui/kit/FeatureGate.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kRows = 8;
    static constexpr int kLabelImage = 201;
    static constexpr int kPointer = 202;
    static constexpr int kLockMark = 203;
    static constexpr int kBadge = 400;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    // The feature gate of a row; none for the rows that never lock.
    static std::optional<screenkit::FeatureGate> gateOf(int row);
    bool guideMode() const { return m_bGuideMode; }

 private:
    explicit ZQTeamMiddleDialog(MiddleDialogArgs&& args);

    bool locked(int row) const;
    // Readies the game data the row's screen reads.
    void prepare(int row);
    // Entry row of the cell template's "targetArray"; empty when the layout names none.
    std::string targetOf(int row) const;

    bool m_bGuideMode = false;
};
