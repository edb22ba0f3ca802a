#pragma once
// The reinforcement choice ("ZQBattle_SelectReinforcementMiddleDialog.xml",
// BATTLE_SELECTREINFORCEMENT): the player's friends, recommended players and system friends whose
// leader card may join the coming battle (list 40000, 50 friends a page, with previous- and
// next-page rows), each with its card's level, the player's name and PVP level and the friend
// points it earns.
//
// The list comes from "getfriendlist" (ReinforcementList reads it) and is kept in the party data,
// so coming back shows it without asking again. Touching an entry whose card is free makes it
// team member 4 and the party friend and opens the layout the cell's "target" names (the
// reinforcement information); an entry whose card is in use offers to ask that friend to come
// online: a push request ("request_connect") or, for a platform friend in the publisher's
// edition, a platform message, at most once within the server's message cool time. GL thread.

#include <map>
#include <string>
#include <vector>

#include "game/zq/data/SocialRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQBattleSelectReinforcementMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // What iteratorFriendandDoAction does with a row's entry.
    enum E_LIST_ACTIONTYPE : int { kChoose = 1, kDraw = 2 };
    // Popup button ids: close, ask the friend, send the push request, sign in again.
    enum PopupAction : int { kClose = 105, kAsk = 106, kPushRequest = 107, kSignInAgain = 108 };

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);

    std::string className() const override { return "ZQBattleSelectReinforcementMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void iteratorFriendandDoAction(int row, E_LIST_ACTIONTYPE action, DefaultDialog* cell);
    void updateCellData(DefaultDialog* box, const _ST_FRIEND& entry, int index, bool available);
    bool targerSpriteCallback(int event, int index, float x, float y);
    void ShowCardInfo(int index);

    void res_loadfriendlist(CCHttpData* reply);
    void res_help_push_send(CCHttpData* reply);
    void res_kakaoMessage(bool ok, int code, const char* text);

    // The page the list shows (the page asked for becomes it only once its reply is read).
    int page() const { return m_nShownPage; }
    const std::vector<_ST_FRIEND>& shownList() const { return m_vecShown; }

 private:
    explicit ZQBattleSelectReinforcementMiddleDialog(MiddleDialogArgs&& args);

    void askPage(bool first);
    void showList();
    void choose(const _ST_FRIEND& entry, const std::string& target);
    void offerHelp(const _ST_FRIEND& entry);
    void ask();
    void sendPushRequest();
    void showPopup(const std::string& layout, const std::string& text, int buttonId);
    bool playsOnPlatform(const std::string& platformId) const;
    int leaderLevel() const;

    // The paging of the requests: the page asked for last.
    static screenkit::ListPaging pagingAt(int page);
    screenkit::ListPaging m_paging = screenkit::ListPaging::ofFifty();
    int m_nShownPage = 0;
    bool m_bMore = false;
    std::vector<_ST_FRIEND> m_vecShown;
    int m_nFriendPoints = 0;
    std::int32_t m_nChosenNumber = 0;
    std::string m_strChosenPlatformId;
    std::string m_strChosenName;
    // The platform friends who play, by platform user id.
    std::map<std::string, _ST_SNSFRIENDONGAME> m_platformFriends;
};
