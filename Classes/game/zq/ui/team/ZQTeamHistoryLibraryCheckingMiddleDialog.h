#pragma once
// One card of the history library ("ZQTeam_HistoryLibraryCheckingMiddleDialog.xml"), fed
// "mode:card id:country" (mode 1 shows a registered card, anything else registers one): the card's
// picture 200, its bonuses in panel 1000 (+300 HP, 301 attack, 302 recovery, 303 agility) and, to
// register, its price (label 301, red when the money falls short) and the player's copies of it
// that sit in no party in list view 40000, darkened below the card's highest level. Only a copy at
// the highest level can be chosen; the register button 105 asks for a confirmation and sends
// "HistoryLibrary_Add" with it. A registration takes the copy and the price, marks the card
// registered and shows it. A refusal offers to load the cards and the library again
// ("syncgamedata", then "loadhistorylibraryinfo") and returns to the library view; each failed
// step's popup repeats that step. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQTeamHistoryLibraryCheckingMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr const char* kLayout = "ZQTeam_HistoryLibraryCheckingMiddleDialog.xml";
    static constexpr int kRegister = 105;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQTeamHistoryLibraryCheckingMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateInfoUI();
    void drawListItemCallback(DefaultDialog* row, int rowIndex, int number) override;
    // A long touch on copy row, or on the library card for -1.
    void ShowCardInfo(int row);
    bool targerSpriteCallback(int event, int index, float x, float y);
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuLoadCardPopupCallback(engine::Ref* sender);

    void res_HistoryLibrary_Add(CCHttpData* reply);
    void res_loadcarddata(CCHttpData* reply);
    void res_loadhistorylibraryinfo(CCHttpData* reply);

    bool showMode() const { return m_nMode == 1; }
    long long chosenCopy() const { return m_llChosen; }
    const std::vector<_ST_AVATAR>& copies() const { return m_vecCopies; }

 private:
    explicit ZQTeamHistoryLibraryCheckingMiddleDialog(MiddleDialogArgs&& args);

    engine::Node* popupParent() {
        DefaultDialog* root = getMainMenuDialog();
        return root ? static_cast<engine::Node*>(root) : this;
    }
    // The copy's level has reached the card's highest level.
    bool atTop(const _ST_AVATAR& copy) const;
    void findCopies();
    // The price label 301 in red while the money falls short of the price.
    void showPrice();
    // No copy chosen: the picture tinted, the hint 300 shown, the register button off.
    void unchoose();
    void sendRegistration();
    void sendLibraryReload();
    // The drawn cell of copy row (its slot 1000); null when the row is not drawn.
    engine::Node* copySlot(int row) const;
    // The judgement of a reload step's reply; a failure's popup repeats the step (retry).
    screenkit::ReplyResult judgeReload(const char* command, int retry, CCHttpData* reply);

    int m_nMode = 0;
    int m_nCardId = 0;
    int m_nCountry = 0;
    int m_nPrice = 0;
    long long m_llChosen = -1;
    std::vector<_ST_AVATAR> m_vecCopies;
};
