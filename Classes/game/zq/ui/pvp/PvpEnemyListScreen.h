#pragma once
// What the two PVP opponent lists (single combat and tournament) share: the opponents' rows of
// list view 1 (a previous-page row from the second page on, up to 50 opponents, a next-page row
// when there are more), the top bar's attack panel, the team confirmation and the fight's first
// and last steps. The members say what differs: the list they ask for and how its answer pages,
// the row's money and stamina labels, the entry request and what its answer leads to.
//
// An opponent's row opens the team confirmation ("ZQPVPBattleStartPopup.xml"): the PVP deck shown
// (a swipe of more than 100 points over its panel shows the next or the previous of the three),
// its four members (a long touch shows a card). Its fight button checks the PVP stamina (too
// little: the offer of the paid recovery) and has the member send its entry with the deck shown,
// one entry at a time. The entry's refusals show their own texts; transport failures leave for
// the layout's "backtarget". A fight's answer is read into the game data (PvpEnterReply), the
// pictures of both teams are fetched, the opponent's first, and the replay (scene 5) starts.
// GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Ref.h"
#include "game/zq/data/PvpRecords.h"
#include "game/zq/ui/kit/CardPictureDownload.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/pvp/PvpTeamConfirm.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;
class ZQUserGameData;

class PvpEnemyListScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids: close, leave for the back target, fight, the PVP recovery, the activated deck.
    enum PopupAction : int { kClose = 105, kBack = 106, kFight = 107, kRecover = 108, kActivatedDeck = 112 };
    static constexpr int kDefaultStaminaCost = 5;

    // The deck a swipe of dx points shows after deck (PvpTeamConfirm's rule).
    static int deckAfterSwipe(int deck, int dx) { return PvpTeamConfirm::deckAfterSwipe(deck, dx); }
    // Whether the PVP stamina now pays for a fight of cost.
    static bool enoughStamina(int now, int cost) { return PvpTeamConfirm::enoughStamina(now, cost); }

    void updateRemoteDlg() override;
    // Page rows and opponent rows of list view 1.
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    // Asks for the opponents of the current page.
    virtual void updateEnemyList() = 0;

    // The team confirmation (PvpTeamConfirm) for the selected opponent.
    void showBattleTeamConfirm();

    // ---- What the screen holds (tests and the trace).
    int selectedEnemy() const { return m_nSelectedEnemy; }
    int shownDeck() const { return m_confirm ? m_confirm->shownDeck() : 0; }
    int staminaCost() const { return m_nStaminaCost; }
    const screenkit::ListPaging& paging() const { return m_paging; }
    const screenkit::PageRows& pageRows() const { return m_rows; }
    const std::vector<_ST_PVP_ENEMY>& enemies() const { return m_vecEnemy; }
    const std::vector<std::string>& downloadList() const { return m_vecDownload; }

 protected:
    PvpEnemyListScreen(MiddleDialogArgs&& args, screenkit::ListPaging paging);

    // The running game's data.
    static ZQUserGameData& game();

    // ---- What the members do their own way.
    // The row's money and stamina labels of panel (the nickname, attacks and pictures are common).
    virtual void showRowFigures(engine::Node* panel, const _ST_PVP_ENEMY& enemy) = 0;
    // Label 301 of the confirmation for the selected opponent; nothing by default.
    virtual void showExpectedMoney(PopupDialog* popup, const _ST_PVP_ENEMY& enemy);
    // Sends the entry against the selected opponent (1 or more) with the shown deck; false when
    // nothing was sent.
    virtual bool sendEntry() = 0;
    // Whether a refusal's button leaves for the back target instead of only closing its popup.
    virtual bool refusalLeaves(std::int64_t code) const;

    // ---- Shared steps.
    // The stamina a fight costs: the list's "NeedPvpStamina", 5 when absent.
    void readStaminaCost(const Json::Value& reply);
    // The list's opponents, in order (null elements skipped), read as the list of kind; the row
    // map is emptied.
    void readEnemyList(const Json::Value& reply, PvpEnemyList kind);
    // Rows shown from opponent `first` on, as rows says; list view 1 is rebuilt and the list traced.
    void showRows(const screenkit::PageRows& rows, std::size_t first);
    // A rematch: the last fight's opponent alone.
    void showLastEnemy();
    void rebuildList(int which, int rows);
    void drawEnemyRow(DefaultDialog* cell, int row);
    void showPopup(const std::string& layout, const std::string& text, int button, int id, bool errorSound);
    // The entry's answer judged (the standard failures and the refusals' texts answered); ok
    // leaves the reading to the member.
    screenkit::ReplyResult judgeEntry(const char* command, CCHttpData* reply);
    // The fight's common start: the shown deck becomes the activated one, the top bar's stamina
    // counts down by the cost, the answer's stamina and rewards are stored for battle type and
    // the selected opponent becomes the result's opponent.
    void storeFightStart(const Json::Value& reply, E_PVP_BATTLE_TYPE type);
    // Both teams and the rounds into the PVP data; the pictures to fetch are kept.
    void readFightTeams(const Json::Value& reply);
    // The pictures are fetched, then the replay starts (at once when there is none).
    void downloadAndReplay();
    // The opponent-list entry of the selected opponent; an empty record when none matches.
    _ST_PVP_ENEMY selectedEnemyRecord() const;

    int m_nSelectedEnemy = 0;
    std::vector<_ST_PVP_ENEMY> m_vecEnemy;
    std::map<int, int> m_mapRowEnemy;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    // The opponent the first opponent row shows.
    std::size_t m_nFirstShown = 0;
    int m_nStaminaCost = kDefaultStaminaCost;
    bool m_bEntering = false;
    std::vector<std::string> m_vecDownload;

 private:
    void showEnterError(const screenkit::ReplyResult& result, const std::string& text);
    void startReplay();

    engine::RefPtr<screenkit::CardPictureDownload> m_download;
    engine::RefPtr<PvpTeamConfirm> m_confirm;
};
