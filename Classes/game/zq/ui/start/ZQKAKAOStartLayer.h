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
// After that login the server's friend relations are brought in line with Kakao, one request at
// a time, each sent by the previous reply:
//   login list (retry 107)       "snsfriend_list_get": listed friends Kakao says play get state 2;
//   connect (108)                "snsfriend_relation_connect" with each connect batch in turn:
//                                the user ids of the friends still at state 1;
//   list after connecting (109)  "snsfriend_list_get": listed friends that play get state 2, the
//                                others' player numbers go into the disconnect batches; "success"
//                                false skips to the data-load chain;
//   disconnect (110)             "snsfriend_relation_disconnect" with each disconnect batch;
//   last list (111)              "snsfriend_list_get": the marking once more; then the chain.
// A batch is a ":"-joined list that takes one more entry while it holds at most kBatchLength
// characters, so it ends a little above that; there are as many batches as the entries need, and
// every one is sent. A failed step's popup repeats exactly that step (same batch) on its button. A refused game login (its popup's id 116) signs Kakao
// out, forgets the stored sign-in and shows the buttons again (or a new start scene when the
// sign-out fails).
//
// The access token lives in memory only (this layer and the context); it is never logged, traced
// or shown, and the request log masks it.
//
// Trace: "kakao_signin" (ok, profile), "kakao_signin_retry" (attempt), "kakao_signout" (ok),
// "kakao_friends" (list: "app" or "other", ok, friends), "friend_sync_send" (step, batch,
// entries), "friend_sync_list" (step, success, listed, marked), "friend_sync_failed" (step,
// outcome),
// "start_agreement" (texts), "start_agreement_checks" (first, second, confirm),
// "start_agreement_sent", "start_signin_choice" (shown), "start_guest_question". GL thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "game/zq/ui/start/AbsStartLayer.h"

class PopupDialog;

class ZQKAKAOStartLayer : public AbsStartLayer {
 public:
    static constexpr int kGroup = 3000;
    static constexpr int kKakaoButton = 106;
    static constexpr int kGuestButton = 107;
    static constexpr const char* kAgreementPopup = "ZQ/en/xml/ZQAgreementPopup.xml";
    static constexpr const char* kAgreementFile = "ZQ/%s/data/ZQ_Agreement.xml";
    static constexpr const char* kGuestPopup = "ZQDefaultLoginTextPopup.xml";
    static constexpr const char* kGameGradeImage = "ZQ/%s/Image/ZQ_GameGrade.png";
    // Agreement popup: the groups of the two texts, the check button and image of each, the
    // full-text button, the confirm button and its item.
    static constexpr int kFirstTextGroup = 1000;
    static constexpr int kSecondTextGroup = 2000;
    static constexpr int kAgreementText = 203;
    static constexpr int kCheckButton = 105;
    static constexpr int kCheckImage = 201;
    static constexpr int kFullTextButton = 106;
    static constexpr int kConfirmButton = 107;
    static constexpr int kWebClose = 108;
    static constexpr int kAgreementAgain = 109;
    // Own popup ids.
    static constexpr int kGuestStart = 113;
    static constexpr int kGuestBack = 114;
    // A refused Kakao sign-in of a stored Kakao player is asked again this many times, this many
    // seconds apart, before the sign-in buttons show.
    static constexpr int kKakaoRetries = 3;
    static constexpr float kKakaoRetryDelay = 1.0f;
    // A friend batch takes another entry while it holds at most this many characters.
    static constexpr std::size_t kBatchLength = 1000;
    // Retry ids of the relation sync's popups.
    enum SyncRetryId : int {
        kRetryLoginList = 107,
        kRetryConnect = 108,
        kRetryConnectList = 109,
        kRetryDisconnect = 110,
        kRetryLastList = 111,
    };

    static ZQKAKAOStartLayer* create();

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

    void res_login_snsfriend_list_get(CCHttpData* reply);
    void res_snsfriend_relation_connect(CCHttpData* reply);
    void res_connect_snsfriend_list_get(CCHttpData* reply);
    void res_snsfriend_relation_disconnect(CCHttpData* reply);
    void res_disconnect_snsfriend_list_get(CCHttpData* reply);

    // Adds entry to the last of batches, or to a new one when the last holds more than
    // kBatchLength characters. Empty entries and entries holding ":" are left out: they would
    // name nobody, or more than one.
    static void addToBatches(std::vector<std::string>& batches, const std::string& entry);

    bool LoadAgreementXml();
    void showAgreementPopup();
    void menuAgreementCallback(engine::Ref* sender);
    void res_setAgreementInfo(CCHttpData* reply);

    // Observers (tests, the host).
    const std::vector<std::string>& agreementTexts() const { return m_vecAgreementText; }
    const std::string& snsUserId() const { return m_strSNSUserID; }
    bool accessTokenHeld() const { return !m_strSNSAccessToken.empty(); }
    const std::vector<std::string>& connectBatches() const { return m_strConnectBatch; }
    const std::vector<std::string>& disconnectBatches() const { return m_strDisconnectBatch; }
    int batchIndex() const { return m_iBatchIndex; }

 private:
    void setLoadingPicture(const char* name);
    void showSignInButtons(bool shown);
    void startKakaoSignIn();
    void retryKakaoSignIn();
    void sendKakaoGameLogin();
    void updateConfirmButton();
    bool agreementChecked(int group) const;

    // The steps of the relation sync, by their retry ids.
    enum class SyncStep : int {
        None = 0,
        LoginList = kRetryLoginList,
        Connect = kRetryConnect,
        ConnectList = kRetryConnectList,
        Disconnect = kRetryDisconnect,
        LastList = kRetryLastList,
    };
    static const char* syncStepName(SyncStep step);
    // Reads one Kakao friend list into the social friends (replacing them, or appended); false
    // (and the debug report shows) when the text is not a JSON array.
    bool readKakaoFriends(const char* list, bool ok, const char* text, bool replace, int state);
    // Sends step with the current batch index; its reply is the only one awaited.
    void sendSyncStep(SyncStep step);
    // The shared judgement of a sync reply: true when value holds an answer to use; otherwise the
    // retry popup or the debug report has been shown, or the reply was not awaited.
    bool acceptSyncReply(SyncStep step, CCHttpData* reply, Json::Value& value);
    // Friends of the server's list whose user id Kakao reports as playing get state 2; the
    // others' player numbers go into the disconnect batches when disconnect is given. Returns how
    // many were marked.
    int markListedFriends(SyncStep step, const Json::Value& reply, std::vector<std::string>* disconnect);

    std::vector<std::string> m_vecAgreementText;
    int m_iBatchIndex = 0;
    std::vector<std::string> m_strConnectBatch;
    std::vector<std::string> m_strDisconnectBatch;
    SyncStep m_eSyncAwaited = SyncStep::None;
    bool m_bFriendsAwaited = false;
    int m_iKakaoAttempts = 0;
    bool m_bAgreementAwaited = false;
};
