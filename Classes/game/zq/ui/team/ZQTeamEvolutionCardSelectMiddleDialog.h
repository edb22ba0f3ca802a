#pragma once
// The evolution picker ("ZQTeam_EvolutionCardSelectMiddleDialog.xml"): list view 40000 of the
// player's cards, four a row, opened to choose the card to evolve (base mode: the cards with an
// evolution record, every one selectable, mark 211 on a card at its maximum level, the preview
// with its evolution path) or the card of one material slot (material mode: the owned cards of the
// kind that slot needs; a card in a deck or the base is refused). The selection lives in the PVE
// party's enchant slots; base mode clears it whenever the picker is built. GL thread only.

#include <cstdint>
#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

struct _ST_AVATAR;

class ZQTeamEvolutionCardSelectMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_EvolutionCardSelectMiddleDialog.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamEvolutionCardSelectMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    // The preview of the card whose unique number text gives in decimal; nothing for no text, 0
    // or a negative number.
    void updateInfoUI(const std::string& text);
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void updateCellData(DefaultDialog* cell, int index);
    // A tap on the card at index of the visible list.
    void updateRightDataView(int index);
    // A long touch on the card at index.
    void ShowCardInfo(int index);
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    bool materialMode() const { return m_bMaterial; }
    long long tappedCard() const { return m_llTapped; }

 private:
    explicit ZQTeamEvolutionCardSelectMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }
    // The preview panel of base mode: 2000 for publishers 0 and 1, 4000 otherwise.
    static int basePanel();
    // A card in material mode: selectable when it is in no deck and is not the base.
    bool selectable(const _ST_AVATAR& card) const;
    void redrawCard(int index);
    void showError(const char* key);
    void openScreen(const char* layout);

    bool m_bMaterial = false;
    long long m_llBase = 0;
    long long m_llTapped = 0;
};
