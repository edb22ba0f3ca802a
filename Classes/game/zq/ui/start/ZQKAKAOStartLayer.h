#pragma once
// The start layer of the publisher's edition (publisher 1), group 3000 of the start layout: the
// player signs in with a Kakao account (button 106, press 3106) or as this device's guest (button
// 107, press 3107, after a question popup), and a player without a stored sign-in agrees to the
// terms first (two check boxes, the confirm button only when both are ticked).
//
//   stored type -1   Kakao already signed in on the device: the Kakao sign-in at once; else the
//                    agreement popup (unless "showAgreement" is 1), then the two buttons;
//   stored type 3    the Kakao sign-in at once; a refusal is asked again after a short delay a
//                    few times (kKakaoRetries), then the buttons show;
//   stored type 0    the guest login with the stored "PlayerID".
//
// After the Kakao sign-in the profile (a JSON object) gives the social name, picture, message
// flag and user id; Kakao's two friend lists (the friends who play, then the others, each a JSON
// array) become the player's social friends with their in-game state (1 plays, 0 does not); then
// the game login of type 3 carries the user id, the access token and whether the player's
// information may be shown.
//
// After that login the server's friend relations are brought in line with Kakao by the shared
// relation sync (FriendRelationSync, retry ids 107 to 111, login type 3). A refused game login
// (its popup's id 116) signs Kakao out, forgets the stored sign-in and shows the buttons again (or
// a new start scene when the sign-out fails).
//
// The access token lives in memory only (this layer and the context); it is never logged, traced
// or shown, and the request log masks it.
//
// Trace: "kakao_signin" (ok, profile), "kakao_signin_retry" (attempt), "kakao_signout" (ok),
// "kakao_friends" (list: "app" or "other", ok, friends), the relation sync's events,
// "start_agreement" (texts), "start_agreement_checks" (first, second, confirm),
// "start_agreement_sent", "start_signin_choice" (shown), "start_guest_question". GL thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/zq/ui/start/AbsStartLayer.h"
#include "game/zq/ui/start/FriendRelationSync.h"
#include "game/zq/ui/start/TwoBoxAgreement.h"

class PopupDialog;

class ZQKAKAOStartLayer : public AbsStartLayer {
 public:
    static constexpr int kGroup = 3000;
    static constexpr int kKakaoButton = 106;
    static constexpr int kGuestButton = 107;
    static constexpr const char* kGuestPopup = "ZQDefaultLoginTextPopup.xml";
    static constexpr const char* kGameGradeImage = "ZQ/%s/Image/ZQ_GameGrade.png";
    // Own popup ids.
    static constexpr int kGuestStart = 113;
    static constexpr int kGuestBack = 114;
    // A refused Kakao sign-in of a stored Kakao player is asked again this many times, this many
    // seconds apart, before the sign-in buttons show.
    static constexpr int kKakaoRetries = 3;
    static constexpr float kKakaoRetryDelay = 1.0f;
    // A friend batch takes another entry while it holds at most this many characters.
    static constexpr std::size_t kBatchLength = FriendRelationSync::kBatchLength;

    static ZQKAKAOStartLayer* create();
    ZQKAKAOStartLayer();

    std::string className() const override { return "ZQKAKAOStartLayer"; }

    void menuCallback(engine::Ref* sender) override;
    void menuNetworkPopupCallback(engine::Ref* sender) override;
    void CreateUI() override;
    void LoginStart() override;
    void InitLoginUI() override;
    void req_Login() override;
    void loginEnd(const Json::Value& reply) override;
    void showLoadingEndUI() override;

    void res_kakaoLogin(bool ok, const char* token, const char* profile);
    void res_kakaoLogout(bool ok, int code, const char* text);
    void res_kkoappfriends(bool ok, const char* text);
    void res_kkonormalfriends(bool ok, const char* text);

    // The relation sync's batch rule (FriendRelationSync::addToBatches).
    static void addToBatches(std::vector<std::string>& batches, const std::string& entry) {
        FriendRelationSync::addToBatches(batches, entry);
    }

    bool LoadAgreementXml();
    void showAgreementPopup();
    void menuAgreementCallback(engine::Ref* sender);
    void res_setAgreementInfo(CCHttpData* reply);

    // Observers (tests, the host).
    const std::vector<std::string>& agreementTexts() const { return m_agreement.texts(); }
    const std::string& snsUserId() const { return m_strSNSUserID; }
    bool accessTokenHeld() const { return !m_strSNSAccessToken.empty(); }
    const std::vector<std::string>& connectBatches() const { return m_pSync->connectBatches(); }
    const std::vector<std::string>& disconnectBatches() const { return m_pSync->disconnectBatches(); }
    int batchIndex() const { return m_pSync->batchIndex(); }

 private:
    void startKakaoSignIn();
    void retryKakaoSignIn();
    void sendKakaoGameLogin();

    // Reads one Kakao friend list into the social friends (replacing them, or appended); false
    // (and the debug report shows) when the text is not a JSON array.
    bool readKakaoFriends(const char* list, bool ok, const char* text, bool replace, int state);

    engine::RefPtr<FriendRelationSync> m_pSync;
    // The terms agreement, its full texts on community links 1 and 3.
    TwoBoxAgreement m_agreement;
    bool m_bFriendsAwaited = false;
    int m_iKakaoAttempts = 0;
};
