#pragma once
// The last PVP fight as text lines ("ZQPVP_BattleLogMiddleDialog.xml", PVP_BATTLELOG): for every
// round the card that steps in (from the second round on), both fighters' figures, the meeting,
// every action and the winner of the round. It reads only the fight the enter reply left in the
// PVP data and sends nothing. The lines are built once, when the screen is made.
//
// A line's kind picks its colour: my side's actions and events in my favour are orange
// (239, 122, 19), the opponent's grey (134, 131, 128). An action whose acting card ("AN") belongs
// to neither team counts as mine with empty cards; a missing other card ("DN") is written to the
// log and the lines go on. The header says who won ("WIN:%s  LOSE:%s"). Back (105) goes to the
// layout's "backtarget". GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/PvpRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQcardInfoData;
class ZQUserPVPData;

class ZQPVPBattleLogMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    struct _ST_PVP_BATTLELOG {
        std::string text;
        // True: my side's colour.
        bool kind = true;
        // The string key the text was made from (what a test or the trace can read).
        std::string key;
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQPVPBattleLogMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;

    void initLogData();
    void showLogData();

    // The lines of the fight in pvp, the card names from cards, the texts from the string table.
    static std::vector<_ST_PVP_BATTLELOG> buildLog(const ZQUserPVPData& pvp, const ZQcardInfoData& cards);

    const std::vector<_ST_PVP_BATTLELOG>& lines() const { return m_vecLog; }

 private:
    explicit ZQPVPBattleLogMiddleDialog(MiddleDialogArgs&& args);

    std::vector<_ST_PVP_BATTLELOG> m_vecLog;
};
