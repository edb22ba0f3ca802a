#pragma once
// The shop's card slot expansion ("SHOP_EXPANTIONSLOT", screen 63): the "expansionslot" offers
// (ShopOfferMiddleDialog), bought with "set_expand_slot". The top bar's balance label shows the
// owned cards out of the slot maximum ("strSlotText : N/M", updateRemoteDlg), white while there is
// room and red once the cards fill the slots.
//
// The reply is judged without the maintenance test; 13047 shows "strExpandSlotErr", any other
// refusal "ErrorCode" with its code, and a refusal with code 0 nothing. Only a success changes the
// player: the price comes off the soul stars (the top bar's counter 401 shows it at once), the
// slot maximum grows by the offer's quantity, the label is redrawn and "ShopExpansionSlotResult"
// shows. Trace: "shop_slots_expanded" (price, quantity, premium, slots). GL thread only.

#include "game/zq/ui/shop/ShopOfferMiddleDialog.h"
#include "manager/MiddleDialogRegistry.h"

class ZQShopExpansionSlotMiddleDialog : public ShopOfferMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQShop_ExpansionSlotMiddleDialog.xml";
    // The server's refusal of an expansion past the largest slot count.
    static constexpr int kSlotLimitCode = 13047;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQShopExpansionSlotMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void res_set_expand_slot(CCHttpData* reply);

 private:
    explicit ZQShopExpansionSlotMiddleDialog(MiddleDialogArgs&& args);
    void send(const ZQUserCommonData& profile) override;
};
