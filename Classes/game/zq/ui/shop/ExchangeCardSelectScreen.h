#pragma once
// The card choice of one card material of an exchange trade, as the exchange screens share it:
// list view 40000 shows the player's cards that fit the material (its candidates, in the order of
// the card data's exchange list), four a row; the player marks exactly as many as the material
// needs (a tap on a full choice replaces the most recently added card), sorts and filters with
// the sort popup (the marks stay), and views a card by a long touch. The trade and material are
// the selected ones of the screen's exchange list; confirm (105) stores the choice as the
// material's chosen cards, back (106) leaves it as it was. Either way the list screen comes back
// with the kept list (the list's refetch flag is cleared when this screen goes).
//
// Trace: "exchange_choice" (material, candidates, chosen, needed), "exchange_choice_tapped" (card,
// chosen), "exchange_choice_saved" (chosen). GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/ExchangeHouse.h"
#include "game/zq/data/SortCardRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ExchangeCardSelectScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kConfirm = 105;
    static constexpr int kBack = 106;

    ~ExchangeCardSelectScreen() override;

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuSortPopupCallback(engine::Ref* sender);

    // A tap on the candidate at index toggles it; a long touch shows it.
    void updateRightDataView(int index);
    void ShowCardInfo(int index);

    const std::vector<_ST_SORT_CARD>& candidates() const { return m_vecCandidates; }
    const std::vector<std::int64_t>& chosen() const { return m_vecChosen; }
    std::size_t needed() const { return m_nNeeded; }

 protected:
    // listKind: the exchange list worked on; listLayout: the list screen to go back to; guide:
    // the guide whose next step the count display offers (0 for the current one).
    ExchangeCardSelectScreen(MiddleDialogArgs&& args, int listKind, const char* listLayout, int guide);

 private:
    engine::Node* popupParent();
    nsExchangeHouse::_TRADE* trade() const;
    nsExchangeHouse::_MATERIAL* material() const;
    void setCandidates();
    void refreshMarks();
    void leave();
    // The list's choice indexes reset and its refetch flag cleared (on leaving).
    void releaseChoice();
    void updateCellData(DefaultDialog* slot, int index);

    int m_nListKind;
    std::string m_sListLayout;
    int m_nGuide;
    std::vector<_ST_SORT_CARD> m_vecCandidates;
    std::vector<std::int64_t> m_vecChosen;
    std::size_t m_nNeeded = 0;
};
