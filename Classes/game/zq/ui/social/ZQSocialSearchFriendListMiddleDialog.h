#pragma once
// The friend search's results ("ZQSocial_SearchFriendListMiddleDialog.xml",
// SOCIAL_SEARCHFRIEND_LIST): the players whose nickname matches the searched text
// ("search_friend"; the text is kept in the social data, so that coming back from a profile
// searches it again), one row each with the player's figures and leader card. A row's buttons
// open the player's profile (105) and send a friend request (106, "set_friend_invite"), which is
// offered only to a player who is neither a friend (mark 203) nor asked already (mark 202).
// Every popup that ends the search (nothing found, a failed reply) leads back. GL thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "game/zq/data/SocialRecords.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQSocialSearchFriendListMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids.
    enum PopupAction : int { kClose = 105, kBack = 106 };
    // A result's friendship ("ucFriendShip", kept as the record's friend type).
    enum Friendship : int { kAsked = 0, kFriend = 1, kFree = 2 };
    static constexpr const char* kLayout = "ZQSocial_SearchFriendListMiddleDialog.xml";
    static constexpr const char* kProfileLayout = "ZQCommon_FriendInfo.xml";

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQSocialSearchFriendListMiddleDialog"; }

    // The profile parameter of a result (its friendship is passed only when 1 or 2).
    static std::string profileParameter(const _ST_FRIEND& player);

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_search_friend(CCHttpData* reply);
    void res_set_friend_invite(CCHttpData* reply);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(int index);

    // ---- What the screen holds (tests and the trace).
    const std::vector<_ST_FRIEND>& results() const { return m_vecResult; }

 private:
    struct Target {
        int player = 0;
        int row = 0;
    };

    explicit ZQSocialSearchFriendListMiddleDialog(MiddleDialogArgs&& args);

    void sendRequest(int row);
    void openProfile(int row);
    _ST_FRIEND* resultOf(int player);
    void showNothingFound();
    engine::MenuCallback popups() {
        return engine::MenuCallback(this, &ZQSocialSearchFriendListMiddleDialog::menuPopupCallback);
    }

    std::vector<_ST_FRIEND> m_vecResult;
    std::map<int, int> m_mapRowPlayer;
    Target m_target;
};
