#pragma once
// The invitation screen of the social sign-in (publishers 0 and 1): the player's invited-friend
// count (text 300 of container 2000), and the social friends who can be invited, a page of
// snsinvite::MAXVIEWCOUNTONPAGE at a time (list view 1; previous 52106 and next 52107 show once
// the list is longer than a page). The server's invite list greys the friends invited before. A
// friend's invite button asks "SNSMessageCheckInvite"; its yes sends the platform's invitation
// (publisher 1), whose answer greys that friend's button whatever it says and opens a popup: on
// success its OK asks the server for the reward (107), on an invalid-request answer it signs out
// (108). Under publisher 0 the yes only closes the question: that edition has no invitation
// message, and a waiting popup nothing closes would trap the player. GL thread only.

#include <string>
#include <vector>

#include "game/zq/data/SocialRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQMainSNSInviteMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    static constexpr int kBack = 52105;
    static constexpr int kPrevious = 52106;
    static constexpr int kNext = 52107;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQMainSNSInviteMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int number) override;
    void menuPopupCallback(engine::Ref* sender);
    void menuNetworkPopupCallback(engine::Ref* sender);

    void res_publisher_invite_list(CCHttpData* reply);
    void res_publisher_invite_accrue(CCHttpData* reply);
    void res_kakaoInvite(bool ok, int code, const char* message);

    const std::vector<_ST_SNSFRIENDONGAME>& invitable() const { return m_vecFriends; }
    const std::vector<_ST_SNSFRIENDONGAME>& page() const { return m_vecPage; }
    int pageNumber() const { return m_nPage; }
    const std::string& selected() const { return m_strSelected; }

 private:
    explicit ZQMainSNSInviteMiddleDialog(MiddleDialogArgs&& args);
    // cause names what drew the page in the trace ("list", "page" or "answer").
    void updatePageView(const char* cause);
    void showInvitedCount(int count);
    void askReward();
    // The answer and reward popups: text, and both buttons carrying id.
    void showAnswerPopup(const std::string& text, int id);
    void signOut();

    std::vector<_ST_SNSFRIENDONGAME> m_vecFriends;
    std::vector<_ST_SNSFRIENDONGAME> m_vecPage;
    std::string m_strSelected;
    int m_nPage = 0;
    int m_nInviteCount = 0;
};
