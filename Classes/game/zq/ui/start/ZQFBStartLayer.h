#pragma once
// The start layer of the maker's own edition, group 2000 of the start layout: the player signs
// in with Facebook (button 106, press 2106) or as this device's guest (button 107, press 2107,
// after a question popup), and a player without a stored sign-in agrees to the terms first (two
// check boxes, the confirm button only when both are ticked; full texts on links 0 and 2).
//
//   stored type -1   the agreement popup (unless "showAgreement" is 1), then the two buttons;
//   stored type 1    the Facebook sign-in at once;
//   stored type 0    the guest login with the stored "PlayerID".
//
// After the Facebook sign-in the profile (a JSON object, "id", "name", "picture"/"data"/"url")
// gives the social user id, name and picture; Facebook's "me/friends" graph ("data": "id",
// "name", "picture", "installed") becomes the player's social friends (state 1 when installed,
// else 0). A profile or graph text that is not JSON shows the message box "graphResult Error";
// the game login of type 1 still goes out, with the user id ("slFaceBookUID"), the access token,
// whether the player's information may be shown, the social name and the Base64 text of the
// picture address. After that login the shared relation sync (FriendRelationSync, retry ids 107
// to 111, login type 1) runs before the data-load chain. A refused game login (116) signs
// Facebook out and shows the buttons again (or a new start scene when the sign-out fails); 112
// signs out and builds a new start scene.
//
// Every press of the start layout checks the client version first: an outdated client gets the
// "UpdatePlease" popup (its OK opens the store page) and nothing else.
//
// The access token lives in memory only (this layer, the context and the bridge); it is never
// logged, traced or shown, the request log masks it and the login carrying it goes over TLS only.
//
// Trace: "facebook_signin" (ok, profile), "facebook_friends" (ok, friends), "facebook_signout"
// (ok), the relation sync's and the agreement's events, "start_signin_choice",
// "start_guest_question". GL thread only.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "game/zq/ui/start/FriendRelationSync.h"
#include "game/zq/ui/start/TwoBoxAgreement.h"

class ZQFBStartLayer : public AbsStartLayer {
 public:
    static constexpr int kGroup = 2000;
    static constexpr const char* kGuestPopup = "ZQDefaultLoginTextPopup.xml";
    static constexpr const char* kChainImage = "ZQ/%s/Image/UI_StartScene_Loading_MORVANE.png";
    // The graph query of the friends and its fields.
    static constexpr const char* kFriendsPath = "me/friends";
    static constexpr const char* kFriendsFields = "installed,name,picture";
    static constexpr const char* kGraphErrorTitle = "graphResult Error";
    // Own popup ids.
    enum PopupId : int {
        kSignOut = 112,
        kGuestStart = 113,
        kGuestBack = 114,
    };

    static ZQFBStartLayer* create();
    ZQFBStartLayer();

    std::string className() const override { return "ZQFBStartLayer"; }

    void menuCallback(engine::Ref* sender) override;
    void menuNetworkPopupCallback(engine::Ref* sender) override;
    void CreateUI() override;
    void LoginStart() override;
    void InitLoginUI() override;
    void req_Login() override;
    void loginEnd(const Json::Value& reply) override;
    void showLoadingEndUI() override;

    void res_facebookLogin(bool ok, const char* token, int expiry, const char* profile);
    void facebook_gamefriends(bool ok, const char* text);
    void res_fbLogout(bool ok, int code, const char* text);

    bool LoadAgreementXml();
    void showAgreementPopup();
    void menuAgreementCallback(engine::Ref* sender);
    void res_setAgreementInfo(CCHttpData* reply);

    // Observers (tests, the host).
    const std::vector<std::string>& agreementTexts() const { return m_agreement.texts(); }
    const std::string& snsUserId() const { return m_strSNSUserID; }
    bool accessTokenHeld() const { return !m_strSNSAccessToken.empty() && m_strSNSAccessToken != " "; }
    const std::vector<std::string>& connectBatches() const { return m_pSync->connectBatches(); }
    const std::vector<std::string>& disconnectBatches() const { return m_pSync->disconnectBatches(); }

 private:
    void startFacebookSignIn();
    void sendFacebookGameLogin();
    // Forgets the sign-in: the social id and token a blank each, "PlayerID" empty, "LoginType" -1.

    engine::RefPtr<FriendRelationSync> m_pSync;
    // The terms agreement, its full texts on community links 0 and 2.
    TwoBoxAgreement m_agreement;
    bool m_bGraphAwaited = false;
};
