#pragma once
// The battle layer of scene 4: the battle dialog built from "ZQBattleGame.xml", the battle's
// engine-free flow with its generator, and the view that presents it. The flow decides; the layer
// drives it one frame at a time (FrameMove), hands it the dialog's buttons and keeps its save
// points. It holds no battle rule of its own. While it is on the stage it takes touches (priority
// 0, not swallowed): each touch point is brought into board units and handed to the flow, and the
// board's pictures follow the flow's board and drag every frame.
//
// The won battle is reported to the game server ("dungeon_clear", or "update_score" in the
// ranking zone) and its reply applied before the main menu is shown. The battle's record (the
// in-progress mark and the resume snapshot) ends only once the server has answered: a report lost
// to the network is sent again by the popup's button, and a kill before that resumes the battle
// at its report, which is then sent again.
//
// Trace: "battle_view_ready" (states, dialog, seed) once set up, "battle_save_point" (state,
// turn, saved, the battle's digest), "battle_result" (won, cmd) when the report is sent,
// "battle_report_reply" (cmd, outcome, errcode), "battle_record_ended", "battle_leave" (scene) and
// "battle_retry" when the flow asks for it; the view traces the steps. GL thread only.
//
// A lost battle offers a continue for soul stars ("dungeon_retry"; free in zone 0), a give-up
// and, when the balance is short, the in-battle soul star shop: the store's products, the store
// purchase through the host and "buy_soulstar" with the store's proof. The proof stays in the
// pending-purchase keys (one save) until the server has credited it. Every request waits for
// its own reply: a reply that nobody waits for any more (a second one, or one after the layer
// moved on) is ignored. While the layer lives it sends the connect log every 300 s.
//
// The continue and the shop trace "battle_continue_popup", "battle_continue_reply",
// "battle_continued", "battle_shop_list", "battle_store_answer", "purchase_keys_saved",
// "buy_soulstar_sent", "buy_soulstar_reply", "purchase_credited", "battle_debug_report" and
// "battle_connect_log".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "game/zq/data/PurchaseItem.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleParticles.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/shop/PremiumPurchase.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/CardRecords.h"
#include "uicontrol/cclistview/BuffTableViewCell.h"

class CCHttpData;
class PopupDialog;

class ZQTutorialData;

class ZQBattleLayer final : public engine::Layer, public BattleFlowHost, public BuffListOwner {
 public:
    static constexpr const char* kLayout = "ZQBattleGame.xml";
    // The dialog's parts the battle finds by tag.
    static constexpr int kTopPart = 51000;
    static constexpr int kFieldPart = 52000;
    static constexpr int kBoardPart = 53000;

    // A layer that plays setup with the battle generator seeded once with seed (autoreleased;
    // null when the engine layer cannot be made). Nothing is built before InitView.
    static ZQBattleLayer* create(const BattleSetup& setup, long seed);
    // The tutorial data a battle speaks from when the game holds no player's data (a battle
    // played on its own, as the host's battle run does); null for none. Not owned; it must
    // outlive the battles that use it.
    static void setStandInTutorialData(ZQTutorialData* data);
    ~ZQBattleLayer() override;

    std::string className() const override { return "ZQBattleLayer"; }

    // Builds the dialog (a missing or broken layout leaves an empty dialog, and every part the
    // battle looks up reads as absent), makes the flow, schedules FrameMove and enters state 1.
    // False when the engine layer failed; the scene then shows empty.
    bool InitView();
    // The battle InitView resumes from this running snapshot instead of starting afresh (the
    // saved board, HP, members, enemies and buff icons); a snapshot the flow refuses starts the
    // battle afresh.
    void setResume(Json::Value running) { resume_ = std::move(running); }
    bool resumed() const { return resumed_; }
    // The top counters (coins and the two item counts; on a resume counted again from the
    // enemies already dead) and the member views (element icons and frames, skill gauges,
    // hidden attack counters, the strategy-card view and the party HP counter counting up).
    void InitTopDialog();
    void InitAvatar();
    ZQBattleParticles& particles() { return particles_; }
    // The frame driver: the flow's frame step.
    void FrameMove(float dt);
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;
    // The battle dialog's buttons, by the pressed node's tag.
    void menu_Callback(engine::Ref* sender);
    // The next buttons of the tutorial's speech popups, by the pressed item's tag.
    void callback_TutorialPopup(engine::Ref* sender);

    BattleFlow* flow() { return flow_.get(); }
    ZQBattleView* view() { return view_.get(); }
    ZQBattleBoardView* boardView() { return &board_; }
    DefaultDialog* battleDialog() const { return dialog_.get(); }
    long seed() const { return seed_; }

    // ---- BattleFlowHost.
    void SaveBattlePoint(BattleFlow& flow) override;
    void callback_ResultBattle() override;
    int& skillUniqueCounter() override;
    int& funcUniqueCounter() override;
    // The game data's score record (none without game data: the flow keeps its own).
    ZQUserRankingData* rankingScore() override;
    // The game data's seen-card marks (no game data: every card counts as seen).
    bool noteEnemySeen(int enemyId) override;
    void saveSeenCards() override;

    // ---- The result report and the battle's popups (ZQBattleLayer_result.cpp).
    // Popup actions of menu_PopupCallback used by the report's error popups.
    static constexpr int kActionClose = 105;
    static constexpr int kActionLeaveToMainMenu = 106;
    static constexpr int kActionSignInAgain = 118;
    // Actions of menu_NetworkPopup: send the report (or the continue request) again. They are
    // none of the popup buttons' own ids (105, 106) nor an action of the continue or the shop
    // (107 to 123), so a button left untagged can never send one, and a report's popup never a
    // paid continue.
    static constexpr int kActionResendClear = 131;
    static constexpr int kActionResendRetry = 132;
    static constexpr int kActionResendScore = 133;

    bool rankingZone() const;
    void res_dungeon_clear(CCHttpData* reply);
    void res_update_score(CCHttpData* reply);
    void callback_SaveDownloadedImageFile(CCHttpData* reply);
    void menu_NetworkPopup(engine::Ref* sender);
    void menu_PopupCallback(engine::Ref* sender);
    // Throws the resume snapshot away (backup object, the "S" element and the set-up snapshot).
    void ClearSaveGameData();
    // The in-progress mark cleared, the snapshot thrown away and the battle entry forgotten.
    void EndBattleRecord();
    // Leaves the battle for scene id (3 the main menu, 1 the init scene).
    void LeaveBattle(int scene);
    // The waiting popup of a request on the first floor.
    void ShowWaitingPopup();
    // The error sound and "ZQDefualtPopup.xml" on the first floor with text in label 300; both
    // its buttons are re-tagged to action (0: kActionClose), so neither answer falls through to
    // an action of its own.
    void ShowMessagePopup(const std::string& text, const engine::MenuCallback& handler, int action);
    // The network popup offering resendAction again (one of the kActionResend ids): both buttons
    // send it; menu_NetworkPopup acts only on the resend the open popup offers.
    void ShowResendPopup(const std::string& text, int resendAction);
    // The node every battle popup is added to: the battle dialog, else the layer.
    engine::Node* popupParent();
    // True while a report was sent and its reply has not come.
    bool reportPending() const { return reportPending_; }

    // ---- Continue after a defeat (ZQBattleLayer_continue.cpp).
    // Seconds between two connect logs.
    static constexpr float kConnectLogSeconds = 300.0f;
    // The continue popup (zone 0: the free-continue popup); nothing is charged until a choice.
    void ShowRetryPopup() override;
    void ShowRetryNotPopup();
    void ShowRetryFailPopup();
    // The quit popup of the battle dialog's quit button: the question, and the map with the stage
    // line; its buttons close it (105) or open the give-up popup (112). Once while it stands.
    void ShowQuitPopup(int stageNumber, int stageCount);
    void res_dungeon_retry(CCHttpData* reply);
    // The debug-report popup of an unreadable reply, its handler and the report's reply.
    // Whichever the answer (once the report has gone), wayOn runs: the report's or the
    // continue's resend offered again; without one the battle goes on where it was.
    void sendDebugData(std::function<void()> wayOn = {});
    // The battle's replies on the shared ladder: the battle closes its waiting popup and keeps the
    // server version and the result for each reply to read; unreadable answers go to its report.
    screenkit::ReplyLadder replyLadder(const char* command);
    // The ladder of the battle's report (dungeon_clear, update_score): code gets the reply's
    // "errcode"; a failed transport offers resendAction.
    screenkit::ReplyLadder reportLadder(const char* command, int resendAction, int& code);
    // A maintenance answer to a reply of the battle: the record ends and the scene goes to init.
    void leaveForMaintenance();
    void sendDebugDatauPopupCallback(engine::Ref* sender);
    void res_senddebugdata(CCHttpData* reply);
    void schedule_PerFiveMinutesProcess(float dt);
    bool leaving() const { return leaving_; }
    // The continue's figures as the game data hold them (0 without game data).
    int continuePrice() const;
    int premiumBalance() const;

    // ---- The in-battle soul star shop (ZQBattleLayer_purchase.cpp).
    void ShowBuySoulStarPopup();
    void res_get_shop_iteminfos(CCHttpData* reply);
    void req_checkErrorbuySoulStar(bool ok, const char* text, const char* extra);
    void menu_ChargingSoulStarPopup(engine::Ref* sender);
    void callback_DrawListItem(DefaultDialog* cell, int row, int number);
    void req_buy_soulstar(bool ok, const char* text, const char* extra);
    void res_buy_soulstar(CCHttpData* reply);
    const std::vector<_ST_PURCHASEITEM>& products() const { return purchase_.products(); }
    int chosenRow() const { return purchase_.chosenRow(); }

    // ---- Skills fired by hand (ZQBattleLayer_skills.cpp).
    // A member's skill button (events 1 began, 2 tapped, 3 long touch, 4 released after one):
    // a touch that began runs the checks and opens the skill popup.
    bool callback_TargetSkill(int event, int slot, float x, float y);
    // A touch on a member's portrait (index 0 to 4) or the strategy-card view's (6): a tap opens
    // the member's card information or the strategy cards' popup where the battle allows it; a
    // long touch is claimed and does nothing; an empty slot opens nothing.
    bool callback_TargetAvatarInfo(int event, int index, float x, float y);
    void ShowSkillPopup(int slot);
    // The skill popup: 105 cancel, 106 use.
    void callback_SkillPopup(engine::Ref* sender);
    // The strategy-card popup, when the battle has strategy cards.
    void ShowSecretPlanCardInfoPopup();
    void menu_SecretPlanPopup(engine::Ref* sender);
    // Plays the strategy card: its cost and skill checked, then "dungeon_usehiddencard" (a
    // tutorial battle plays it at once).
    void PlaySecretPlan(int cardId);
    void res_used_strategy(CCHttpData* reply);
    int chosenSecretPlan() const { return chosenSecretPlan_; }
    // The battle-information popup: the skills in force and the enemies defeated so far (the
    // battle dialog's info button).
    void ShowSkillInfoPopup();
    const std::vector<_ST_APPLY_SKILL>& infoRows() const { return infoRows_; }
    bool strategyPending() const { return strategyPending_; }
    // ---- BuffListOwner: the information popup's list (a table of type 3) draws its rows from
    // the rows the popup was opened with; a skill row's texts come from the battle's definition.
    const std::vector<BuffRow>& getBuffRows() const override { return buffRows_; }
    const BuffSkill* getBuffSkill(const BuffRow& row) const override;

 private:
    void sendReport(bool ranking);
    void closeFirstFloor();
    std::string secretPlanDescription(int cardId) const;
    void showSkillRefusal(const SkillCheck& check, const std::string& noTargetText, const std::string& notNowText);
    void closeSecretPlanPopup();
    // The skill popup's show: the looping skill box with the member's card, element colour, the
    // skill's name and its script scrolling by, the drag and the use button over the board, and on
    // the skill tutorial's first step the arrow and tip at the use button. False (a bare popup)
    // when the box's motion or the member is missing.
    bool decorateSkillPopup(engine::Node* popup, const _ST_SKILL_ATTRIBUTE* member, const _ST_SKILL_NAME& names);
    // The map of the skill tutorial.
    static constexpr int kSkillTutorialMap = 50002;
    // The information rows made into the list's rows, with their skills' definitions.
    void fillBuffRows();
    // A row of the strategy-card list ("StrategyList"); a negative column chooses the row.
    void drawStrategyListItem(DefaultDialog* cell, int row, int column);
    ZQBattleLayer(const BattleSetup& setup, long seed);

    // The tag a battle popup's button is given for an action: 1000 + action (read back by
    // screenkit::actionOf).
    static constexpr int actionTag(int action) { return 1000 + action; }
    // A message popup of file on the first floor whose buttons both take action.
    void showNotice(const char* file, const std::string& text, int action, bool errorSound);
    void sendRetry();
    void continued(bool paid);
    void giveUp();
    void showChargeList();
    void buyChosenProduct(bool retry);
    // Keeps the store's proof in the pending-purchase keys, then sends it; when the keys cannot be
    // written, the storage popup's retry tries again before anything is sent.
    void savePurchaseThenSend();
    // The kept proof sent again (the resend of a lost or refused answer).
    void sendBuySoulStar();
    void showFirstPurchaseOrList(bool firstPurchase);
    // The continue's and the shop's actions of menu_PopupCallback; false for another action.
    bool continueAction(int action);

    BattleSetup setup_;
    long seed_;
    EngineBattleRandom random_;
    engine::WeakRef<DefaultDialog> dialog_;
    // The quit and the information popups while they stand (each is opened once).
    engine::WeakRef<engine::Node> quitPopup_;
    engine::WeakRef<engine::Node> infoPopup_;
    std::optional<Json::Value> resume_;
    bool resumed_ = false;
    ZQBattleParticles particles_;
    std::unique_ptr<ZQBattleView> view_;
    ZQBattleBoardView board_;
    bool reportPending_ = false;
    bool leaving_ = false;
    // The resend the open network popup offers (0: none).
    int offeredResend_ = 0;
    // What follows the open debug-report popup (see sendDebugData).
    std::function<void()> afterDebugReport_;
    void leaveDebugReport();
    // The ladder's answer to an unreadable reply whose step the popup of resendAction repeats.
    void reportUnreadable(int resendAction);
    // The requests and store calls whose answers the layer waits for.
    bool retryPending_ = false;
    bool debugReportPending_ = false;
    bool shopListPending_ = false;
    // The shop: the store platform, the last product list, the choice and the kept proof.
    PremiumPurchase purchase_;
    int chosenSecretPlan_ = 0;
    bool strategyPending_ = false;
    SecretPlanCardRecord pendingSecretPlan_;
    std::vector<_ST_APPLY_SKILL> infoRows_;
    // The information rows as the list draws them, and the definitions of their skills (by row).
    std::vector<BuffRow> buffRows_;
    std::vector<BuffSkill> buffSkills_;
    // Last, so that it goes first: it holds references to the generator and the view.
    std::unique_ptr<BattleFlow> flow_;
};
