#pragma once
// The card draw screen ("SHOP_GAMBLE", screen 67): one list row an offer of the gacha list (its
// title image 201, the bar 200 of its currency, the price text 300 and a badge 400 with the draws
// the balance pays for). A row press opens the check popup ("ZQDefualtPopup2.xml": the price and
// the balance; a counted draw fixes its count there); its yes (106) checks the balance first and
// only then sends the offer kind's buy command: a short balance is refused with the kind's text
// and the error sound, nothing sent (the premium currency's and game money's refusals offer their
// purchase screens, 107 and 108). Nothing is deducted before the answer.
//
// A buy answer goes the ladder without the maintenance test, and a refusal of code 0 shows
// nothing. The command's "not enough" code with the kind's balance in the answer takes that
// balance and leads back to the shop menu (109); any other refusal shows "ErrorCode". On success
// the balances are updated (the premium counter of the top bar counting down to the answer's),
// the drawn records go to the card table as the last draw result, the pictures of the drawn
// character cards are fetched (CardPictureDownload, with a give-up that leaves their
// placeholders), and the result view opens with the offer's row.
//
// The screen's buttons 105 and 106 ask the rank odds of the two premium offers (by their groups):
// "ZQGambleProbabilityPopup.xml", or "ZQGambleProbabilityPopup2.xml" for the eleven-draw's
// answer with its best-rank odds.
//
// Trace: "gamble_check" (row, kind, price, balance, count), "gamble_buy" (kind, command, price,
// count, sent), "gamble_result" (kind, records, pictures, premium, premiumBefore), "gamble_odds"
// (kind, layout). GL thread only.

#include <string>

#include "engine/Ref.h"
#include "game/zq/data/GambleRecords.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQShopGambleMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_GambleMiddleDialog.xml";
    static constexpr const char* kResultLayout = "ZQShop_GambleViewMiddleDialog.xml";

    // Popup ids.
    static constexpr int kClose = 105;
    static constexpr int kBuy = 106;
    static constexpr int kToPremiumShop = 107;
    static constexpr int kToMoneyShop = 108;
    static constexpr int kToShopMenu = 109;

    // What one offer kind's buy sends and what its answer means.
    struct BuyKind;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopGambleMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    // The check popup's text for an offer (count: the counted draw's).
    static std::string checkText(const _ST_GAMBLE_INFO& offer, std::int64_t balance, int count);

    void res_buy_avatar_soulstar(CCHttpData* reply);
    void res_buy_avatar11_soulstar(CCHttpData* reply);
    void res_buy_avatar_gamemoney(CCHttpData* reply);
    void res_buy_avatarN_gamemoney(CCHttpData* reply);
    void res_buy_avatar_friendpoint(CCHttpData* reply);
    void res_buy_avatarN_friendpoint(CCHttpData* reply);
    void res_buy_avatar_pvppoint(CCHttpData* reply);
    void res_buy_avatarN_pvppoint(CCHttpData* reply);
    void res_buy_avatar_freecoupon(CCHttpData* reply);
    void res_buy_avatar_premiumcoupon(CCHttpData* reply);
    void res_get_soul_gacha_rank_probability(CCHttpData* reply);

    int selectedRow() const { return m_nSelectedRow; }
    int pullCount() const { return m_nPullCount; }

 private:
    explicit ZQShopGambleMiddleDialog(MiddleDialogArgs&& args);
    engine::Node* popupParent();
    void openCheckPopup(int row);
    void buy();
    void askOdds(int kind);
    void receive(CCHttpData* reply, int replyKind);
    void refuseShort(const BuyKind& kind);
    void openResults();
    void rebuildList();

    int m_nSelectedRow = 0;
    int m_nOddsKind = 0;
    bool m_bFirstDrawPrice = false;
    int m_nPullCount = 0;
    bool m_bWaiting = false;
    engine::RefPtr<screenkit::CardPictureDownload> m_download;
};
