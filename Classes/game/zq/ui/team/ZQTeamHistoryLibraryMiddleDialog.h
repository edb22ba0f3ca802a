#pragma once
// The history library ("ZQTeam_HistoryLibraryMiddleDialog.xml"): one country's page at a time
// (tabs 105..109 for countries 0..4), its entries six a row in list view 40000, each card face
// darkened (not owned), tinted (owned, not registered) or plain (registered); the top bar's
// progress of all countries (label 300) and of the country shown (301), and the bonus totals of
// every registered card in panel 1000 (330 HP, 331 attack, 332 recovery, 333 agility). A tap on an
// entry offers register (110, for an owned card) or show (111, for a registered one); both open
// the registration screen for the card. A long touch opens the card popup. GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamHistoryLibraryMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_HistoryLibraryMiddleDialog.xml";
    static constexpr int kFirstTab = 105;
    static constexpr int kRegister = 110;
    static constexpr int kShow = 111;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamHistoryLibraryMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* row, int rowIndex, int number) override;
    void updateCellData(DefaultDialog* cell, int index);
    // An entry tapped.
    void updateUI(int index);
    void ShowCardInfo(int index);
    void menuCallback(engine::Ref* sender) override;

    int country() const { return m_nCountry; }
    int selectedCard() const { return m_nSelectedCard; }

 private:
    explicit ZQTeamHistoryLibraryMiddleDialog(MiddleDialogArgs&& args);

    void showCountry(int country);
    engine::Node* slotOf(int index) const;

    int m_nCountry = 0;
    int m_nSelectedIndex = -1;
    int m_nSelectedCard = 0;
};
