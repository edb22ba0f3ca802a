#pragma once
// The war info: the running or announced war of the player's guild (enemy, expected goods,
// buffs), a countdown to the war start, the rules popup, the guild chat and the enter button.
// Opening asks for the battle info; the enter button (2105) stays off until the start countdown
// (label 300 of group 1000, "mm:ss") reaches 0, then "guild_battle_enter_check" ("ucResult" 1)
// opens the battlefield. A reply without a war ("NoGuildBattleNow"), an error or a refused
// entry leads back to the war menu (popup 106). Any button of group 47000 opens the rules popup.
// GL thread only.

#include <string>

#include "game/zq/data/GuildRecords.h"
#include "game/zq/ui/guild/GuildWarScreen.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuBattleEnterMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kCountdownGroup = 1000;
    static constexpr int kWarGroup = 2000;
    static constexpr int kEnterButton = 105;
    static constexpr int kRulesGroup = 47000;
    static constexpr int kChatSend = 52105;
    // Popup ids: close, to the war menu.
    static constexpr int kClose = 105;
    static constexpr int kToWarMenu = 106;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMenuBattleEnterMiddleDialog() override;
    std::string className() const override { return "ZQGuildMenuBattleEnterMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);

    void res_guild_battle_info(CCHttpData* reply);
    void res_guild_battle_enter_check(CCHttpData* reply);
    void schedule_CoolTimeTimer(float dt);
    void callback_TV_ClickCell(engine::Ref* object);
    void callback_TV_EndofTouch(engine::Ref* object);

    const _ST_GUILDTBATTLEINFO& warInfo() const { return m_stInfo; }
    bool enterEnabled() const { return m_bEnterEnabled; }

 private:
    explicit ZQGuildMenuBattleEnterMiddleDialog(MiddleDialogArgs&& args);
    void updateUI();
    void showRulesPopup();
    void enableEnter(bool enabled);
    engine::MenuCallback popups();

    _ST_GUILDTBATTLEINFO m_stInfo;
    guildwarscreen::WarChatPanel m_chat;
    bool m_bEnterEnabled = false;
};
