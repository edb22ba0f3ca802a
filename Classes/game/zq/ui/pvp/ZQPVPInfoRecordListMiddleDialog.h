#pragma once
// The PVP fights other players fought against the player (PVP_INFO_RECORDLIST), asked with
// "pvp_getenemyhistory"; the answer resets the hub's new-history badge and refreshes the rival
// count. Each row is drawn as the home screen's history draws it (pvphistoryview); a row's
// button opens its detail ("ZQPVPRecordDetailInfoPopup.xml"), whose 105 closes it and 106 goes to
// the PVP hub. No record: "strNothing", and its button goes to the hub. GL thread only.

#include <string>
#include <vector>

#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQPVPInfoRecordListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQPVPInfoRecordListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void res_pvp_getenemyhistory(CCHttpData* reply);
    void updateCellData(DefaultDialog* cell, const _ST_PVP_HISTORY& record, int row);
    // Touch kinds 1, 2 and 4 are taken, 3 refused; nothing else happens.
    bool targerSpriteCallback(int event, int row, float x, float y);
    void showHistoryDetailInfoPopup();

    const std::vector<_ST_PVP_HISTORY>& records() const { return m_vecHistory; }

 private:
    explicit ZQPVPInfoRecordListMiddleDialog(MiddleDialogArgs&& args);

    std::vector<_ST_PVP_HISTORY> m_vecHistory;
    _ST_PVP_HISTORY m_stSelected;
};
