#pragma once
// The party editor: the three decks of the shown team set (PVE or PVP) as a swiped list (list
// view 40000, one deck a row, four slots a row in its elements 1000 to 4000), the shown deck's
// totals, the leader's bond skill and the team rank. Tabs 105 (PVE) and 106 (PVP) switch sets,
// saving first; reset 108 rebuilds both sets from the owned cards. A tap on a slot's face opens
// the card picker for that slot; a long touch the card popup.
//
// Edits stay in the game data's team sets until the editor is left (a tab, a bar button, back):
// req_party_change then sends the shown set ("party_change" or "pvp_party_change", the shown
// deck becoming the active one) unless the active deck is shown unchanged, and opens the layout
// the main menu left as the next middle layout. A save the server refuses with code 5000 reloads
// the cards ("syncgamedata") and builds the editor afresh. GL thread only.

#include <array>
#include <string>

#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;
class ZQTeamData;

class ZQTeamUnitOrganizationMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kPveTab = 105;
    static constexpr int kPvpTab = 106;
    static constexpr int kReset = 108;
    static constexpr const char* kLayout = "ZQTeam_UnitOrganizationMiddleDialog.xml";
    static constexpr const char* kPickerLayout = "ZQTeam_UnitOrganizationCardSelectMiddleDialog.xml";
    static constexpr const char* kGuildWarBack = "ZQGuild_MenuBattleAttackMiddleDialog.xml";

    // The sums over one deck's cards.
    struct Totals {
        int hp = 0;
        int attack = 0;
        int recovery = 0;
        int agility = 0;
        int cost = 0;
        std::array<int, 4> elementAttack{};  // elements 1..4
    };
    // The totals of deck (1..3) of set; the table's stats at each card's level and over-level.
    static Totals totalsOf(const ZQTeamData& set, int deck);
    // The picker's parameter: "%d:%d:%d:%d:%d:%d" of HP, cost and the four element attacks.
    static std::string pickerParameter(const Totals& totals);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamUnitOrganizationMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);

    // Saves the shown set when it needs it, then opens the stored next layout (or shows the other
    // set when none is stored).
    void req_party_change();
    void res_party_change(CCHttpData* reply);
    void changeTeamDeck(bool pve);
    void updateInfoUI();
    void UpdateUI_InfoDialog();
    void UpdateUI_faceDialog(DefaultDialog* row, int deckIndex);
    bool targerSpriteCallback(int event, int slot, float x, float y);
    void ShowCardInfo(int slot);

    int shownDeck() const { return m_nShownDeck; }
    bool listMoving() const { return m_bListMoving; }

 private:
    explicit ZQTeamUnitOrganizationMiddleDialog(MiddleDialogArgs&& args);

    bool pvp() const;
    ZQTeamData* shownSet() const;
    // The composition deck of the set in use, else its active deck (stored as its composition deck).
    int pickShownDeck();
    int costLimit() const;
    // After a save that needed no request or succeeded: the stored layout, else the other set.
    void afterSave(bool pvpShown);

    int m_nShownDeck = 1;
    int m_nBondSkill = 0;
    bool m_bListMoving = false;
    Totals m_totals;
};
