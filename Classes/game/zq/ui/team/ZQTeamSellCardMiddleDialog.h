#pragma once
// The sale of character cards ("ZQTeam_SellCardMiddleDialog.xml"): the card list of the card
// data, in its sort, with the sort button; a card in any of the six decks shows mark 210 and
// cannot be chosen; a card of rank group above 2 among the chosen asks "Combinewarning" before the
// sale; "avatar_sell" sells them. The chosen cards are marked selected in the card list, so that a
// new sort or filter keeps them. GL thread only.

#include "game/zq/ui/team/TeamSaleScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQTeamSellCardMiddleDialog : public TeamSaleScreen {
 public:
    static constexpr const char* kLayout = "ZQTeam_SellCardMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamSellCardMiddleDialog"; }

    void updateRemoteDlg() override;
    void ShowCardInfo(int index) override;
    void res_card_sell(CCHttpData* reply);

 private:
    explicit ZQTeamSellCardMiddleDialog(MiddleDialogArgs&& args);

    std::vector<_ST_AVATAR> listed() const override;
    int priceOf(const _ST_AVATAR& card) const override;
    bool sellable(const _ST_AVATAR& card) const override;
    void drawCard(DefaultDialog* cell, const _ST_AVATAR& card) override;
    void markChosen(long long unique, bool chosen) override;
    bool warns(const std::vector<long long>& chosen) const override;
    void beforeRebuild() override;
    void showHoldings() override { updateRemoteDlg(); }
    void sendSale(const CardSaleSelection::RequestNumbers& cards) override;
    void removeSold(const std::vector<long long>& sold) override;
};
