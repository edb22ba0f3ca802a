#pragma once
// The start layer of an edition whose accounts are server-issued pairs of an id and a password.
// The root dialog of the start layout is its group (50000): the base elements and the
// information button 106 (presses 50105 and 50106).
//
//   building         a clear password an earlier install left under "UserPW" moves into the
//                    secret store; a local "PlayerID" that is not 9 characters long is replaced
//                    by a 9-character "PlayerID" of the stored settings;
//   stored type 2    the login at once with the stored pair;
//   otherwise        the agreement (one text; agree sends "setAgreementInfo", decline builds
//                    the init scene again), then the first login with the empty pair, whose
//                    answer issues the pair. A stored "showAgreement" of 1 without a stored
//                    type-2 sign-in counts as a first sign-in too.
//   ready            the information button pulses; its popup leads to the account pages: the
//                    pair shown (the password masked until the player reveals it, button 114),
//                    the id put on the clipboard (never the password), and the transfer: the
//                    typed pair goes to "check_transfer"; when the server accepts it the moved
//                    account's pair is stored, the battle-in-progress mark, the profile and both
//                    team sets are cleared (nothing of the old account's battle survives), and
//                    the login of type 2 follows. A refused transfer changes nothing.
//
// The password lives in the secret store only (AbsUserGameData::setAccountPassword): this layer
// reads it for the request that carries it and never keeps, logs, traces or copies it; the
// requests that carry it go over TLS only (NetworkManager). Every typed text is percent-encoded
// by the request builder, so it can add no field.
//
// Trace: "start_agreement" (texts), "start_agreement_sent", "start_info" (id),
// "start_password_shown" (shown: whether the clear text shows), "start_transfer_sent",
// "start_transfer_answer" (accepted), "start_player_id_recovered". GL thread only.

#include <string>
#include <vector>

#include "game/zq/ui/start/AbsStartLayer.h"

class PopupDialog;

class ZQHalvoStartLayer : public AbsStartLayer {
 public:
    static constexpr int kInfoButton = 106;
    static constexpr const char* kAgreementPopup = "ZQ/en/xml/ZQAgreementPopup.xml";
    static constexpr const char* kInfoPopup = "ZQ/en/xml/ZQJHVInfomationPopup.xml";
    static constexpr const char* kIdCodePopup = "ZQ/en/xml/ZQJHVIDCodeInfomationPopup.xml";
    static constexpr const char* kChangePopup = "ZQ/en/xml/ZQJHVChangeInfomationPopup.xml";
    static constexpr const char* kInputPopup = "ZQ/en/xml/ZQJHVIDCodeInputPopup.xml";
    // The player id is exactly this long.
    static constexpr std::size_t kPlayerIdLength = 9;
    // Popup elements: the text group, its scrolling text, the id and password rows with their
    // label and edit box.
    static constexpr int kTextGroup = 1000;
    static constexpr int kAgreementText = 203;
    static constexpr int kInfoText = 200;
    static constexpr int kIdRow = 3000;
    static constexpr int kPasswordRow = 4000;
    static constexpr int kRowLabel = 302;
    static constexpr int kRowEditBox = 340;
    // Community links: the agreement's full text, the information page, the support page.
    static constexpr int kAgreementLink = 102;
    static constexpr int kInfoLink = 103;
    static constexpr int kSupportLink = 109;
    // Agreement ids.
    enum AgreementId : int {
        kAgreementFullText = 105,
        kAgree = 106,
        kDecline = 107,
        kAgreementWebClose = 108,
        kAgreementAgain = 109,
    };
    // Information popup ids.
    enum InfoId : int {
        kInfoClose = 105,
        kInfoPage = 106,
        kInfoSupport = 107,
        kInfoIdCode = 108,
        kInfoChange = 109,
        kInfoInput = 110,
        kInfoTransfer = 111,
        kInfoCopyId = 112,
        kInfoWebClose = 113,
        kInfoReveal = 114,  // the ID-code popup's password shown or masked again
    };

    static ZQHalvoStartLayer* create();

    std::string className() const override { return "ZQHalvoStartLayer"; }

    void menuCallback(engine::Ref* sender) override;
    void menuNetworkPopupCallback(engine::Ref* sender) override;
    void CreateUI() override;
    void LoginStart() override;
    void InitLoginUI() override;
    void req_Login() override;
    void loginEnd(const Json::Value& reply) override;
    void showLoadingEndUI() override;

    void menuInfomationCallback(engine::Ref* sender);
    void res_check_transfer(CCHttpData* reply);

    bool LoadAgreementXml();
    void showAgreementPopup();
    void menuAgreementCallback(engine::Ref* sender);
    void res_setAgreementInfo(CCHttpData* reply);

    // Observers (tests, the host).
    const std::vector<std::string>& agreementTexts() const { return m_vecAgreementText; }

 private:
    void recoverPlayerId();
    void showInfoButton();
    // The ready screen emptied while the transfer is asked, and given back.
    void hideStartScreen();
    void restoreStartScreen();
    void startTransfer();
    void openInfoPage(int link);
    void showIdCode();
    void showPassword(bool clear);

    std::vector<std::string> m_vecAgreementText;
    bool m_bAgreementAwaited = false;
    bool m_bTransferAwaited = false;
    bool m_bPasswordShown = false;
};
