#pragma once
// The guilds a guild at peace may declare war on ("ZQGuild_MenuBattleGuildListMiddleDialog.xml",
// GUILD_MENU_BATTLE_GUILD_LIST), opened by the war menu for the master and the sub-master when no
// war runs. Each row is a candidate with its master, rank, goods and members; only guilds whose
// goods are known and whose defeat would win the attacker something (expected goods above 0) are
// listed. A row opens the candidate's details ("ZQGuildBattleDetailInfoPopup.xml") while the
// guild has declaration uses left in the period; its yes declares the war ("guild_battle_regist"),
// which leads to the war info. A declaration costs an order book: without one the player is
// offered to buy one with soul stars ("guild_buy_orderbook"), and without enough soul stars the
// premium shop. The top bar shows the order books available. GL thread only.

#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/GuildRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

#include <json/value.h>

class CCHttpData;
class ZQGuildData;

class ZQGuildMenuBattleGuildListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQGuild_MenuBattleGuildListMiddleDialog.xml";
    static constexpr const char* kDetailPopup = "ZQGuildBattleDetailInfoPopup.xml";
    static constexpr const char* kWarInfo = "ZQGuild_MenuBattleEnterMiddleDialog.xml";
    // The paid action whose soul-star price buys an order book.
    static constexpr int kOrderBookPriceId = 29;
    // Popup ids.
    enum PopupAction : int {
        kClose = 105,
        kDeclare = 106,
        kBuyOrderBook = 107,
        kReload = 108,
        kGuildHome = 109,
        kPremiumShop = 110,
        kOpenWarInfo = 115,
    };
    // "slResult" of a declaration.
    enum DeclarationResult : int {
        kDeclared = 1,
        kNoPermission = 10401,
        kGuildUnavailable = 10402,
        kNoOrderBook = 10404,
        kProtected = 10406,
        kUsesSpent = 10407,
    };

    // The candidates of a list reply in reply order: each entry that is an object, carries
    // "slGuildGoodsNow" and promises expected goods above 0, read as a guild row (display name).
    static std::vector<_ST_GUILD> readCandidates(const Json::Value& reply, const ZQGuildData* guilds);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQGuildMenuBattleGuildListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void updateCellData(DefaultDialog* cell, int row);
    void showGuildDetailInfo();

    void res_guild_battle_enemy_list(CCHttpData* reply);
    void res_guild_battle_regist(CCHttpData* reply);
    void res_guild_buy_orderbook(CCHttpData* reply);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_GUILD>& candidates() const { return m_vecGuild; }
    int selected() const { return m_nSelected; }

 private:
    explicit ZQGuildMenuBattleGuildListMiddleDialog(MiddleDialogArgs&& args);
    void askList();
    void declare();
    void buyOrderBook();
    // The standard popup (or the two-button one when question) after the error sound, the
    // priority popup closed first; its button (105, or 106 of a question) carries id.
    void showAnswer(const std::string& text, int id, bool question = false);
    engine::MenuCallback popups();

    std::vector<_ST_GUILD> m_vecGuild;
    int m_nSelected = 0;
};
