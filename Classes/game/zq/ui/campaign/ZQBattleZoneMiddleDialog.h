#pragma once
// The zone map list ("ZQBattle_ZoneMiddleDialog.xml", BATTLE_ZONE): one row a map of the current
// zone (list 40000), or in the fields 101 (the ranking zone 1001) and 201 one row an open special
// map. A row shows the map's name, its stamina cost and stage count, its state bar, a running
// event and the share of its enemy cards collected; the tutorial zone 0 shows its maps last first
// with their tutorial bars and marks.
//
// A row press checks the stamina first (halved by a running half-cost event): short of it, the
// refusal popup, or the offer of the stamina recovery when a full stamina would do. Then the
// ranking zone opens its screen, another zone the screen its row names ("target"), and the
// tutorial zone enters the battle itself: the map's fixed party, the short "dungeon_enter", every
// enemy's picture fetched behind the waiting popup, the starting state saved, scene 4. A cleared
// tutorial map asks before it is played again.
//
// A player who has cleared no map hears the zone's tutorial (its first line, then the pointer
// over the first row); a screen fed a parameter continues it; guides 10005, 10015, 10016 and
// 20001 go on to their next step here. GL thread.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/data/MapRecords.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQBattleZoneMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Ids the popup buttons report: close, the stamina recovery, the tutorial battle, sign in again.
    enum PopupAction : int { kClose = 105, kRecoverStamina = 106, kPlayTutorial = 107, kSignInAgain = 108 };
    // Ids of the tutorial speech popup: the next line, the second tutorial map, the home screen.
    enum TutorialAction : int { kNextLine = 105, kSecondTutorialMap = 106, kHome = 107 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleZoneMiddleDialog"; }

    // A parameter (any text) continues the zone tutorial.
    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuTutorialPopupCallback(engine::Ref* sender);

    void showTutorialPopup();
    void showContinueTutorialPopup();

    // Draws map into row's cell.
    void updateCellData(const _ST_BATTLEMAP_INFO& map, DefaultDialog* cell, int row);

    bool getIsClearMapByID(int id) const;
    bool getIsOpenSpecialZoneByID(int id) const;
    // Fills the special map ids of the current zone; their number.
    int getCurOpenSpecialMapSize();

    void battleStart();
    void res_dungeon_enter(CCHttpData* reply);

    int tutorialStep() const { return m_nTutorialStep; }
    int rowCount() const { return m_nRows; }
    const std::vector<int>& specialMapIds() const { return m_vecSpecialMapIds; }
    // The map row shows; null for none.
    const _ST_BATTLEMAP_INFO* mapOfRow(int row) const;

 private:
    explicit ZQBattleZoneMiddleDialog(MiddleDialogArgs&& args);

    void pressRow(int row);
    void nextTutorialLine();
    void placePointer();
    void showPopup(const char* layout, const std::string& text, int button, int id);
    void showEnterError(const screenkit::ReplyResult& result, const std::string& text);
    void applyEntry(const Json::Value& reply);
    void startBattle();

    std::vector<int> m_vecSpecialMapIds;
    std::vector<std::string> m_vecDownload;
    engine::RefPtr<screenkit::CardPictureDownload> m_download;
    int m_nRows = 0;
    int m_nTutorialStep = 1;
};
