#pragma once
// The sale of strategy cards ("ZQTeam_SellSecretPlanMiddleDialog.xml"): the player's strategy
// cards in their order, each sold for its record's "SellMoney" whatever its level, every one
// selectable; "hiddencard_sell" sells them. GL thread only.

#include "game/zq/ui/team/TeamSaleScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamSellSecretPlanMiddleDialog : public TeamSaleScreen {
 public:
    static constexpr const char* kLayout = "ZQTeam_SellSecretPlanMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSellSecretPlanMiddleDialog"; }

    void updateInfoUI();
    void ShowCardInfo(int index) override;
    void res_hiddencard_sell(CCHttpData* reply);

 private:
    explicit ZQTeamSellSecretPlanMiddleDialog(MiddleDialogArgs&& args);

    std::vector<_ST_AVATAR> listed() const override;
    int priceOf(const _ST_AVATAR& card) const override;
    bool sellable(const _ST_AVATAR&) const override { return true; }
    void drawCard(DefaultDialog* cell, const _ST_AVATAR& card) override;
    void showHoldings() override { updateInfoUI(); }
    void sendSale(const CardSaleSelection::RequestNumbers& cards) override;
    void removeSold(const std::vector<long long>& sold) override;
};
