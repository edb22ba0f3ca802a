#pragma once
// Guild homework ("ZQGuild_MenuHomeworkMiddleDialog.xml", GUILD_MENU_HOMEWORK): the guild's tasks
// from the master table, one row each in id order, then the reset row. Fed, it asks for the
// guild's progress ("guild_politics_list"); every list reply rebuilds the whole table, so a task
// the server does not name shows progress 0 and is ready.
//
//   task row   title 300, text 301, rewards 302, progress 303, cool time 304 (ticking every
//              second while the row cools; its button comes alive at 00:00:00), the guild level
//              305 and politics level 306 it needs (red when the guild is below). Button 105 is
//              enabled only for a ready task the guild's levels allow; its press sends
//              "guild_politics_work", whose answer updates the goods, the contribution and the
//              task, and opens "ZQGuildHomeWorkInfoPopup.xml" with its timeline (the gauges, the
//              counter, the character and a line of the task type's speech; "Guild_Success" at
//              100 percent). A bonus card of kind 0 joins the treasure material cards.
//   reset row  button 108: positions 1 to 3 are asked (price, resets left) and the funds are
//              checked before "guild_politics_reset" (GuildResetFlow); another member's reset is
//              acknowledged once ("guild_politics_reset_allow", popup id 119).
//
// Without any task: "strNothing", whose button goes back to the guild home. A press carrying a
// row past the reset row does nothing. A cooling row's button stays disabled, so no paid skip of
// a cool time is offered. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/GuildRecords.h"
#include "game/zq/ui/guild/GuildAffairsRules.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQGuildMenuHomeworkMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuHomeworkMiddleDialog.xml";
    static constexpr const char* kInfoPopup = "ZQGuildHomeWorkInfoPopup.xml";
    static constexpr const char* kMotionFile = "ZQ/effect/MenuEffect.xml";
    static constexpr const char* kSuccessEffect = "Guild_Success";
    static constexpr int kLevelTooLow = 10713;
    // Popup ids.
    enum PopupAction : int {
        kClose = 105,
        kGuildHome = 106,
        kSkipCoolTime = 107,
        kPremiumShop = 108,
        kReload = 109,
        kGameMoneyShop = 110,
        kReloadAfterReset = 111,
        kConfirmReset = 114,
        kAcknowledge = 119,
    };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuHomeworkMiddleDialog"; }

    void menuCallback(engine::Ref* sender) override;
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void updateRemoteDlg() override;
    void menuPopupCallback(engine::Ref* sender);

    void setCurGuildPoliticsList();
    void updateCellData(DefaultDialog* cell, int row);
    void schedule_CoolTimeTimer(float delta);
    void showHomeWorkInfo();
    void showEffectText();

    void res_guild_politics_list(CCHttpData* reply);
    void res_guild_politics_work(CCHttpData* reply);
    void res_guild_politics_reset(CCHttpData* reply);
    void res_guild_politics_reset_allow(CCHttpData* reply);
    void res_guild_politics_complete(CCHttpData*) {}

    // ---- What the screen holds (tests and the trace).
    const std::map<std::int32_t, _ST_GUILDPOLITICS>& tasks() const { return m_mapPolitics; }
    const std::vector<std::int32_t>& order() const { return m_vecOrder; }
    const guildaffairs::ResetOffer& resetOffer() const { return m_offer; }
    std::int32_t selected() const { return m_nSelected; }

 private:
    explicit ZQGuildMenuHomeworkMiddleDialog(MiddleDialogArgs&& args);

    engine::MenuCallback popups();
    void askList();
    void pressTask(int row);
    void sendReset();
    std::int64_t serverNow() const;
    bool levelsAllow(const _ST_GUILDPOLITICS& task) const;
    void playTimeline(PopupDialog* popup, const _ST_GUILDPOLITICS& task);

    std::map<std::int32_t, _ST_GUILDPOLITICS> m_mapPolitics;
    std::vector<std::int32_t> m_vecOrder;
    guildaffairs::ResetOffer m_offer;
    std::int32_t m_nSelected = 0;
    std::int32_t m_nBonusCard = -1;
    std::int64_t m_nBonusCardUnique = 0;
};
