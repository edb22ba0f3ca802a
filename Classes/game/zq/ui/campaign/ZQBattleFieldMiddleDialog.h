#pragma once
// The battle field list ("ZQBattle_FieldMiddleDialog.xml", BATTLE_FIELD): one row a zone of the
// current battle field (list 40000). In the special field 201 only the zones with a special map
// open right now are listed, each with its time left, taken once when the screen is built (the
// world map refreshes the special maps just before). A row shows the zone's name (300), its state
// bar (200), the time left (301) and one icon (203, 204, ...) for each event bonus type running
// on its maps.
//
// A row press opens the zone: the exchange-zone screen for the exchange zones (asking it to load
// its trade list afresh), otherwise the screen the row's "target" names; a row template without
// "target" opens nothing. An empty special field says so and goes back. GL thread.

#include <map>
#include <string>
#include <vector>

#include "game/zq/ui/campaign/BattleFieldList.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQBattleFieldMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    enum PopupAction : int { kClose = 105, kBack = 106 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleFieldMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuPopupCallback(engine::Ref* sender);

    // Collects the open special rows and their time-left texts; their number.
    int getCurOpenSpecialZoneSize();
    void showEventMapType(const _ST_BATTLEZONE_INFO& zone, DefaultDialog* cell);
    void showSpecialLeftTime(const _ST_BATTLEZONE_INFO& zone, DefaultDialog* cell);

    int rowCount() const { return m_nRows; }
    // The zone a row shows; null outside the list or for an unknown field.
    const _ST_BATTLEZONE_INFO* zoneOfRow(int row) const;

 private:
    explicit ZQBattleFieldMiddleDialog(MiddleDialogArgs&& args);

    void pressRow(int row);

    std::vector<int> m_vecOpenSpecialRows;
    std::map<int, BattleFieldList::LeftTime> m_mapLeftTimes;
    int m_nRows = 0;
};
