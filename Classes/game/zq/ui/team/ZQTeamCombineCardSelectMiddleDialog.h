#pragma once
// The combine picker ("ZQTeam_CombineCardSelectMiddleDialog.xml"): list view 40000 of the
// player's cards, four a row, opened to choose the base card (base mode) or up to four materials
// for it (material mode). The selection lives in the PVE party's combine slots so that it
// survives the trips between the picker and the combine screen; a fresh way in (the back flag
// set) starts it afresh. Marks: 210 in a deck, 211 raises the base's over-level, 212 can raise its
// skill, 213 maxed (no base), 294 chosen. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamCombineCardSelectMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_CombineCardSelectMiddleDialog.xml";
    static constexpr int kCombineGuide = 10006;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamCombineCardSelectMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    // The preview of the card whose unique number text gives ("%lld"), else of the base.
    void updateInfoUI(const std::string& text);
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void updateCellData(DefaultDialog* cell, int index);
    // A tap on the card at index of the visible list.
    void updateRightDataView(int index);
    // A long touch on the card at index.
    void ShowCardInfo(int index);
    void menuCallback(engine::Ref* sender) override;
    void menuSortPopupCallback(engine::Ref* sender);
    void menuPopupCallback(engine::Ref* sender);

    bool materialMode() const { return m_bMaterial; }
    const std::vector<long long>& materials() const { return m_vecMaterials; }
    long long tappedBase() const { return m_llTappedBase; }

 private:
    explicit ZQTeamCombineCardSelectMiddleDialog(MiddleDialogArgs&& args);

    // Popups stand on the main menu's dialog, not on the screen: the result hides the screen, and
    // the frame's popups are placed on the whole window.
    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }
    // The visible list's card at index; null past its end.
    const _ST_AVATAR* cardAt(int index) const;
    // Redraws the shown cell of the card at index (when its row is drawn).
    void redrawCard(int index);
    void showError(const char* key);
    bool isMaterial(long long unique) const;

    bool m_bMaterial = false;
    _ST_AVATAR m_stBase;
    std::vector<long long> m_vecMaterials;
    long long m_llTappedBase = 0;
};
