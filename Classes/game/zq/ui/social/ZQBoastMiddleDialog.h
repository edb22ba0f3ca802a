#pragma once
// The boast ("ZQCommon_BoastMiddleDialog.xml", COMMON_BOAST): after a strong card was won (the
// draw results, the battle result), the player's friends of the social network a page of fifty
// at a time ("getfriendlist", friend type 1), each with a boast button that sends the friend a
// Kakao link message naming the card. A friend is boasted to once a visit and no more often than
// the server's message cool time; a friend whose messages are blocked cannot be. The parameter is
// "back layout:card name:card ids"; the way back leads to the back layout. GL thread only.
//
// The link message goes only under the publisher's Kakao edition (1); under any other the
// confirmation's yes only closes it.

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

class ZQBoastMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids.
    enum PopupAction : int { kClose = 105, kSend = 106, kSignOut = 107, kBack = 108, kRetry = 109 };
    static constexpr const char* kInvitePicture = "ZQ/Image/avatar/zq_kakao_invite_200x150.jpg";

    // The parameter's parts. The card name may hold ':' itself: the back layout ends at the first
    // ':' and the ids (which never hold one) begin after the last.
    struct Parameter {
        std::string backTarget;
        std::string cardName;
        std::string cardIds;
        bool texts = false;  // the back layout is one of the screens that boast a card
    };
    static Parameter parseParameter(const std::string& text);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBoastMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_loadsnsfriendlist(CCHttpData* reply);
    void res_kakaoboast(bool ok, int code, const char* message);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(int index);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_FRIEND>& friends() const { return m_vecFriend; }
    const std::set<std::string>& boasted() const { return m_setBoasted; }

 private:
    struct RowFriend {
        int player = 0;
        std::string snsUID;
        int loginType = 0;
        std::string nickName;
    };

    explicit ZQBoastMiddleDialog(MiddleDialogArgs&& args);

    void askPage();
    void pressFriend(int row);
    void sendBoast();
    void showPopup(const std::string& layout, const std::string& text, int closeRetag = 0);
    engine::MenuCallback popups() {
        return engine::MenuCallback(this, &ZQBoastMiddleDialog::menuPopupCallback);
    }

    std::vector<_ST_FRIEND> m_vecFriend;
    std::map<int, RowFriend> m_mapRowFriend;
    std::set<std::string> m_setBoasted;
    std::map<std::string, _ST_SNSFRIENDONGAME> m_mapSnsFriend;
    screenkit::ListPaging m_paging;
    screenkit::PageRows m_rows;
    std::string m_strTargetSnsId;
    int m_nTargetPlayer = 0;
    Parameter m_parameter;
    std::string m_strInviteImageUrl;
};
