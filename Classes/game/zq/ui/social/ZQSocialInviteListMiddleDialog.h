#pragma once
// The friend requests ("ZQSocial_InviteListMiddleDialog.xml", SOCIAL_INVITELIST): the requests
// other players sent, fifty a page ("invite_get"; a previous-page row from the second page on, a
// next-page row when the server had more). A request's row accepts it (106,
// "set_friend_request"), refuses it (107, "set_message_invite_remove") or opens the sender's
// profile (105, with ":1" when accepted during this visit); a long touch on the sender's leader
// card shows it.
//
// An accept is checked on the device first: a full friend list, or a server that refused with
// "cannot add" (14010) during this visit, never reaches the server. The page survives a visit to
// a profile (kept in the social data). GL thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/SocialRecords.h"
#include "game/zq/ui/kit/ListPaging.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQSocialInviteListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids.
    enum PopupAction : int { kClose = 105, kBack = 106, kReload = 107 };
    static constexpr const char* kLayout = "ZQSocial_InviteListMiddleDialog.xml";
    static constexpr const char* kProfileLayout = "ZQCommon_FriendInfo.xml";
    // The accept's answers: the player's list is full, adding friends is blocked.
    static constexpr int kFullList = 14009;
    static constexpr int kCannotAdd = 14010;

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialInviteListMiddleDialog"; }

    // The profile parameter of a request's sender; accepted tells whether it was accepted here.
    static std::string profileParameter(int sender, const std::string& snsUID, int loginType, bool accepted);

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_load_invitedata(CCHttpData* reply);
    void res_set_friend_request(CCHttpData* reply);
    void res_set_message_invite_remove(CCHttpData* reply);
    bool checkIsFriend();
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(int index);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_MESSAGE>& requests() const { return m_vecMessage; }
    const std::set<int>& acceptedRows() const { return m_setAccepted; }
    const screenkit::ListPaging& paging() const { return m_paging; }
    bool blocked() const { return m_bBlocked; }

 private:
    // The sender of a drawn row, as its buttons read it.
    struct RowNote {
        int player = 0;
        std::string snsUID;
        int loginType = 0;
    };

    explicit ZQSocialInviteListMiddleDialog(MiddleDialogArgs&& args);

    void askPage();
    void iteratorMessageandDoAction(int row, DefaultDialog* cell);
    void updateCellData(engine::Node* box, const _ST_MESSAGE& request, int index);
    const RowNote* noteOf(int row) const;
    void showPopup(const std::string& text, int closeRetag = 0, bool errorSound = false);
    engine::MenuCallback popups() {
        return engine::MenuCallback(this, &ZQSocialInviteListMiddleDialog::menuPopupCallback);
    }

    std::vector<_ST_MESSAGE> m_vecMessage;
    std::map<int, RowNote> m_mapRowNote;
    std::set<int> m_setAccepted;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    bool m_bBlocked = false;
    int m_nAnsweredRow = 0;
};
