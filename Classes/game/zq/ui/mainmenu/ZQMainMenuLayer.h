#pragma once
// The main menu's frame: the root dialog of "ZQMainMenu.xml" with the top bar (51000), the bottom
// bar (53000), the chat bar (48000, on the top bar) and the current middle screen (52000).
//
//   building    CreateUI builds the frame, redraws both bars and opens the first screen
//               (chooseFirstScreen); the home screen also starts the five-minute connect log.
//   routing     every button of the main menu, bars and middle screen alike, reaches menuCallback
//               first: the version gate and the popup gate stand before everything; the bars are
//               served here and every other press goes on to the current middle screen.
//   switching   a bar's press, the back button and the back key switch screens through the
//               refresh gate: player data refreshed under 300 s ago switches at once, older data
//               is first asked for ("get_recently_data") and its answer switches.
//   popups      the frame's general popups answer in menuPopupCallback; the debug report of an
//               unreadable reply in sendDebugDatauPopupCallback.
//   stamina     the PVE and PVP pools (counters 403 and 404, countdowns 331 and 332) regenerate a
//               point every 600 s of server time (StaminaPool) and count down once a second; the
//               energy buttons 106 and 107 open the paid recovery ("ZQRecoverEnergyPopup.xml").
//   player      the information button 105 asks for the PVP record and opens the player's
//               summary ("ZQMyInfoPopup.xml") with it.
//   chat        the frame decides when the game's chat connects (connectToChatSrv), retries a
//               failed guild-chat connection on one countdown (action 50), opens the chat's room
//               list and room popups and answers their buttons, and resets the chat bar 48000
//               (ZQMainMenuLayer_chat.cpp).
//
// The layer's slots for its root dialog are weak (it is a child of the layer). Missing bars or
// widgets make their redraws do nothing. GL thread only.

#include <functional>
#include <memory>
#include <string>

#include <json/value.h>
#include <tinyxml.h>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/ui/mainmenu/StaminaPool.h"
#include "uicontrol/BaseDialog.h"

class BaseCounter;
class CCHttpData;
class PopupDialog;
class ZQMainMenuScene;
class ZQUserGameData;

class ZQMainMenuLayer : public engine::Layer {
 public:
    // Seconds since the last refresh under which a screen switch needs no new player data.
    static constexpr long long kRefreshSeconds = 300;
    // Frame popup ids (menuPopupCallback).
    static constexpr int kPopupClose = 105;
    static constexpr int kPopupExit = 106;
    static constexpr int kPopupUpdate = 107;
    static constexpr int kPopupCloseWebView = 108;
    // The tag of the pending chat connection's action.
    static constexpr int kChatConnectActionTag = 50;
    // Layouts and screen names the frame's parts share.
    static constexpr const char* kQuestionPopupLayout = "ZQDefualtPopup2.xml";
    static constexpr const char* kPremiumShopLayout = "ZQShop_BuyRazideRadeMiddleDialog.xml";
    static constexpr const char* kPartyScreen = "TEAM_UNITORGANIZATION";
    static constexpr const char* kPartyCardSelectScreen = "TEAM_UNITORGANIZATION_CARDSELECT";

    // A layer with the back key on; null when the engine layer cannot be set up.
    static ZQMainMenuLayer* create(ZQMainMenuScene* scene);
    ZQMainMenuLayer() = default;
    // Turns the back key on, reads the login type, starts the once-a-second check and observes
    // the chat's reconnect notice.
    bool init() override;
    ~ZQMainMenuLayer() override;

    std::string className() const override { return "ZQMainMenuLayer"; }

    // Plays the menu music and builds the frame (CreateUI).
    bool initView();
    void CreateUI();

    // ---- Redraws of the bars.
    void UpdateMainMenuTopData();
    void UpdateMainMenuBottomData();
    void UpdateMainMenuSocialCount();
    void UpdateMainMenuGuildBattleStatus();
    // Shows value (out of maximum) on counter at once, without counting; nothing without one.
    static void showCounter(BaseCounter* counter, int value, int maximum);

    // ---- Stamina.
    // Both pools' refreshes, then the energy buttons.
    void UpdateStaminaData();
    // Regenerates the pool up to the server's time now, redraws it and (re)starts its timer.
    void UpdatePVEStaminaData();
    void UpdatePVPStaminaData();
    // The pools' once-a-second countdowns; each tick counts one second, whatever dt says.
    void schedule_PVEStaminaTimer(float dt);
    void schedule_PVPStaminaTimer(float dt);
    // The paid recovery: its popup when points are missing, else the pool's "full" popup.
    void showRecoverPVEEnergyPopup();
    void showRecoverPVPEnergyPopup();
    void updateRecoverEnergyPopupData(bool pve);
    void menuRecoverPVEEnergyPopupCallback(engine::Ref* sender);
    void menuRecoverPVPEnergyPopupCallback(engine::Ref* sender);
    void res_set_charge_pve_energy(CCHttpData* reply);
    void res_set_charge_pvp_energy(CCHttpData* reply);
    const StaminaCountdown& countdown(bool pve) const { return pve ? m_pveCountdown : m_pvpCountdown; }
    int recoveryCount() const { return m_nRecoverCount; }
    int recoveryPrice() const { return m_nRecoverPrice; }

    // The connect log, every 300 s once the home screen opened first; its answer is not read.
    void schedule_PerFiveMinutesProcess(float dt);

    // ---- The player information popup: "ZQ/en/xml/ZQMyInfoPopup.xml" on the first floor, filled
    // from the game data and the PVP record (the rank is not shown). Missing widgets are skipped;
    // without a leader card only the nickname and the frame's width are set.
    void showMyInfoPopup(int rank, int wins, int losses);

    // ---- The chat (ZQMainMenuLayer_chat.cpp).
    // The countdown's start: a failed guild connection is tried again after this many steps of 1 s.
    static constexpr int kChatRetrySeconds = 181;
    // The data of the retry action's steps.
    static constexpr int kChatStepReconnect = 10;
    static constexpr int kChatStepCountdown = 3;
    // The connection policy. Mode 1 (guild only) asks for a reconnection in 0.5 s unless the retry
    // action runs; mode 2 (guild only) restarts it as such a reconnection. Any other mode keeps
    // the connection only for a guild request while the chat is connected in a guild room (done
    // then runs at once with true), else closes the chat, binds it to the frame, gives it the
    // player's record and starts connecting to the login's "wstrChatIP" ("host:port"; a malformed
    // one is a failed connection). That attempt never blocks: its outcome comes from a later
    // poll step, where a guild request has the guild room entered once registered, or shows
    // "TimeOut" and starts the countdown; then done runs with the outcome. Nothing runs once the
    // frame is gone, or when the chat is closed or joined again first.
    void connectToChatSrv(bool guild, int mode, MainMenuEnv::ChatJoinDone done = nullptr);
    // A step of the retry action: data 10 reconnects (guild), data 3 counts down one second.
    void callbackND_tryChatConnect(engine::Node* node, void* data);
    // The chat's notice that a guild connection was lost: a reconnection in 0.5 s.
    void callback0_tryChatConnect(engine::Ref* object);
    // Opens the room list (room false) or the room popup on floor 1; nothing unless connected.
    void showChatTableView(bool room);
    // Binds the chat to the frame again and refills the guild mini chat; nothing unless connected.
    void flushChatMessage();
    // Resets the chat bar 48000: its parts hidden, its line "ChatTouch" when both flags are false.
    void showMiniChat(bool open, bool connected);
    void menuChatRoomCallback(engine::Ref* sender);
    void menuChatRoomListCallback(engine::Ref* sender);
    void menuChatTimeOutCallback(engine::Ref* sender);
    int chatRetrySeconds() const { return m_nChatRetrySeconds; }
    bool chatRetryRunning() const { return actionByTag(kChatConnectActionTag) != nullptr; }

    // ---- The notice popup (ZQMainMenuLayer_notices.cpp): the server's notices one at a time by
    // index, newest first, paged by 106 and 107. asked: the ETC menu's request (nothing found shows
    // "strNothingNotice"); otherwise the home screen's chain, which goes on when the popup closes
    // or the walk finds nothing. The walk skips empty rows up to the last known count and a bound.
    void createNoticeData(bool asked);
    void req_get_notice();
    void res_get_noticelist(CCHttpData* reply);
    void showNoticePopup(const Json::Value& body);
    void menuNoticePopupCallback(engine::Ref* sender);
    void menuNoticeMessageCallback(engine::Ref* sender);

    // ---- What the game asks of the frame.
    void resetIdleTime() { m_nRefreshSeconds = 0; }
    void cancelChatConnect() { stopActionByTag(kChatConnectActionTag); }
    // Offers the debug report of the last reply ("ServerResponseDataError"; yes sends it); wayOn
    // runs once the offer is declined or the report's answer came.
    void sendDebugData(std::function<void()> wayOn = {});

    // ---- Presses.
    void menuCallback(engine::Ref* sender);
    void menuPopupCallback(engine::Ref* sender);
    void sendDebugDatauPopupCallback(engine::Ref* sender);
    // The home screen's chain goes on after the notices it asked for (nothing when the ETC menu asked).
    void goOnWithHomeChain();
    // Runs (once) what waited on the debug report.
    void leaveDebugReport();
    void keyBackClicked() override;
    // The root's list-cell drawer: hands the cell to the current middle screen.
    void DrawListItemCallback(DefaultDialog* cell, int row, int column);

    // ---- Screen switching.
    // The party composition screen saves its party and then opens layout (kept as the next middle
    // layout meanwhile).
    void req_party_change(const std::string& layout);
    void initTeamArray();
    // Opens file through the refresh gate.
    void changeThroughRefreshGate(const std::string& file);
    // The layout waiting for the refresh answer; empty when none.
    const std::string& pendingLayout() const { return m_strPendingLayout; }

    // ---- Replies.
    void res_get_recently_data(CCHttpData* reply);
    // The player-information answer: judged, then the information popup with its record.
    void res_get_ranks_pvpinfo(CCHttpData* reply);
    void res_senddebugdata(CCHttpData* reply);

    DefaultDialog* rootDialog() const { return m_pRootDialog.get(); }
    int refreshSeconds() const { return m_nRefreshSeconds; }
    // The local store's login type when the frame was built (0 without one).
    int loginType() const { return m_nLoginType; }

    ZQMainMenuLayer(const ZQMainMenuLayer&) = delete;
    ZQMainMenuLayer& operator=(const ZQMainMenuLayer&) = delete;

 private:

    engine::Node* bar(int tag) const;
    // The current middle screen (the root's child 52000) and its layout name.
    DefaultDialog* currentScreen() const;
    std::string currentName() const;
    std::string currentAttribute(const char* name) const;

    // Opens file as the middle screen now, fed parameter (empty: none).
    void openMiddle(const std::string& file, const std::string& parameter = {});
    void openFirstScreen(ZQUserGameData& game);
    // True (and the "UpdatePlease" popup is open) when the server requires a newer client.
    bool showUpdateIfRequired();
    // True when a popup or the card popup stands over the frame.
    bool popupShown() const;
    // Opens the frame's standard popup ("ZQDefualtPopup.xml" on floor 1) with text.
    void showFramePopup(const std::string& text, bool errorSound);

    void pressTopBar(engine::Ref* sender, int id);
    void pressBottomBar(engine::Ref* sender, int id);
    void pressBack(const std::string& backTarget);
    void sendChatText();
    void forward(engine::Ref* sender);

    // The duties the frame schedules.
    void refreshMainMenuMiddleLayout(float dt);

    // The chat (ZQMainMenuLayer_chat.cpp).
    engine::Node* chatBar() const;
    // Runs the retry action: a delay, then the step of data (at most one runs: any other stops).
    void runChatStep(float delay, int data);
    // Join's outcome for a guild request.
    void guildChatJoined(bool connected);
    void closeChatPopup();
    void openChatRoomList();
    PopupDialog* openChatRoom();

    // Stamina (ZQMainMenuLayer_stamina.cpp).
    StaminaCountdown& countdownOf(bool pve);
    void refreshPool(bool pve);
    void tickPool(bool pve);
    void updateEnergyButtons();
    void showRecoverPopup(bool pve);
    void pressRecover(bool pve, int id);
    void buyRecovery(bool pve);
    void chargeAnswer(bool pve, CCHttpData* reply);

    engine::WeakRef<DefaultDialog> m_pRootDialog;
    std::unique_ptr<TiXmlDocument> m_pLayoutDoc;
    int m_nRefreshSeconds = 0;
    // The notice walk: the index shown (0 the newest), the server's count, whether the ETC menu
    // asked, and the empty rows skipped in this walk.
    int m_nNoticeIndex = 0;
    int m_nNoticeCount = 0;
    bool m_bNoticeAsked = false;
    int m_nNoticeSkipped = 0;
    // What follows the open debug-report popup (see sendDebugData).
    std::function<void()> m_afterDebugReport;
    int m_nLoginType = 0;
    std::string m_strPendingLayout;
    StaminaCountdown m_pveCountdown;
    StaminaCountdown m_pvpCountdown;
    // The recovery popup's choice while it is open: points and their premium-currency price.
    int m_nRecoverCount = 0;
    int m_nRecoverPrice = 0;
    int m_nChatRetrySeconds = 0;
};
