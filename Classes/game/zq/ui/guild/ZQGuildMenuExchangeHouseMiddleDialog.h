#pragma once
// The guild's exchange house ("GUILD_MENU_EXCHANGE_HOUSE", screen 118), fed "exchange" (the goods
// list, trade list 2) or "buff" (the buff list, trade list 3). It first reloads the guild's base
// information, then asks for the list ("get_exchange_list", answered by the layout manager, which
// posts "nc_update_exchange_house_list"). A row of list view 1: title 300, description 301, the
// guild level 302 and trade-house level 307 it needs (red when short), its one material 303
// (premium currency, the player's or the guild's goods, red when short; a trade in any other
// material is left undrawn and cannot be made), the time left 304 (a cool time, or in the buff list
// the buff's duration), whom a buff reaches 305 (buff list only, with image 208), the chance 306
// (image 205) and the reward picture 206; the mode's button (105 goods, 106 buffs), or the mark
// 107 while a buff of that kind already runs. Rows redraw every second while a time runs.
//
// A row's button asks first; yes (106) sends "exchange_items" with the price as the only material
// value ("sl64MaterialParam1"), unless a premium price is short (the premium shop is offered,
// 111) or, in the buff list, the guild is at war (refused before anything is sent: a buff bought
// then would not serve that war). Results 1 and 2 take the price locally (a failed chance still
// costs it); goods play the success or failure effect before the result popup, buffs confirm with
// "strGuildExHouseBuffSuccess". Closing the popup after a success reloads the base information and
// the list, and the exchanged trade's "dtDate" in the new list sets the server clock. Other results
// are refusals by code (10001 at war, 10812, and the shop's codes).
//
// Trace: "guild_exchange_list" (list, trades), "guild_exchange_row" (row, button, seconds_left),
// "guild_exchange_sent" (trade, price), "guild_exchange_refused" (reason or code),
// "guild_exchange_result" (result, kind), "guild_exchange_clock" (server_time). GL thread only.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/zq/data/ExchangeHouse.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQGuildMenuExchangeHouseMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuExchangeHouseMiddleDialog.xml";
    // Popup ids.
    enum PopupAction : int { kClose = 105, kConfirm = 106, kPremiumShop = 111 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQGuildMenuExchangeHouseMiddleDialog() override;
    std::string className() const override { return "ZQGuildMenuExchangeHouseMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    void callback_refreshInfoBase(engine::Ref* notification);
    void callback_res_exchangehouse_list(engine::Ref* notification);
    void callback_CURL_Error(engine::Ref* notification);
    void callback_Web_Error(engine::Ref* notification);
    void callback_Code_Error(engine::Ref* notification);
    void res_exchangehouse_exchange(CCHttpData* reply);
    void schedule_CoolTimeTimer(float delta);
    void callfunc_effectFin();

    // Spends trade's one material (kinds 0, 12 and 13) from the local state: the premium currency
    // (with the top bar's counter and the bottom bar), the player's or the guild's goods. False,
    // spending nothing, for no trade, an unavailable one or another kind.
    static bool expendMaterial(const nsExchangeHouse::_TRADE* trade);

    // 0 the goods list, 1 the buff list.
    int mode() const { return m_nMode; }
    int listKind() const;

 private:
    explicit ZQGuildMenuExchangeHouseMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    nsExchangeHouse::_INFO* list() const;
    const nsExchangeHouse::_TRADE* exchanging() const;
    void requestBaseInfo();
    void exchange();
    // A refusal or error (with the error sound), closing the current popup first when asked.
    void showMessage(const std::string& text, bool closeFirst);
    // The result of an exchange; its closing decides whether the list comes again.
    void showResult(const std::string& text);

    int m_nMode = 0;
    int m_nExchanging = -1;
    bool m_bConfirmPending = false;
    int m_nResult = -1;
    int m_nRewardKind = 0;
    int m_nRewardParam = 0;
    bool m_bResultPopup = false;
    // The unique number of the trade whose server date sets the clock once the list is back (-1
    // none): looked up by number, since the new list need not keep the old order.
    std::int32_t m_nClockTrade = -1;
};
