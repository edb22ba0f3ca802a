#pragma once
// Another player's profile ("ZQCommon_FriendInfo.xml", COMMON_FRIENDINFO): nickname, level, PVP
// grade, guild, last login, friend count, points and money, the farthest cleared map and the
// player's cards four to a row. The opening screen names the player and itself in the profile
// parameter ("number:back layout:user id:login type[:flag[:friend type]]", kept in the social
// data so that a screen returning here without one shows the same player again).
//
// Three requests load it, in order and behind one waiting popup: the detail
// ("get_user_detail_playerinfo"), the cleared maps ("loadmapclear") and the cards
// ("loadavatarinfo"); the screen draws only once the third has come. Any failure stops the chain
// and closes the waiting popup (the error popup, when the ladder opens one, stays).
//
// The buttons follow the opening screen: from the friend list remove (105), message (109) and
// the come-back request (111), none on the player's own profile; from the friend-request list
// accept (106) and refuse (108); from a search invite (107); from anywhere else none. GL thread
// only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Callback.h"
#include "game/zq/data/AvatarRecord.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/MiddleDialogRegistry.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"

class CCHttpData;

class ZQFriendInfoMiddleDialog : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // Popup button ids.
    enum PopupAction : int {
        kClose = 105,
        kRemove = 106,
        kBack = 107,
        kHideRefuse = 108,
        kPushRequest = 109,
        kKakaoRequest = 111,
        kSignOut = 112,
    };
    // The screen's buttons.
    enum Button : int {
        kRemoveButton = 105,
        kAcceptButton = 106,
        kInviteButton = 107,
        kRefuseButton = 108,
        kMessageButton = 109,
        kComeBackButton = 111,
    };
    static constexpr int kCardsPerRow = 4;
    static constexpr int kLastListedCard = 2000;
    static constexpr int kLastListedMap = 10000;

    // The profile parameter's items; a missing one reads as 0 or empty. Items of any length are
    // kept whole. Items 4 and 5 are read only for the friend list, the friend search and the
    // friend-request list as back target.
    struct Parameter {
        int player = 0;
        std::string backTarget;
        std::string snsUID;
        int loginType = 0;
        int flag = 0;
        int friendType = 0;
    };
    static Parameter parseParameter(const std::string& text);

    // Which buttons show for a parameter: ownNumber is the signed-in player's number,
    // storedLoginType the local store's "LoginType", snsFriendPlays whether the shown player is a
    // social-network friend of the player who plays the game.
    struct Buttons {
        std::vector<int> shown;
        // Shown but disabled and tinted.
        std::vector<int> disabled;
    };
    static Buttons buttonsFor(const Parameter& parameter, int ownNumber, int storedLoginType, bool snsFriendPlays);

    // The cards a card reply lists: its "avatar" elements that are objects, with an id up to
    // kLastListedCard that known accepts (the card table has it).
    static std::vector<_ST_AVATAR> listedCards(const Json::Value& reply, const std::function<bool(int)>& known);
    // The highest "slMapXmlUnique" of a cleared-map reply's "mapclear" not above kLastListedMap;
    // 0 for none.
    static int farthestMap(const Json::Value& reply);
    // The refusal text key of a friend request or invitation ("AddFriendError3" while blocked,
    // "AddFriendError1" for a full list); empty when it may go.
    static std::string friendRefusal(int friendsNow, int friendMax, bool blocked);

    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQFriendInfoMiddleDialog"; }

    void updateData(const std::string& parameter) override;
    void drawListItemCallback(DefaultDialog* cell, int row, int mark) override;
    void menuCallback(engine::Ref* sender) override;
    void menuPopupCallback(engine::Ref* sender);

    void res_get_user_detail_playerinfo(CCHttpData* reply);
    void res_loadmapclear(CCHttpData* reply);
    void res_loadavatarinfo(CCHttpData* reply);
    void res_set_friend_remove(CCHttpData* reply);
    void res_set_friend_request(CCHttpData* reply);
    void res_set_message_invite_remove(CCHttpData* reply);
    void res_set_friend_invite(CCHttpData* reply);
    void res_help_push_send(CCHttpData* reply);
    void res_kakaoPleaseLogin(bool ok, int code, const char* text);
    bool targerSpriteCallback(int event, int id, float x, float y);
    void ShowCardInfo(int index);

    // ---- What the screen holds (tests and the trace).
    const Parameter& parameter() const { return m_parameter; }
    const std::vector<_ST_AVATAR>& cards() const { return m_vecCards; }

 private:
    explicit ZQFriendInfoMiddleDialog(MiddleDialogArgs&& args);

    void updateInfoData();
    void updateCellData(engine::Node* box, const _ST_AVATAR& card, int index);
    void showButtons();
    // True when a friend request or invitation may go; otherwise its refusal popup is shown.
    bool checkIsFriend();
    void pressComeBack();
    void showPopup(const std::string& text, int closeRetag = 0, bool errorSound = false);
    // An action's reply: true when the server took it. A refusal shows, with the error sound, the
    // text ownText gives its code (empty: "ErrorCode"), or nothing for code 0.
    bool acceptedAction(const char* command, CCHttpData* reply,
                        const std::function<std::string(std::int64_t code)>& ownText);
    // A friend request's or invitation's refusal text for its full-list and blocked codes (the
    // blocked one also blocks further requests here); empty for another code.
    std::string friendRefusalText(std::int64_t code, std::int64_t fullCode, std::int64_t blockedCode);
    // The chain's step failed: the waiting popup goes (an error popup the ladder opened stays).
    void stopChain(const char* step);
    engine::MenuCallback popups() { return engine::MenuCallback(this, &ZQFriendInfoMiddleDialog::menuPopupCallback); }
    bool snsFriendPlays() const;

    Parameter m_parameter;
    std::string m_strNickName;
    Json::Value m_detail;
    Json::Value m_mapClear;
    Json::Value m_cardReply;
    bool m_bHaveDetail = false;
    bool m_bHaveMaps = false;
    bool m_bHaveCards = false;
    std::vector<_ST_AVATAR> m_vecCards;
    bool m_bFriendBlocked = false;
};
