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
// flag and user id; the game login of type 3 carries the user id, the access token and whether
// the player's information may be shown. A refused game login (its popup's id 116) signs Kakao
// out, forgets the stored sign-in and shows the buttons again (or a new start scene when the
// sign-out fails).
//
// The access token lives in memory only (this layer and the context); it is never logged, traced
// or shown, and the request log masks it.
//
// Trace: "kakao_signin" (ok, profile), "kakao_signin_retry" (attempt), "kakao_signout" (ok),
// "start_agreement" (texts), "start_agreement_checks" (first, second, confirm),
// "start_agreement_sent", "start_signin_choice" (shown). GL thread only.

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

    bool LoadAgreementXml();
    void showAgreementPopup();
    void menuAgreementCallback(engine::Ref* sender);
    void res_setAgreementInfo(CCHttpData* reply);

    // Observers (tests, the host).
    const std::vector<std::string>& agreementTexts() const { return m_vecAgreementText; }
    const std::string& snsUserId() const { return m_strSNSUserID; }
    bool accessTokenHeld() const { return !m_strSNSAccessToken.empty(); }

 private:
    void setLoadingPicture(const char* name);
    void showSignInButtons(bool shown);
    void startKakaoSignIn();
    void retryKakaoSignIn();
    void sendKakaoGameLogin();
    void updateConfirmButton();
    bool agreementChecked(int group) const;

    std::vector<std::string> m_vecAgreementText;
    int m_iKakaoAttempts = 0;
    bool m_bAgreementAwaited = false;
};
