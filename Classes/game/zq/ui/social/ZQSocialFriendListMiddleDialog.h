#pragma once
// The friend list ("ZQSocial_FriendListMiddleDialog.xml", SOCIAL_FRIENDLIST): the player's
// friends a page of 50 at a time (list 1: a previous-page row from the second page on, up to 50
// friends, a next-page row when the server had more) under a row of tabs, one a kind of list
// (list 2). A friend's row opens the friend's profile, sends the daily free gift (type 4) and asks
// the friend to come back and play, by push notification ("request_connect") or by a Kakao
// message; a long touch on the leader card shows it.
//
// Asking a friend twice within the server's message cool time is refused on the device with the
// seconds left; the time is recorded when the player confirms, before the request or the Kakao
// message goes out (the rules shared with the profile are SocialMessage.h's). The list kind and the page are kept in the social data while the profile is
// shown, so that coming back shows the same page. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "game/zq/data/SocialRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQSocialFriendListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids.
    enum PopupAction : int {
        kClose = 105,
        kBack = 106,
        kKakaoGift = 107,
        kGift = 108,
        kSignOut = 109,
        kPushRequest = 110,
        kKakaoRequest = 111,
    };
    static constexpr int kGiftType = 4;
    static constexpr const char* kLayout = "ZQSocial_FriendListMiddleDialog.xml";
    static constexpr const char* kProfileLayout = "ZQCommon_FriendInfo.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialFriendListMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void req_FirstloadFriendIist(int kind);
    void res_loadfriendlist(CCHttpData* reply);
    void res_gift_send(CCHttpData* reply);
    void res_help_push_send(CCHttpData* reply);
    void res_kakaoMessage(bool ok, int code, const char* text);
    void res_kakaoPleaseLogin(bool ok, int code, const char* text);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(int index);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_FRIEND>& friends() const { return m_vecFriend; }
    const screenkit::ListPaging& paging() const { return m_paging; }
    int listType() const { return m_nListType; }

 private:
    // One friend's row as its buttons read it.
    struct RowSummary {
        int playerUniqueNumber = 0;
        std::string snsUID;
        int loginType = 0;
        std::string nickName;
        int friendType = 0;
        bool infoOpen = false;
    };
    // Whom the pending action is for.
    struct Target {
        int playerUniqueNumber = 0;
        std::string snsUID;
        bool kakaoGift = false;
        int row = 0;
    };

    explicit ZQSocialFriendListMiddleDialog(MiddleDialogArgs&& args);

    void askPage();
    // The gift rule may mark the friend's profile closed (for this page).
    void drawFriendRow(DefaultDialog* cell, int row, _ST_FRIEND& buddy);
    void drawGiftItem(engine::Node* panel, int row, _ST_FRIEND& buddy, RowSummary& summary);
    void pressGift(int row);
    void pressComeBack(int row);
    void openProfile(int row);
    const RowSummary* summaryOf(int row) const;
    void sendGift();
    engine::MenuCallback popups() { return engine::MenuCallback(this, &ZQSocialFriendListMiddleDialog::menuPopupCallback); }
    void showKakaoFailure(int code, const char* text, bool pleaseLogin);
    void showPopup(const std::string& layout, const std::string& text, int closeRetag = 0, bool errorSound = false);
    bool isSnsFriend(const std::string& snsUID) const;

    std::vector<_ST_FRIEND> m_vecFriend;
    std::map<int, RowSummary> m_mapRowSummary;
    std::map<std::string, _ST_SNSFRIENDONGAME> m_mapSnsFriend;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    int m_nListType = 0;
    Target m_target;
};
