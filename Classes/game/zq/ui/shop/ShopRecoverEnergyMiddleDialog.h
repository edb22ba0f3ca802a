#pragma once
// What the two stamina recovery screens share (PVE: ZQShopRecoverPvEEnergyMiddleDialog, PVP:
// ZQShopRecoverPvPEnergyMiddleDialog): the player picks how many missing points to buy, at the
// price of paid action 5 a point, and buys them for soul stars.
//
// The amount starts at the missing points (0 when none); minus (106) and plus (107) step it
// within 1..missing, wrapping at either end, and change nothing when the pool is full or one
// point short, when both buttons are also off. In widget 1000 label 300 shows the pool's price
// text with the total and 301 the amount. Buy (105): a full pool shows its full text; soul stars
// short of the total offer the purchase screen ("strUseRazideRadeError"); otherwise the pool's
// request goes with the amount and "ucFullEnergy" 0.
//
// The reply is judged without the maintenance test (code 0 shows nothing). Only a success changes
// the player: the total comes off the soul stars (counter 401 at once), the pool gains the amount
// (its counter counts "%d/%d" in 0.3 s), the result text shows and the amount starts again from
// what is still missing. Popup ids (menuPopupCallback): 105 closes, 106 leaves for the purchase
// screen; every message popup carries 105 on both its buttons.
//
// Trace: "shop_recover_offer" (pool, amount, price, buttons), "shop_recover_buy" (pool, amount,
// price, outcome: full, short or sent), "shop_recover_done" (pool, from, to, premium).
// GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQUserCommonData;

class ShopRecoverEnergyMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // What differs between the two pools.
    struct Pool {
        bool pve;
        const char* name;        // as the trace names it
        const char* command;
        const char* notice;
        const char* priceText;   // formatted with the total price
        const char* fullText;
        const char* resultText;
        int counter;             // the top bar's stamina counter
    };
    // The paid action whose price is the price of one point.
    static constexpr int kPriceAction = 5;

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}
    void menuPopupCallback(engine::Ref* sender);
    void updateEnergyData();

    int amount() const { return m_nAmount; }
    int totalPrice() const { return m_nPrice; }

 protected:
    ShopRecoverEnergyMiddleDialog(MiddleDialogArgs&& args, const Pool& pool);
    // Judges and takes the reply of the pool's request (the pool's reply method hands it on).
    void answer(CCHttpData* reply);
    // Sends the pool's request for amount points; its reply comes back to the pool's reply method.
    virtual void send(const ZQUserCommonData& profile, short amount) = 0;

 private:
    int now() const;
    int maximum() const;
    int missing() const { return maximum() - now(); }
    void setNow(int value);
    void buy();
    engine::Node* popupParent();

    const Pool& pool_;
    int m_nAmount = 0;
    int m_nPrice = 0;
    bool replyAwaited_ = false;
};
