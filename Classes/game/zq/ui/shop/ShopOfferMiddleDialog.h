#pragma once
// What the two shop screens that sell a fixed offer for soul stars share (card slots,
// ZQShopExpansionSlotMiddleDialog; game money, ZQShopBuyGameCoinMiddleDialog): one list row per
// offer of the item purchase table under the screen's item name (row i shows offer i + 1: label
// 300 its quantity, 301 its price), a row press asks to buy it ("ZQDefualtPopup2.xml"), and the
// confirmation (106) sends the screen's request only when the soul stars cover the price, else
// offers the purchase screen ("strUseRazideRadeError"). A press carrying an id past the offers
// chooses nothing. What the answer does is the screen's own (receive).
//
// Popup ids (menuPopupCallback): 105 closes, 106 buys; every message popup carries 105 on both
// its buttons, so a result or error popup can never buy again. menuRazideRadeErrorPopupCallBack:
// 105 closes, 106 leaves for the purchase screen.
//
// Trace: "shop_offer_buy" (command, product, price, quantity, sent: false when the balance was
// short). GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQUserCommonData;

class ShopOfferMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // What differs between the screens.
    struct Names {
        const char* itemName;     // the item purchase table's name
        const char* command;      // the request, as the trace names it
        const char* notice;       // the notice line's key
        const char* countFormat;  // label 300 of (countText, quantity)
        const char* countText;
        const char* askText;      // the confirmation, formatted with (price, quantity)
    };

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuRazideRadeErrorPopupCallBack(engine::Ref* sender);

    // The chosen offer (all 0 before a row press).
    int price() const { return m_nPrice; }
    int quantity() const { return m_nQuantity; }
    int productId() const { return m_nProductID; }

 protected:
    ShopOfferMiddleDialog(MiddleDialogArgs&& args, const Names& names);

    // Sends the screen's request for the chosen product; its reply comes back to the screen.
    virtual void send(const ZQUserCommonData& profile) = 0;
    // Takes the reply as the screen's reply method got it; false when none was awaited (a
    // second reply, or one after the screen stopped waiting).
    bool takeReply();
    engine::Node* popupParent();

 private:
    void buy();

    const Names& names_;
    int m_nPrice = 0;
    int m_nQuantity = 0;
    int m_nProductID = 0;
    bool replyAwaited_ = false;
};
