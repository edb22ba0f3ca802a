#pragma once
// The party editor's card picker for one slot (the team set's composition slot of its composition
// deck): the owned cards four a row (list view 40000), cell 0 a blank card that empties the slot
// when the slot is not the leader's. A tap previews the card against the one it replaces (right
// panel 2000) and the deck's totals with it (left panel 1000); OK (105) applies the pick
// (set_party_change) and goes back to the editor, cancel (106) goes back with nothing changed;
// the sort button (group 47000) opens the sort popup.
//
// A card from outside the deck may come in only while the deck's cost stays at or below the
// player level's cost limit; a swap within the deck is allowed at any cost. The card in the slot
// cannot be picked, nor the deck's leader for an empty slot other than the leader's. GL thread
// only.

#include <array>
#include <cstdint>
#include <string>

#include "game/zq/data/AvatarRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamData;

class ZQTeamUnitOrganizationCardSelectMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kOk = 105;
    static constexpr int kCancel = 106;
    static constexpr std::int64_t kNothingPicked = -1;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamUnitOrganizationCardSelectMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* row, int rowIndex, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    void updateCellData(DefaultDialog* cell, int index);
    void updateRightDataView(int index);
    void ShowCardInfo(int index);
    void set_party_change();

    std::int64_t picked() const { return m_llPicked; }
    bool okAllowed() const { return m_bOkAllowed; }

 private:
    explicit ZQTeamUnitOrganizationCardSelectMiddleDialog(MiddleDialogArgs&& args);

    bool pvp() const;
    ZQTeamData* set() const;
    int cardCount() const;
    // The list's card of a cell index (the blank shifts the cards by one); null for the blank or
    // a cell past the cards.
    const _ST_AVATAR* cardAt(int index) const;
    int blankCells() const { return m_bBlankOffered ? 1 : 0; }
    void markPicked(int index);
    void backToEditor();
    void showError(const std::string& key);

    bool m_bBlankOffered = false;
    int m_nSlot = 1;
    int m_nDeck = 1;
    std::int64_t m_llPicked = kNothingPicked;
    std::uint8_t m_ucPickedPlace = 0;
    int m_nPickedIndex = -1;
    bool m_bOkAllowed = true;
    int m_nCostLimit = 0;
    int m_nHpTotal = 0;
    int m_nCostTotal = 0;
    std::array<int, 4> m_elementAttack{};
    _ST_AVATAR m_current;
};
