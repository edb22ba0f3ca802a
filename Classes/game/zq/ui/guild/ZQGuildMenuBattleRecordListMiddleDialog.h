#pragma once
// The guild's past wars ("ZQGuild_MenuBattleRecodeListMiddleDialog.xml", GUILD_MENU_BATTLE_RECORDLIST),
// asked with "guild_battle_history": one row per war with the other guild, its master, goods and
// members, won or lost, attacked (picture 203) or defended (204) and how long ago it ended. A
// row's button 105 opens that war's log in the layout its result names; no war at all shows
// "strNothing", whose button goes to the layout's back target. Trace: "guild_war_records" (rows),
// "guild_war_record_opened" (row, log, layout). GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQGuildData;

class ZQGuildMenuBattleRecordListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBattleRecodeListMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleRecordListMiddleDialog"; }

    // One war of a history entry for the player's guild ownGuild: the other guild is the defender
    // when ownGuild attacked, else the attacker, its name the lists' display name (guilds gives
    // the area names; may be null); won follows "ucIsAttackGuildWin" by side (clear without it).
    static _ST_GUILDBATTLERESULT readRecord(const Json::Value& entry, int ownGuild, const ZQGuildData* guilds);
    // The age a row shows of a war ended at endDate ("%d-%d-%d %d:%d:%d") against now: "dtToday",
    // "dtDayBefore" with the whole days, or empty (the layout's text stays) when it has not ended.
    static std::string ageText(const std::string& endDate, std::int64_t now);

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override {}
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void drawListItemCallback(DefaultDialog* cell, int row, int column) override;
    void updateCellData(DefaultDialog* cell, const _ST_GUILDBATTLERESULT& record, int row);
    void res_guild_battle_history(CCHttpData* reply);
    // Opens the log of the selected row.
    void showGuildDetailInfo();

    const std::vector<_ST_GUILDBATTLERESULT>& records() const { return m_vecRecords; }

 private:
    explicit ZQGuildMenuBattleRecordListMiddleDialog(MiddleDialogArgs&& args);

    std::vector<_ST_GUILDBATTLERESULT> m_vecRecords;
    int m_nSelectedRow = 0;
};
