// The battle layer after a defeat: the continue, free-continue, give-up and not-enough popups,
// the "dungeon_retry" exchange, the battle popups' common handler, the debug report of an
// unreadable reply and the connect log.

#include <algorithm>
#include <string>

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "network/CCHttpData.h"
#include "platform/CCInAppPurchase.h"
#include "platform/JsonRead.h"
#include "platform/RBWebView.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

// Shared by showNotice and by the debug report's popup, which attach different handlers to it.
// Each re-tags its buttons 105 and 106, so what a press means depends on who opened the popup.
constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
constexpr const char* kRetryPopup = "ZQBattleGmae_RetryPopup.xml";
constexpr const char* kRetryNotPopup = "ZQBattleGmae_RetryNotPopup.xml";
constexpr const char* kRetryFailPopup = "ZQBattleGmae_RetryFailPopup.xml";
constexpr const char* kQuitPopup = "ZQBattleGmae_QuitPopup.xml";
// The server's code of a continue that costs more than the player has.
constexpr int kNotEnoughCurrency = 11017;

}  // namespace

// ---------------------------------------------------------------- shared popups

void ZQBattleLayer::showNotice(const char* file, const std::string& text, int action, bool errorSound) {
    // The action travels in the button's tag: action 110 gives both buttons tag 1110, and the
    // handler gets 110 back through actionOf.
    screenkit::PopupDescription notice(file);
    notice.withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback))
        // Both answers of the message layout mean the one action: its second button must not fall
        // through to an action of its own.
        .withButton(105, actionTag(action))
        .withButton(106, actionTag(action));
    // An empty text leaves the layout's text label untouched. The guest notice of action 111 can
    // come here that way, when the publisher is neither 0 nor 1.
    if (!text.empty()) notice.withText(text);
    if (errorSound) notice.withErrorSound();
    screenkit::openPopup(popupParent(), notice);
}

// ---------------------------------------------------------------- the continue popups

int ZQBattleLayer::continuePrice() const {
    // A price of 0 without game data also passes the balance check of action 107, since 0 is not
    // below 0; the request then goes out with player 0 and key 0.
    ZQUserGameData* data = gameData();
    return data ? data->getZQUserBattleData()->GetRetryRazideRade() : 0;
}

int ZQBattleLayer::premiumBalance() const {
    ZQUserGameData* data = gameData();
    return data ? data->getZQUserCommonData()->GetRazideRadeCount() : 0;
}

void ZQBattleLayer::ShowRetryPopup() {
    const bool free = setup_.zone == 0;
    engine::trace::emit("battle_retry", {});
    engine::trace::emit("battle_continue_popup",
                        {{"free", free}, {"price", continuePrice()}, {"balance", premiumBalance()}});
    // The free continue needs no request: both buttons carry action 113, which runs
    // continued(false) directly, so the balance is neither checked nor changed.
    if (free) {
        showNotice(kMessagePopup, screenkit::text("BattleRetry1"), 113, false);
        return;
    }
    screenkit::openPopup(popupParent(), screenkit::PopupDescription(kRetryPopup)
                                            .withText(screenkit::text("BattleRetry1"))
                                            .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback)));
    // The label is addressed by tag alone, without naming a popup, so the popup has to be open
    // first. The text takes the price and then the balance, in that order.
    LayoutManager::getLayoutManager()->setUnitTTFinPriorityPopupDialog(
        301, SafeFormat::format(screenkit::text("BattleRetry2"), continuePrice(), premiumBalance()));
}

void ZQBattleLayer::ShowRetryNotPopup() {
    LayoutManager* layout = LayoutManager::getLayoutManager();
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kRetryNotPopup)
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback)));
    ZQUserGameData* data = gameData();
    // The ranking zone shows the summed score in label 304 in place of the coins, experience and
    // cards, and returns before the error sound. A layout without node 200 is tolerated.
    if (setup_.zone == kRankingZone) {
        layout->setUnitTTFinPriorityPopupDialog(300, screenkit::text("BattleRetryNot2"));
        if (auto* image = screenkit::child<engine::Node>(popup, 200)) image->setVisible(false);
        const int score = data ? data->getZQUserRankingData()->SumRankingData() : 0;
        layout->setUnitTTFinPriorityPopupDialog(304, SafeFormat::format(screenkit::text("GetPoint"), score));
        return;
    }
    layout->setUnitTTFinPriorityPopupDialog(300, screenkit::text("BattleRetryNot"));
    // What the battle has picked up so far: the coins, and the souls with the strategy cards.
    const BattleCombat* drops = flow_ ? &flow_->combat() : nullptr;
    // The coins and the card count come from the running flow's combat state, while the experience
    // in label 301 comes from the game data. Each falls back to 0 on its own when its source is
    // absent.
    layout->setUnitTTFinPriorityPopupDialog(302, SafeFormat::format("%d", drops ? drops->gainCoins : 0));
    layout->setUnitTTFinPriorityPopupDialog(
        301, SafeFormat::format("%d", data ? data->getZQUserBattleData()->GetClearMapExp() : 0));
    layout->setUnitTTFinPriorityPopupDialog(
        303, SafeFormat::format(screenkit::text("strCardCountText"), drops ? static_cast<int>(drops->gainSouls) : 0));
    screenkit::sound(screenkit::kErrorSound);
}

void ZQBattleLayer::ShowRetryFailPopup() {
    screenkit::openPopup(popupParent(), screenkit::PopupDescription(kRetryFailPopup)
                                            .withText(screenkit::text("BattleRetryFail"))
                                            .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback)));
}

void ZQBattleLayer::ShowQuitPopup(int stageNumber, int stageCount) {
    // The reference is weak and reads null again once the popup has gone, so closing it needs no
    // reset here and the quit button works again.
    if (quitPopup_.get()) return;
    PopupDialog* popup = screenkit::openPopup(
        popupParent(), screenkit::PopupDescription(kQuitPopup)
                           .withText(screenkit::text("BattleQuit"))
                           .withHandler(engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback)));
    // When the popup could not be opened this stores null, so the guard above lets the next press
    // try again.
    quitPopup_ = popup;
    // For a stage line named A, stage 2 of 5 gives "[ A, 2/5 ]".
    const std::string line = SafeFormat::format("[ %s, %d/%d ]", setup_.stageLineName().c_str(), stageNumber, stageCount);
    LayoutManager::getLayoutManager()->setUnitTTFinPriorityPopupDialog(301, line);
    engine::trace::emit("battle_quit_popup", {{"opened", popup != nullptr}, {"line", line}});
}

// ---------------------------------------------------------------- the popups' handler

bool ZQBattleLayer::continueAction(int action) {
    // False hands the action back to the caller. 118 lies inside the range but belongs to the
    // sign-in popup, and 105, 106 and the resend ids 131 to 133 fall outside it. A new continue or
    // shop action must fit these bounds or they have to be widened.
    if (action < 107 || action > 123 || action == 118) return false;
    // A second press while the request or store call of the first waits does nothing more.
    const bool waiting = (action == 107 && retryPending_) || ((action == 116 || action == 119) && shopListPending_) ||
                         (action == 120 && purchase_.replyAwaited()) ||
                         ((action == 115 || action == 121) && purchase_.storeAwaited());
    // True although nothing is done: the action is one of this group, so the caller must not try
    // it as something else. Returning before closeFirstFloor also keeps the waiting popup up.
    if (waiting) return true;
    LayoutManager* layout = LayoutManager::getLayoutManager();
    ZQUserGameData* data = gameData();
    // Every action but the store purchase's first closes the popup it came from.
    if (action != 115) closeFirstFloor();
    // The old popup is closed before the switch because most cases open the next one on the same
    // floor; closing afterwards would take down the new popup instead.
    switch (action) {
        case 114:
            // Set before anything else, so that a late continue reply is dropped and a pending
            // debug report does not run its follow-up while the battle is being left.
            leaving_ = true;
            EndBattleRecord();
            if (data) data->getZQUserBattleData()->Clear();
            LeaveBattle(kSceneInit);
            break;
        case 107:
            // An equal balance is enough: price 5 with balance 5 sends the request, balance 4
            // opens the fail popup. This is only the local view; the server can still refuse with
            // kNotEnoughCurrency.
            if (premiumBalance() < continuePrice()) {
                ShowRetryFailPopup();
            } else {
                sendRetry();
            }
            break;
        case 108:
        case 112:
            // Nothing is given up yet. This popup only asks, and the battle ends with action 109.
            ShowRetryNotPopup();
            break;
        case 109:
            giveUp();
            break;
        case 110:
            // Also the way back from the error notices of the continue reply and from the guest
            // notice, so the player returns to the choice with the price and balance read afresh.
            ShowRetryPopup();
            break;
        case 111: {
            // Without game data the player counts as not signed in. Test mode opens the shop
            // regardless of the login type.
            const bool signedIn = data && data->getIntValue("LoginType") != 0;
            if (signedIn || layout->getIsTestMode()) {
                ShowBuySoulStarPopup();
                break;
            }
            // Without a context the publisher is -1, which matches neither text, so the notice
            // opens with the layout's own wording.
            const int publisher = GameContext::getCtx() ? GameContext::getCtx()->getPublisher() : -1;
            std::string text;
            if (publisher == 0) text = screenkit::text("strGuestBuyRazideradeDesFacebook");
            if (publisher == 1) text = screenkit::text("strGuestBuyRazideradeDes");
            showNotice(kMessagePopup, text, 110, false);
            break;
        }
        case 113:
            continued(false);
            break;
        case 115:
            buyChosenProduct(false);
            break;
        case 116:
        case 119:
            ShowBuySoulStarPopup();
            break;
        case 117:
        case 122:
            showChargeList();
            break;
        case 120:
            // Sends the kept proof again without going back to the store, so a lost answer does
            // not lead to a second purchase.
            ShowWaitingPopup();
            sendBuySoulStar();
            break;
        case 121:
            buyChosenProduct(true);
            break;
        case 123:
            RBWebView::sharedWebView()->removeWebView();
            ShowBuySoulStarPopup();
            break;
        default:
            break;
    }
    return true;
}

void ZQBattleLayer::giveUp() {
    ZQUserGameData* data = gameData();
    // The mark and the snapshot both go before the zone is looked at, so a battle given up is not
    // offered for resuming in either case.
    if (data) data->setIntValue("IsPlaying", 0);
    ClearSaveGameData();
    // Returns without clearing the battle data or changing the scene, because the report's reply
    // is still to come and leads out of the battle.
    if (setup_.zone == kRankingZone) {
        // The score reached so far is reported as a won ranking battle's would be.
        sendReport(true);
        return;
    }
    if (GameContext* context = GameContext::getCtx()) context->setEnterBattleSucess(false);
    if (data) data->getZQUserBattleData()->Clear();
    LeaveBattle(kSceneMainMenu);
}

// ---------------------------------------------------------------- "dungeon_retry"

void ZQBattleLayer::sendRetry() {
    ShowWaitingPopup();
    // Raised before the request goes out, since res_dungeon_retry ignores any reply that arrives
    // while this is false.
    retryPending_ = true;
    ZQUserGameData* data = gameData();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    const short key = data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
    // The game data's current map is preferred, and the set-up map is used only without game data.
    // The price goes into the trace but not into the request.
    const int map = data ? data->getZQMapInfoData()->getCurMapID() : setup_.mapId;
    engine::trace::emit("battle_continue_request", {{"map", map}, {"price", continuePrice()}});
    NetworkManager::getNetworkManager()->req_dungeon_retry(this, httpreply_selector(ZQBattleLayer::res_dungeon_retry),
                                                           player, map, key);
}

void ZQBattleLayer::res_dungeon_retry(CCHttpData* reply) {
    // A reply nobody waits for (a second one, or one after the battle moved on) changes nothing.
    if (!retryPending_ || leaving_) return;
    // Lowered at once so that a second reply stops at the check above. The waiting popup is closed
    // before the ladder runs, as the ladder may open an error popup of its own.
    retryPending_ = false;
    closeFirstFloor();
    // Filled by the onJudged callback through a reference and read after run returns, so the
    // callback must not outlive this call.
    int errcode = 0;
    ZQUserGameData* data = gameData();
    const screenkit::ReplyResult result =
        replyLadder("dungeon_retry")
            .onJudged([this, &errcode, data](const screenkit::ReplyResult& judged) {
                const Json::Value& value = judged.value;
                // Read for every outcome so that the trace shows it, while the price and balance
                // are stored only from a usable reply.
                errcode = JsonRead::integer(value, "errcode");
                if (judged.outcome == replycheck::Outcome::Usable && data) {
                    // The server's figures are the true ones, whether it charged or refused.
                    if (JsonRead::has(value, "slRetryRazideRade"))
                        data->getZQUserBattleData()->SetRetryRazideRade(JsonRead::integer(value, "slRetryRazideRade"));
                    // The balance is taken from the reply only on this refusal. After a successful
                    // continue it is worked out below by subtracting the price.
                    if (errcode == kNotEnoughCurrency && JsonRead::has(value, "slRazideRade"))
                        data->getZQUserCommonData()->SetRazideRadeCount(JsonRead::integer(value, "slRazideRade"));
                }
                engine::trace::emit("battle_continue_reply", {{"outcome", replycheck::name(judged.outcome)},
                                                              {"errcode", errcode},
                                                              {"price", continuePrice()},
                                                              {"balance", premiumBalance()}});
            })
            .showingErrorsWith([this](const screenkit::ReplyResult&, const std::string& text) {
                ShowResendPopup(text, kActionResendRetry);
            })
            .onUnreadable([this] { reportUnreadable(kActionResendRetry); })
            .onMaintenance([this] { leaveForMaintenance(); })
            .run(popupParent(), reply);
    // For any other outcome the ladder's handlers have already acted, by offering the resend, the
    // debug report or the maintenance exit, so nothing may be charged or continued here.
    if (!result.ok()) return;
    // The reply's price and balance are already stored, so the continue popup that action 110
    // reopens shows the server's figures.
    if (errcode == kNotEnoughCurrency) {
        showNotice(kMessagePopup, screenkit::text("strErrorRazideRade"), 110, true);
        return;
    }
    if (errcode != 0) {
        showNotice(kMessagePopup, SafeFormat::format(screenkit::text("ErrorCode"), errcode), 110, true);
        return;
    }
    // A price the server gave as negative is no credit.
    if (data) data->getZQUserCommonData()->AddRazideRade(-static_cast<std::int64_t>(std::max(continuePrice(), 0)));
    // The price subtracted is the one held after the reply was applied: a local price of 5, a
    // reply saying 8 and a balance of 20 leave 12. A price of -3 is raised to 0 and leaves the
    // balance alone.
    continued(true);
}

void ZQBattleLayer::continued(bool paid) {
    if (!flow_) return;
    const bool done = paid ? flow_->ContinueBattle() : flow_->FreeContinue();
    // The flow may refuse to continue; the stored HP is then left as it was, and the trace reports
    // done as false.
    if (done) {
        if (ZQUserGameData* data = gameData()) data->getZQUserBattleData()->SetCurrentHealPoint(flow_->partyHP());
    }
    engine::trace::emit("battle_continued",
                        {{"paid", paid}, {"done", done}, {"hp", flow_->partyHP()}, {"balance", premiumBalance()}});
}

// ---------------------------------------------------------------- the debug report

void ZQBattleLayer::sendDebugData(std::function<void()> wayOn) {
    engine::trace::emit("battle_debug_report", {{"asked", false}});
    // Kept in a member because the popup and the report's reply come back later. There is one
    // slot, so a new call replaces an earlier follow-up, and a call without an argument clears it.
    afterDebugReport_ = std::move(wayOn);
    // Uses its own handler because action 106 means sending the report here, while in
    // menu_PopupCallback it means leaving for the main menu.
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription(kMessagePopup)
                             .withText(SafeFormat::format("%s", screenkit::text("ServerResponseDataError")))
                             .withHandler(engine::MenuCallback(this, &ZQBattleLayer::sendDebugDatauPopupCallback))
                             // Both answers send the report, as the first always did.
                             .withButton(105, actionTag(106))
                             .withButton(106, actionTag(106))
                             .withErrorSound());
}

void ZQBattleLayer::sendDebugDatauPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int action = screenkit::actionOf(sender);
    if (action == 105) {
        closeFirstFloor();
        leaveDebugReport();
    } else if (action == 106) {
        closeFirstFloor();
        ShowWaitingPopup();
        // Raised before the request so that its reply is accepted. The follow-up stays stored
        // until that reply arrives.
        debugReportPending_ = true;
        engine::trace::emit("battle_debug_report", {{"asked", true}});
        ZQUserGameData* data = gameData();
        // The transport's last request goes with its proofs, keys and passwords blanked.
        NetworkManager::getNetworkManager()->req_senddebugdata(
            this, httpreply_selector(ZQBattleLayer::res_senddebugdata),
            data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0);
    }
}

void ZQBattleLayer::res_senddebugdata(CCHttpData*) {
    // The reply's content is not looked at: success or failure, the waiting popup closes and the
    // follow-up runs. A second reply stops here, so the follow-up cannot run twice.
    if (!debugReportPending_) return;
    debugReportPending_ = false;
    closeFirstFloor();
    leaveDebugReport();
}

void ZQBattleLayer::leaveDebugReport() {
    // Taken out and cleared before it is called, because the follow-up may lead to another debug
    // report that stores a new one; clearing afterwards would wipe that. The explicit null is
    // needed since a moved-from std::function has an unspecified value.
    std::function<void()> wayOn = std::move(afterDebugReport_);
    afterDebugReport_ = nullptr;
    engine::trace::emit("battle_debug_report_left", {{"retry", static_cast<bool>(wayOn)}});
    // A battle being left drops the follow-up, so no resend popup opens over the scene change.
    if (wayOn && !leaving_) wayOn();
}

// ---------------------------------------------------------------- the connect log

void ZQBattleLayer::schedule_PerFiveMinutesProcess(float) {
    // The elapsed time is ignored, as the schedule sets the pace. No reply handler is passed, so a
    // failed log neither interrupts the battle nor needs a pending flag.
    ZQUserGameData* data = gameData();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    engine::trace::emit("battle_connect_log", {{"player", player}});
    NetworkManager::getNetworkManager()->req_log_player_connect_info(
        player, data ? data->getZQUserCommonData()->GetSecurityKey() : 0);
}
