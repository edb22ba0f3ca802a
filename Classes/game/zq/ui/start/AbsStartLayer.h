#pragma once
// The base of every start layer of scene 2: the title screen that signs the player in, loads the
// whole account and waits for the start press. A publisher's layer decides how to sign in (its
// eight operations below); everything the layers share lives here:
//
//   building      initView: the push service is asked to register, the start layout
//                 "ZQ/en/xml/ZQStart.xml" (language folder) is built, the layer's CreateUI runs
//                 the shared layout steps on its group (createBaseUI) and then LoginStart;
//   signing in    the layer's login request; every layer's reply comes to res_login;
//   loading       req_loadData: eight requests one after the other (kChainSteps), each reply
//                 handed whole to its loader of the game data;
//   purchase      loadEnd: a store purchase that still awaits the server is sent again;
//   push          callfunc_LoadingEnd: the push token is registered when the service has one;
//   ready         showLoadingEndUI: title music, the blinking touch-to-start image, the button;
//   leaving       the start press: sound 52, and 0.4 s later scene 3.
//
// Every reply is sorted first (replycheck): no reply or a transport error shows
// "NetworkDisconnect", an error page "WebError" (both with a button that repeats the request,
// by its retry id), an unreadable body the debug report. Only the login and the purchase answer
// look at maintenance (scene 1 again) and "success". Exactly one request is outstanding at a time;
// nothing retries by itself, every retry is a button press. A reply that arrives for a stage the
// layer has left is ignored.
//
// Money first: a re-sent purchase stays in the local store until the server answers "success"
// "true" or refuses it with an error code of its own; no answer, an unreadable one or a lost
// session keeps it for the next start.
//
// Trace: "start_stage" (stage), "start_chain_step" (step, cmd, retry), "start_login_refused"
// (errcode, text), "start_purchase_resent" (platform, sent), "start_purchase_answer" (success,
// cleared, added, premium), "start_push" (ready), "start_ready" (start_button: the press id of
// the start button), "start_update_required" (server_version), "start_pressed" (tag),
// "start_retry" (id), "start_debug_report".
//
// GL thread only. The layer is the reply target of its requests; the transport keeps it alive
// until the reply is handed over.

#include <memory>
#include <functional>
#include <string>

#include "engine/Layer.h"

namespace Json {
class Value;
}
class CCHttpData;
class DefaultDialog;
class TiXmlDocument;
class UnitSprite;
class BaseButton;
class ZQUserGameData;

class AbsStartLayer : public engine::Layer {
 public:
    // The start layout, its groups and elements.
    static constexpr const char* kStartLayout = "ZQ/en/xml/ZQStart.xml";
    static constexpr int kRootGroup = 50000;
    static constexpr int kStartButton = 105;
    static constexpr int kTitleImage = 201;
    static constexpr int kLoadingImage = 202;
    static constexpr int kLoadedImage = 203;
    static constexpr int kTouchToStartImage = 204;
    static constexpr int kVersionLabel = 300;
    // The social layers' sign-in buttons: the network's and this device's guest.
    static constexpr int kSignInButton = 106;
    static constexpr int kGuestSignInButton = 107;

    // Retry ids of the popups (the press arrives as the id).
    enum RetryId : int {
        kRetryLogin = 105,
        kRetryPlayerInfo = 106,  // chain steps 1 to 6: 106 to 111
        kRetryPurchase = 112,
        kRetryPrices = 113,  // chain step 7
        kLoginRefused = 116,
    };

    enum class Stage { Building, SigningIn, Loading, ConfirmingPurchase, RegisteringPush, Ready, Leaving, Halted };

    // The compiled client version; a server that reports a higher one wants the store's update.
    static constexpr int MARKETVERSION = 18010820;

    static constexpr const char* kDefaultLoadingImage = "ZQ/%s/Image/UI_StartScene_Loading.png";
    // Effect numbers (screenkit::sound) of the title's call and the start press.
    static constexpr int kTitleSound = 53;
    static constexpr int kStartSound = 52;
    static constexpr const char* kTitleMusic = "ZQ/Sound/ZQ_TITLE_01.mp3";
    static constexpr const char* kPopupLayout = "ZQDefualtPopup.xml";

    ~AbsStartLayer() override;

    bool init() override { return initView(); }
    // The layer's own initialisation, push registration, the start layout, then CreateUI. False
    // when the layer's own initialisation fails.
    bool initView();

    // --- The eight operations of a start layer --------------------------------------------
    // Presses of the start layout's buttons.
    virtual void menuCallback(engine::Ref* sender) = 0;
    // Presses in the layer's own popups (update popup, login failure popup).
    virtual void menuNetworkPopupCallback(engine::Ref* sender) = 0;
    // Finds the layout's elements (createBaseUI on its group) and starts the sign-in.
    virtual void CreateUI() = 0;
    // Decides how to sign in.
    virtual void LoginStart() = 0;
    // Shows the sign-in choice.
    virtual void InitLoginUI() = 0;
    // Sends the login request; its reply goes to res_login.
    virtual void req_Login() = 0;
    // After a successful login reply.
    virtual void loginEnd(const Json::Value& reply) = 0;
    // The end of loading; every layer calls showLoadingEndBase first.
    virtual void showLoadingEndUI() = 0;

    // --- Shared steps ------------------------------------------------------------------------
    // Starts the data-load chain; image is a format for the loading image ("%s" the locale), or
    // null for kDefaultLoadingImage.
    void req_loadData(const char* image);
    void res_login(CCHttpData* reply);
    void res_loadplayerinfo(CCHttpData* reply);
    void res_loadcollectioninfo(CCHttpData* reply);
    void res_loadavatarinfo(CCHttpData* reply);
    void res_loadachievementinfo(CCHttpData* reply);
    void res_loadmapclear(CCHttpData* reply);
    void res_loadmapinfo(CCHttpData* reply);
    void res_get_raziderade_needs(CCHttpData* reply);
    void res_loadhistorylibraryinfo(CCHttpData* reply);
    // After the chain: the battle field, then the purchase re-send or push registration.
    void loadEnd();
    void res_buy_soulstar(CCHttpData* reply);
    void callfunc_LoadingEnd();
    void res_push_device_add(CCHttpData* reply);
    // The retry popups of the login, the chain and the purchase re-send.
    void menuPublicNetworkPopupCallback(engine::Ref* sender);
    void Animation_HideUI();
    void callfunc_TouchToStartButton();
    void callfunc_StartSound();
    // The debug-report popup of an unreadable answer. Whichever its answer (and once the report
    // has gone), wayOn runs: the failed step offered again; without one the title starts over
    // (scene 2 built again), so no answer leaves the sign-in halted.
    void sendDebugData(std::function<void()> wayOn = {});
    void sendDebugDatauPopupCallback(engine::Ref* sender);
    void res_senddebugdata(CCHttpData* reply);

    // Observers (tests, the host).
    Stage stage() const { return m_eStage; }
    int loginType() const { return m_iLoginType; }
    const std::string& deviceToken() const { return m_strDeviceToken; }
    DefaultDialog* dialog() const { return m_pDialog; }
    UnitSprite* loadingImage() const { return m_pLoadingImage; }
    UnitSprite* touchToStartImage() const { return m_pTouchToStart; }
    BaseButton* startButton() const { return m_pStartButton; }
    static const char* stageName(Stage stage);

 protected:
    AbsStartLayer();

    // The shared layout steps on the elements of group (the root dialog or one of its children),
    // then LoginStart.
    void createBaseUI(engine::Node* group);
    // The guest sign-in of this device: login type m_iLoginType, the publisher, the local
    // "PlayerID" and the guest password setting.
    void sendGuestLogin();
    // The same with another guest's player id.
    void sendGuestLogin(const std::string& playerId);
    // Any login form of NetworkManager::req_login; the reply comes to res_login.
    void sendLogin(short type, const std::string& accountId, const std::string& secret, unsigned char infoOpen,
                   const std::string& userName, const std::string& userData);
    // What every layer's end of loading does before its own additions.
    void showLoadingEndBase();
    // The first step of every press in the start layout: true (and the "UpdatePlease" popup is
    // open) when the server wants a newer client.
    bool showUpdateIfRequired();
    // The start press of group's button: sound, hide, scene 3 after 0.4 s.
    void pressStart();
    // What every layer's own popup handler does first: closes the top popup, plays the click
    // sound, opens the store page for 105. Returns the press id.
    int handleOwnPopupPress(engine::Ref* sender);
    // Opens the standard popup on floor 1 with text; retryId (0: none) becomes the id of button
    // 105 (and of button 106 when bothButtons is set). errorSound plays the error sound first.
    void openPopup(const engine::MenuCallback& handler, const std::string& text, int retryId, bool errorSound,
                   bool bothButtons = false);
    void setStage(Stage stage);
    // The local store's text under key ("" when absent), and its stored sign-in ("LoginType", -1
    // when none was ever stored).
    static std::string storedText(const char* key);
    static int storedLoginType();
    // The sign-in choice of the social layers, their buttons 106 and 107 of the group, shown or
    // hidden; shown, the road waits for the player ("start_signin_choice").
    void showSignInButtons(bool shown);
    // The loading image shows name, a file of the locale's image folder ("ZQ/<locale>/Image/").
    void showLoadingPicture(const char* name);
    // Forgets the social sign-in (its user and token) and the stored identity, in one write.
    void forgetSignIn();
    // After a social sign-out answered ok: the sign-in buttons again; otherwise the title is
    // built again. Either way the sign-in is forgotten first.
    void signedOut(bool ok);
    // A failed step of the layer's own: the loading image hidden, the road halted, and the
    // standard popup with text whose two buttons reach menuNetworkPopupCallback as retryId.
    void showOwnRetryPopup(const std::string& text, int retryId);

    DefaultDialog* m_pDialog = nullptr;  // a child of the layer
    std::unique_ptr<TiXmlDocument> m_pLayoutDoc;
    int m_iLoginType = -1;
    std::string m_strSNSUserID;
    std::string m_strSNSAccessToken;
    std::string m_strDeviceToken;
    UnitSprite* m_pLoadingImage = nullptr;  // children of the dialog
    UnitSprite* m_pTouchToStart = nullptr;
    BaseButton* m_pStartButton = nullptr;
    // The layer's group of the start layout and its number (the press of its start button is
    // the number plus 105).
    engine::Node* m_pGroup = nullptr;
    int m_iGroup = kRootGroup;

    // The storage popup of a login whose identity could not be saved; its retry saves the
    // identity of reply again and, once saved, goes on to loginEnd.
    void showIdentityNotSaved(const Json::Value& reply);

 private:
    // The relation sync of the social layers works their road with these steps.
    friend class FriendRelationSync;

    struct ChainStep;
    static const ChainStep kChainSteps[8];
    void sendChainStep(int index);
    void onChainReply(int index, CCHttpData* reply);
    void resendPurchase();
    // The error sound and the standard popup with text whose two buttons both send retryId
    // again (none given: the login).
    void showRetryPopup(const std::string& text, int retryId);
    // What a reply that reports maintenance leads to: back to the init scene, or loaded as it is.
    enum class MaintenanceAnswer { Leave, Load };
    // Who reads the reply's result: the caller (Own), or the judgement, for which "success" not
    // true is a refusal answered by the retry popup of retryId with the code's text (Refuse).
    enum class ResultAnswer { Own, Refuse };
    // The shared judgement of a reply: true when value holds an answer to use; otherwise the
    // transport, 404 or refusal popup (with retryId), the debug report or the way back to the
    // init scene has been shown.
    bool acceptReply(const char* command, CCHttpData* reply, int retryId, MaintenanceAnswer maintenance,
                     Json::Value& value, ResultAnswer result = ResultAnswer::Own);
    void showLoginRefused(int errcode);

    Stage m_eStage = Stage::Building;
    // The chain step whose reply is awaited (0 to 7), -1 when none.
    int m_iChainStep = -1;
    bool m_bLoginAwaited = false;
    bool m_bPurchaseAwaited = false;
    bool m_bPushAwaited = false;
    // What follows the open debug-report popup (see sendDebugData).
    std::function<void()> m_afterDebugReport;
    bool m_bDebugReportAwaited = false;
    void leaveDebugReport();
};
