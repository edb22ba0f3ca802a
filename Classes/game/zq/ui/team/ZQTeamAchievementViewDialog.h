#pragma once
// The view a claimed paired-card or chronicle achievement opens (the same screen for both, told
// apart by the class name it is built for: ZQTeamAchievementPairedCardViewDialog,
// ZQTeamAchievementChronicleViewDialog). The bars go while it is shown. It shows the family's
// selected achievement:
//
//   - paired cards: background 200 fades in after a second; the first two required cards'
//     pictures (201, 202, downloaded faces) fly in from either side and fade to full; 203, 204, the
//     title 300 and the narration 301 fade in after one and a half seconds. The card list (list
//     view 40000) draws material and strategy cards as item cards at 0.33 and character cards as
//     grey cards at 0.25.
//   - chronicles: the birth date in 300 and the narration in 301, without animation; character
//     cards at 0.507 without tint, item cards at 0.33; a long touch on a card opens its popup.
//
// Close (105) brings the bars back and returns to the family's item screen. Without a selected
// achievement (or one the family does not know) the screen shows nothing but close. GL thread
// only.

#include <string>

#include "game/zq/data/AchievementRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class ZQTeamAchievementViewDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kClose = 105;
    static constexpr int kBackground = 200;
    static constexpr int kFirstCard = 201;
    static constexpr int kSecondCard = 202;
    static constexpr int kTitle = 300;
    static constexpr int kNarration = 301;

    struct Family {
        int index;
        const char* viewClass;
        const char* itemLayout;
        bool animated;           // the paired-card view's entrance; the chronicle has none
        float characterScale;    // character cards in the list
        bool greyCharacters;
        bool cardPopups;         // a long touch on a listed card opens its popup
    };

    // Built for one of the two view classes; null for any other entry.
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return m_family.viewClass; }
    ~ZQTeamAchievementViewDialog() override;

    const _ST_ACHIEVEMENT* achievement() const { return m_pAchievement; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;

 private:
    ZQTeamAchievementViewDialog(const Family& family, MiddleDialogArgs&& args);
    void playEntrance();
    void leave();

    Family m_family;
    const _ST_ACHIEVEMENT* m_pAchievement = nullptr;  // inside the family data (not owned)
    bool m_fullScreen = false;
};
