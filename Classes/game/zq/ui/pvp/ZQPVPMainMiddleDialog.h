#pragma once
// The PVP hub ("ZQPVPMainMiddleDialog.xml", PVP_MAIN): three panels, the tournament (1000, its
// button 105), the single combat (2000, button 106) and the PVP information (3000, button 107).
// A button opens the layout its element names in "target"; a button without one does nothing.
// Built, the hub switches the game data to the PVP team set (the party screens and the deck
// accessors then work on the PVP decks until a campaign screen switches back). Panel 3000's
// badge 400 shows the count of new PVP history entries when there are any; the running guide
// 10009 or 10018 shows its next step. Sends nothing. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQPVPMainMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kTournamentPanel = 1000;
    static constexpr int kSingleCombatPanel = 2000;
    static constexpr int kInfoPanel = 3000;
    static constexpr int kDescription = 300;
    static constexpr int kHistoryBadge = 400;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQPVPMainMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

    // The layout a button id opens: its panel's button element's "target"; empty for an id
    // without a panel or a button without a target.
    std::string targetOf(int id) const;

 private:
    explicit ZQPVPMainMiddleDialog(MiddleDialogArgs&& args);
};
