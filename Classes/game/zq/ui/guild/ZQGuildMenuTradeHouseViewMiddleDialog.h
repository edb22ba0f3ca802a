#pragma once
// The guild trade house's view ("GUILD_MENU_TRADEHOUSE_VIEW", screen 116): the barter of the
// player's guild goods for a card the server draws. Fed the trade house menu's row number, which
// is the barter kind sent ("ucGachaType"); no table gives a barter's price, so the local check is
// against 0 and the server refuses what the player cannot pay.
//
// Button 105 sends "guild_barter_avatar"; the won card ("avatar") joins the owned-card list of its
// id (GuildBarter) and the collection, and the reveal plays: "GachaEffect" of the menu effects in
// the guild's purple, in "ZQGambleEffectPopup.xml" over the whole window with the main menu's
// areas hidden. The card shows when it is a normal card; whatever was won, the popup's button
// wakes at the motion's end less 0.1 s and a tap then closes it and brings the areas back. Without
// the motion nothing is hidden and nothing opens.
//
// Trace: "guild_barter_sent" (kind), "guild_barter_won" (card, list), "guild_barter_reveal"
// (step: started, ready, closed, missing; card). GL thread only.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/zq/data/AvatarRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class PopupDialog;

class ZQGuildMenuTradeHouseViewMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuTradeHouseViewMiddleDialog.xml";
    static constexpr const char* kEffectPopup = "ZQGambleEffectPopup.xml";
    // The guild barter's colour set of the draw effect.
    static constexpr int kEffectKind = 15;
    static constexpr int kBarterButton = 105;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuTradeHouseViewMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void menuEffPopupCallback(engine::Ref* sender);
    void res_guild_barter_avatar(CCHttpData* reply);

    int barterKind() const { return m_ucGachaType; }
    bool revealShown() const { return m_effectPopup.get() != nullptr; }
    // True once the reveal's popup answers a tap.
    bool revealClosable() const { return m_bClosable; }

 private:
    explicit ZQGuildMenuTradeHouseViewMiddleDialog(MiddleDialogArgs&& args);
    engine::MenuCallback popups();
    void barter();
    void inputMyInventory();
    void showGachaEffectPopup();
    void callfunc_EffectEnd();

    std::uint8_t m_ucGachaType = 0;
    std::int32_t m_nPrice = 0;
    _ST_AVATAR m_won;
    std::int64_t m_nRevealing = 0;
    bool m_bClosable = false;
    engine::WeakRef<PopupDialog> m_effectPopup;
};
