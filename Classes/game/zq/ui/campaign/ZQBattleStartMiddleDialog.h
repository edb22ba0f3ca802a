#pragma once
// The last screen before a campaign battle ("ZQBattle_StartMiddleDialog.xml", BATTLE_START): the
// party that will fight, one of the player's three decks (list 40000, one row a deck) with the
// chosen reinforcement in the fifth box, the auto-play switch (panel 4000), and "start" (105).
//
// Start sends "dungeon_enter" once until its reply (a second press meanwhile does nothing). The
// reply's battle set-up goes into the game data (members, stages, enemies and boss marks, the
// map's rewards, buffs, wait time and the new stamina); the missing card pictures are fetched
// (screenkit::CardPictureDownload), and then an unseen before-battle story of the map opens, or
// the starting state is saved for resume and the battle (scene 4) starts. Failures answer with
// the standard popup, whose button leads where the code says (zone list, field list, sign-in).
//
// Leaving the screen puts the reinforcement slot and the decks back as they were. GL thread.

#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/AvatarRecord.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQBattleStartMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids: close, the zone list, sign in again, the field list.
    enum PopupAction : int { kClose = 105, kZoneList = 106, kSignInAgain = 107, kFieldList = 108 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQBattleStartMiddleDialog() override;

    std::string className() const override { return "ZQBattleStartMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    // Draws deck row + 1 into cell and makes it the shown deck.
    void UpdateUI_faceDialog(DefaultDialog* cell, int row);
    // Team members 0 to 3 from the shown deck; the reinforcement stays; then the auto-play state.
    void setCurTeamMember();
    void updateMultiDeckInfo();
    bool targerSpriteCallback(int event, int member, float x, float y);
    // The card information popup of team member member (0 to 4); nothing for an empty slot.
    void ShowCardInfo(int member);

    void battleStart();
    void res_dungeon_enter(CCHttpData* reply);

    int deckIndex() const { return m_sDeckIndex; }
    bool startPressed() const { return m_bStartPressed; }
    const std::vector<std::string>& downloadList() const { return m_vecDownload; }

 private:
    ZQBattleStartMiddleDialog(MiddleDialogArgs&& args);

    // The popup of a failed entry (or of a refused press): text, and the id its button reports.
    void showPopup(const std::string& text, int buttonId);
    void showEnterError(const screenkit::ReplyResult& result, const std::string& text);
    void applyEntry(const Json::Value& reply);
    // After the pictures: the map's unseen story, or the saved start of the battle.
    void startBattleOrStory();
    void toggleAutoPlay();
    bool mapCleared() const;

    std::vector<std::string> m_vecDownload;
    engine::RefPtr<screenkit::CardPictureDownload> m_download;
    bool m_bStartPressed = false;
    bool m_bDrawMark = false;
    short m_sDeckIndex = 0;
    _ST_AVATAR m_savedReinforcement;
    int m_nSavedFriendFlag = -1;
};
