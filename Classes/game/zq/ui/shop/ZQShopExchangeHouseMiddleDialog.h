#pragma once
// The shop's exchange house ("SHOP_EXCHANGEHOUSE", screen 71): the trades of exchange list 1, one
// a row of list 1 (title 300, end date 301, the remaining count 302, the four material cells
// 1000..4000, the reward cell 5000, the exchange button 105). The list lives in the game data; the
// screen asks for it ("get_exchange_list", type 1, answered by the layout manager, which posts
// "nc_update_exchange_house_list") unless it comes back from the card choice, which keeps it.
//
// A card material with more fitting cards than needed opens the card choice on a tap of its
// picture. The exchange button asks first ("strAskExchange"); its yes (110) sends "exchange_items"
// with the chosen cards of each material (kind 75 sends none: the server chooses those). A result
// of 1 (success) or 2 (failure) spends the materials locally, asks for the list again and then
// plays the success or failure effect before the result popup; the cards of a kind-75 material are
// not removed by guess: the owned cards of that kind are loaded again. Any other result is a
// refusal, shown by its code ("nc_code_error"), whose popup asks for the list again.
//
// Trace: "exchange_house_list" (trades), "exchange_sent" (trade, unique), "exchange_result"
// (result, rewards, kind), "exchange_refused" (code), "exchange_cards_reloaded" (kind). GL thread.

#include <string>

#include "engine/Ref.h"
#include "game/zq/data/ExchangeHouse.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQUserGameData;

class ZQShopExchangeHouseMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_ExchangeHouseMiddleDialog.xml";
    static constexpr const char* kCardSelectLayout = "ZQShop_ExchangeCardSelectMiddleDialog.xml";
    // Popup ids: close, confirm, leave an empty list, exchange.
    enum PopupAction : int { kClose = 105, kConfirm = 106, kLeave = 107, kExchange = 110 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQShopExchangeHouseMiddleDialog() override;
    std::string className() const override { return "ZQShopExchangeHouseMiddleDialog"; }

    // Spends trade's materials from the local player state (all kinds, the server-chosen cards
    // as the list worked them out); topBar the main menu dialog whose top-bar counters follow, or
    // null. A missing or unavailable trade spends nothing (false).
    static bool expendMaterials(const nsExchangeHouse::_TRADE* trade, DefaultDialog* mainMenu);

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    bool targerSpriteCallback(int event, int value, float x, float y);

    void callback_res_exchangehouse_list(engine::Ref* notification);
    void callback_CURL_Error(engine::Ref* notification);
    void callback_Web_Error(engine::Ref* notification);
    void callback_Code_Error(engine::Ref* notification);
    void res_exchangehouse_exchange(CCHttpData* reply);
    void callfunc_effectFin();

    int exchangingTrade() const { return m_nExchanging; }

 private:
    explicit ZQShopExchangeHouseMiddleDialog(MiddleDialogArgs&& args);
    engine::Node* popupParent();
    nsExchangeHouse::_INFO* list() const;
    void requestList();
    void showError(const std::string& text, bool closeFirst);
    void exchange();
    void reloadServerChosenCards(const nsExchangeHouse::_TRADE& trade);
    void playEffect();
    void res_syncdata(CCHttpData* reply);

    // Fillers of a row's cells; each material filler answers whether the material is satisfied.
    bool fillCardMaterial(DefaultDialog* cell, const nsExchangeHouse::_TRADE& trade, int row, int k);
    bool fillGroupMaterial(DefaultDialog* cell, const nsExchangeHouse::_TRADE& trade, int row, int k);
    bool fillItemMaterial(DefaultDialog* cell, const nsExchangeHouse::_MATERIAL& material);
    void fillReward(DefaultDialog* cell, nsExchangeHouse::_TRADE& trade);
    void armChoice(DefaultDialog* cell, int row, int k, float longTouch);

    int m_nExchanging = -1;
    int m_nResult = -1;
    int m_nRewardKind = 0;
    int m_nRewardParam = 0;
    int m_nRewards = 0;
    bool m_bEffectPending = false;
    bool m_bErrorPending = false;
};
