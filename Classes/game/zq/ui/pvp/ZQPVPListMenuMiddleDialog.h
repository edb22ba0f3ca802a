#pragma once
// The three PVP list menus behind the hub, one family told apart by a Menu: the single-combat
// menu (PVP_SINGLECOMBAT_LISTMENU), the tournament menu (PVP_TOURNAMENT_LISTMENU) and the PVP
// information menu (PVP_INFO_LISTMENU). Each row of list view 40000 shows its picture 201 (the
// menu's format with the locale and the row number from 1) and opens entry r of the row
// template's "targetArray"; none sends a request.
//
// The single-combat and tournament menus gate their rows by the player's PVP battle level (read
// from the PVP exp when the menu is built) against the unlimited-PVP level: row 0 is open below
// it, every other row at or above it. A closed row is tinted grey and its press does nothing;
// label 300 of row 0 shows "strPVPMenuText1", of the others "strPVPMenuText2", each with the
// unlimited level. The information menu has no gate and pictures for rows 0 to 3 only.
// GL thread only.

#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQPVPListMenuMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPicture = 201;
    static constexpr int kLevelText = 300;

    // What tells the members apart.
    struct Menu {
        const char* className;
        const char* notice;   // string key of the notice line
        const char* picture;  // row picture format: locale, row number from 1
        bool gated;           // rows gated by the PVP battle level
        int pictureRows;      // rows that get a picture; 0: every row
        int guide;            // guide continued when it runs; 0: none
    };
    static const Menu kSingleCombat;
    static const Menu kTournament;
    static const Menu kInfo;

    static DefaultDialog* createSingleCombat(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    static DefaultDialog* createTournament(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    static DefaultDialog* createInfo(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return m_menu.className; }

    // Whether a gated menu's row opens for a player of PVP battle level `level` when the
    // unlimited PVP starts at `unlimited`.
    static bool rowOpen(int row, int level, int unlimited);
    bool isRowOpen(int row) const { return !m_menu.gated || rowOpen(row, m_nBattleLevel, m_nUnlimitLevel); }
    int battleLevel() const { return m_nBattleLevel; }
    int unlimitLevel() const { return m_nUnlimitLevel; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

 private:
    ZQPVPListMenuMiddleDialog(const Menu& menu, MiddleDialogArgs&& args);
    static DefaultDialog* create(const Menu& menu, MiddleDialogArgs&& args);

    const Menu& m_menu;
    int m_nBattleLevel = 0;
    int m_nUnlimitLevel = 0;
};
