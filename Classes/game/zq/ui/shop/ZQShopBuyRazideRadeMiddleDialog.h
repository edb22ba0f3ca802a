#pragma once
// The shop's soul star purchase ("SHOP_BUYRAZIDERADE", screen 61): the store's products from the
// game server, a store purchase of the pressed row with its proof kept and confirmed through the
// shared purchase (PremiumPurchase), the store's unfinished-purchase check and delivery retry, the
// resend of a proof whose answer was lost or refused, and one rewarded video per cool-down.
//
// A guest (local "LoginType" 0) is refused before any request. Every visit reloads the list.
// Popup ids (menuPopupCallback): 105 and 110 close, 106 resends the kept proof, 107 buys the
// chosen row, 108 reloads the list, 109 leaves to the layout's "backtarget", 111 asks the store to
// deliver the held product, 112 resends the ad reward request. A one-answer popup gives both its
// buttons the one id, so its second button never falls through to a purchase or a resend.
//
// Trace: "shop_premium_list" (outcome, products, rows, ad seconds), "shop_store_answer" (check,
// ok, text given), "shop_ad_answer" (ok, reason given), "shop_ad_reply" (success, reward,
// seconds), besides the shared purchase's events. GL thread only.

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/zq/ui/shop/PremiumPurchase.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQShopBuyRazideRadeMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_BuyRazideRadeMiddleDialog.xml";

    // The registry's creator: the screen with one reference for the caller, or null.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQShopBuyRazideRadeMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuZQJHWebViewPopupCallback(engine::Ref* sender);

    // The store's answers.
    void req_buy_soulstar(bool ok, const char* text, const char* extra);
    void req_checkErrorbuySoulStar(bool ok, const char* text, const char* extra);
    void req_vungle_reward_receive(bool ok, const char* text, const char* extra);
    // The game server's replies.
    void res_get_shop_iteminfos(CCHttpData* reply);
    void res_buy_soulstar(CCHttpData* reply);
    void res_vungle_reward_receive(CCHttpData* reply);
    // One tick of the ad cool-down shown on label.
    void callback_countdownVungleReward(engine::Node* label);

    const PremiumPurchase& purchase() const { return purchase_; }
    // Seconds of ad cool-down left; -1: no ad row.
    std::int64_t adSecondsLeft() const { return adSecondsLeft_; }
    int rows() const;

 private:
    explicit ZQShopBuyRazideRadeMiddleDialog(MiddleDialogArgs&& args);

    // The node the screen's popups open on: the main-menu dialog, else the screen.
    engine::Node* popupParent();
    // A message popup whose buttons both carry id.
    void showNotice(const char* file, const std::string& text, int id, bool errorSound);
    void requestList(const char* eventUrl);
    void showFirstPurchase();
    void pressRow(int row);
    void pressAdRow();
    void buy(bool retry);
    void keepThenSend();
    void resend();
    void requestAdReward();
    // The ad's cool-down from a reply's "vungle_reward_receive_left_seconds"; false without one.
    bool readAdSeconds(const Json::Value& reply);
    void redrawList();
    // The cool-down text of seconds ("strCoolTimeViewADText" with hh:mm:ss).
    static std::string coolDownText(std::int64_t seconds);
    std::int64_t serverNow() const;

    PremiumPurchase purchase_;
    bool listPending_ = false;
    bool adPending_ = false;
    bool adRewardPending_ = false;
    std::int64_t adSecondsLeft_ = -1;
    std::int64_t adEndTime_ = 0;
};
