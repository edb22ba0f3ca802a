#pragma once
// The single-combat opponents ("ZQPVP_SingleCombat_EnemyListMiddleDialog.xml",
// PVP_SINGLECOMBAT_ENEMYLIST): the server's opponents a page at a time (list 1: a previous-page
// row from the second page on, up to 50 opponents, a next-page row when the page had more), the
// one-on-one quest's cell (list 2) once its status came, and the fight.
//
// An opponent's row opens the team confirmation ("ZQPVPBattleStartPopup.xml"): the PVP deck shown
// (a swipe of more than 100 points over its panel shows the next or the previous of the three),
// its four members (a long touch shows a card), the money to win or lose. Its fight button checks
// the PVP stamina (too little: the offer of the paid recovery) and sends "pvp_entersinglecombat"
// with the deck shown. The reply is the whole fight (PvpEnterReply reads it into the game data);
// the pictures of both teams are fetched, the opponent's first, and the replay (scene 5) starts.
//
// Opened with a parameter (a rematch from the result screen) the list is the last opponent
// alone and no list is asked for. GL thread only.

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "game/zq/data/PvpRecords.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;

class ZQPVPSingleCombatEnemyListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids: close, leave for the back target, fight, the PVP recovery, the activated deck.
    enum PopupAction : int { kClose = 105, kBack = 106, kFight = 107, kRecover = 108, kActivatedDeck = 112 };
    static constexpr int kDefaultStaminaCost = 5;
    static constexpr int kDecks = 3;
    // A release this many points or less from its start is a tap, not a swipe.
    static constexpr int kSwipeDistance = 100;

    // The deck a release dx points from its touch's start shows after deck (1 to 3): a swipe
    // right (more than kSwipeDistance) the previous deck, left the next; a tap, or a swipe past
    // the first or the last deck, keeps it.
    static int deckAfterSwipe(int deck, int dx);
    // Whether the PVP stamina now pays for a fight of cost.
    static bool enoughStamina(int now, int cost) { return now >= cost; }

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    ~ZQPVPSingleCombatEnemyListMiddleDialog() override;

    std::string className() const override { return "ZQPVPSingleCombatEnemyListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void updateRemoteDlg() override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void updateEnemyList();
    void res_pvp_singlecombatenemylist(CCHttpData* reply);
    void res_pvp_entersinglecombat(CCHttpData* reply);

    void showBattleTeamConfirm();
    void updateMultiDeckInfo();
    // PVP team members 0 to 3 from the shown deck.
    void setCurTeamMamber();
    bool targerTeamBGCallback(int event, int id, float x, float y);
    bool targerSpriteCallback(int event, int member, float x, float y);
    void ShowCardInfo(int member);

    // ---- What the screen holds (tests and the trace).
    int selectedEnemy() const { return m_nSelectedEnemy; }
    int shownDeck() const { return m_sShownDeck; }
    int staminaCost() const { return m_nStaminaCost; }
    const screenkit::ListPaging& paging() const { return m_paging; }
    const screenkit::PageRows& pageRows() const { return m_rows; }
    const std::vector<_ST_PVP_ENEMY>& enemies() const { return m_vecEnemy; }
    const std::vector<std::string>& downloadList() const { return m_vecDownload; }

 private:
    explicit ZQPVPSingleCombatEnemyListMiddleDialog(MiddleDialogArgs&& args);

    void drawEnemyRow(DefaultDialog* cell, int row);
    void updateCellData(engine::Node* panel, const _ST_PVP_ENEMY& enemy);
    void drawQuestCell(DefaultDialog* cell);
    void rebuildList(int which, int rows);
    void askQuestStatus();
    void questStatusNotified(engine::Ref* object);
    void showPopup(const std::string& layout, const std::string& text, int button, int id, bool errorSound);
    void showEnterError(const screenkit::ReplyResult& result, const std::string& text);
    void applyFight(const Json::Value& reply);
    void startReplay();
    void changeMiddle(const std::string& layout);

    int m_nSelectedEnemy = 0;
    std::vector<_ST_PVP_ENEMY> m_vecEnemy;
    std::map<int, int> m_mapRowEnemy;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    int m_nStaminaCost = kDefaultStaminaCost;
    short m_sShownDeck = 0;
    int m_nSwipe = 0;
    int m_nPanelWidth = 0;
    bool m_bObserving = false;
    bool m_bEntering = false;
    std::vector<std::string> m_vecDownload;
    engine::RefPtr<screenkit::CardPictureDownload> m_download;
    engine::WeakRef<PopupDialog> m_confirm;
    engine::WeakRef<PopupDialog> m_questWaiting;
};
