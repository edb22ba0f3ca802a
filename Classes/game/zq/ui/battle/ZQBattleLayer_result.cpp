// The battle layer's result report: the report sent at the win, its replies, the reward picture,
// the network-error popup that sends a lost report again, and the popups' common routing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

#include "engine/Trace.h"
#include "manager/BattleDailyMissionCounters.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleResultReply.h"
#include "game/zq/ui/battle/BattleRewardPicture.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "manager/SoundManager.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "network/ReplyBody.h"
#include "network/ServerAddress.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"

using screenkit::gameData;

namespace {

constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
// Server codes of "dungeon_clear" with their own texts.
constexpr int kClearRefused = 11015;
// This code leads to the sign-in popup, while 11015 and a code not listed here lead back to the
// main menu.
constexpr int kSessionLost = 11013;

}  // namespace

bool ZQBattleLayer::rankingZone() const {
    return setup_.zone == kRankingZone;
}

// The layer stands in when the dialog handle is empty, so a popup still has a parent. Opening and
// closing both ask here, and so go by the same node.
engine::Node* ZQBattleLayer::popupParent() {
    if (DefaultDialog* dialog = dialog_.get()) return dialog;
    return this;
}

// The reply handlers call this before they run their ladder, because the ladder is told to leave
// the waiting popup alone. A new popup of this floor must therefore be opened after the call, not
// before it.
void ZQBattleLayer::closeFirstFloor() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent(), PRIORITY_1STFLOOR);
}

void ZQBattleLayer::ShowWaitingPopup() {
    LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(popupParent(), this);
}

// An action of zero or less means that the button merely closes the popup, so callers pass 0 when
// the battle goes on afterwards.
void ZQBattleLayer::ShowMessagePopup(const std::string& text, const engine::MenuCallback& handler, int action) {
    // The sound comes before the popup below is closed.
    screenkit::sound(screenkit::kErrorSound);
    closeFirstFloor();
    // Whatever resend an earlier popup offered ends here, so a plain message cannot leave an old
    // offer standing.
    offeredResend_ = 0;
    screenkit::PopupDescription message(kMessagePopup);
    message.withText(text).withHandler(handler);
    const int tag = actionTag(action > 0 ? action : kActionClose);
    // Both button ids get the same tag, so the press carries the same action whichever of them the
    // popup layout has.
    message.withButton(105, tag).withButton(106, tag);
    screenkit::openPopup(popupParent(), message);
}

void ZQBattleLayer::ShowResendPopup(const std::string& text, int resendAction) {
    ShowMessagePopup(text, engine::MenuCallback(this, &ZQBattleLayer::menu_NetworkPopup), resendAction);
    // Set after the call above, which puts the offer back to 0. In the other order
    // menu_NetworkPopup would find no offer and ignore the press.
    offeredResend_ = resendAction;
}

// The steps switched off here are left to the handlers: they close the waiting popup before the
// run, and they apply the server version and test "success" once the result is ok.
screenkit::ReplyLadder ZQBattleLayer::replyLadder(const char* command) {
    screenkit::ReplyLadder ladder(command);
    ladder.keepingWaitingPopup().withoutServerVersion().withoutResultCheck().onUnreadable([this] { sendDebugData(); });
    return ladder;
}

// The ladder keeps a reference to code and the bare command pointer, so it has to be run while the
// caller's variable lives. Read code after run, since it is filled when the reply is judged.
screenkit::ReplyLadder ZQBattleLayer::reportLadder(const char* command, int resendAction, int& code) {
    screenkit::ReplyLadder ladder = replyLadder(command);
    ladder
        .onJudged([command, &code](const screenkit::ReplyResult& judged) {
            code = JsonRead::integer(judged.value, "errcode");
            engine::trace::emit("battle_report_reply",
                                {{"cmd", command}, {"outcome", replycheck::name(judged.outcome)}, {"errcode", code}});
        })
        .showingErrorsWith([this, resendAction](const screenkit::ReplyResult&, const std::string& text) {
            ShowResendPopup(text, resendAction);
        })
        .onUnreadable([this, resendAction] { reportUnreadable(resendAction); })
        .onMaintenance([this] { leaveForMaintenance(); });
    return ladder;
}

void ZQBattleLayer::reportUnreadable(int resendAction) {
    // The popup is passed on as a continuation instead of being shown here, so the moment it
    // appears is up to sendDebugData.
    sendDebugData([this, resendAction] { ShowResendPopup(screenkit::text("WebError"), resendAction); });
}

void ZQBattleLayer::leaveForMaintenance() {
    // Unlike a lost answer, maintenance gives the report up: with the record ended there is
    // nothing left for a restart to send again.
    EndBattleRecord();
    if (ZQUserGameData* data = gameData()) data->getZQUserBattleData()->Clear();
    LeaveBattle(kSceneInit);
}

void ZQBattleLayer::ClearSaveGameData() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = gameData();
    if (data) data->SetIsDecoding(false);
    // The backup hangs on the context and not on the user data, so it is cleared before the return
    // for missing user data.
    if (ZQBackUpGameData* backup = context ? context->getBackupZQUserGameData() : nullptr) backup->ClearBackUpData();
    if (!data) return;
    data->removeElementBattleData("S");
    data->removeElementOriginalBattleData();
    // The save comes after both removals, so what is written no longer holds the finished battle.
    data->SaveZQBattleDataXML();
}

// Call this once the battle is settled, by an answer from the server or by leaving for good. While
// an answer is still owed the record has to stay, because the resend depends on it.
void ZQBattleLayer::EndBattleRecord() {
    if (ZQUserGameData* data = gameData()) data->SaveZQIsPlaying(0);
    ClearSaveGameData();
    if (GameContext* context = GameContext::getCtx()) context->setEnterBattleSucess(false);
    engine::trace::emit("battle_record_ended", {});
}

void ZQBattleLayer::LeaveBattle(int scene) {
    // Set before the scene changes, so that a press or reply arriving meanwhile is turned away by
    // the handlers that test it.
    leaving_ = true;
    // The battle counted its daily missions in the flow's own copy. They go back to the shared
    // counters before the next scene is created.
    if (flow_) BattleDailyMissionCounters::Instance() = flow_->dailyMissions();
    engine::trace::emit("battle_leave", {{"scene", scene}});
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    context->CreateScene(scene);
    context->RunScene();
}

// ---------------------------------------------------------------- the report

void ZQBattleLayer::callback_ResultBattle() {
    sendReport(rankingZone());
}

// The caller names the report, since a resend must repeat the command that was lost. The pending
// flag set here is cleared by the matching reply handler, which ignores replies when it is not
// set.
void ZQBattleLayer::sendReport(bool ranking) {
    // One report at a time: a second press, or the flow asking again, waits for the reply.
    if (reportPending_ || leaving_) return;
    ShowWaitingPopup();
    ZQUserGameData* data = gameData();
    NetworkManager* network = NetworkManager::getNetworkManager();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    const short key = data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
    const int map = data ? data->getZQMapInfoData()->getCurMapID() : setup_.mapId;
    // Set before the request goes out, so the handler accepts the reply however soon it comes.
    reportPending_ = true;
    const char* cmd = ranking ? "update_score" : "dungeon_clear";
    engine::trace::emit("battle_result", {{"won", true}, {"cmd", cmd}});
    if (ranking) {
        // The stages are the battle's own (a battle given its set-up has no stage list in the
        // battle data), as the battle data keeps them: one byte each.
        const int current = flow_ ? static_cast<std::uint8_t>(flow_->CurrentStageRecord()) : 0;
        // The cast keeps the low eight bits: 5 stages stay 5, while 260 would be sent as 4.
        const int stages = static_cast<std::uint8_t>(setup_.stageCount());
        network->req_update_score(this, httpreply_selector(ZQBattleLayer::res_update_score), player, map, current,
                                  stages, data ? data->getZQUserRankingData()->SumRankingData() : 0, key);
    } else {
        network->req_dungeon_clear(this, httpreply_selector(ZQBattleLayer::res_dungeon_clear), player, map, key);
    }
}

void ZQBattleLayer::res_dungeon_clear(CCHttpData* reply) {
    if (!reportPending_) return;  // a reply nobody waits for (the battle already moved on)
    // Cleared before the ladder runs, because the popup it may show leads back to sendReport,
    // which refuses while a report is pending.
    reportPending_ = false;
    closeFirstFloor();
    int code = 0;
    // The server has not answered: the battle's record stays, so that the popup's button or a
    // restart sends the report again.
    const screenkit::ReplyResult result =
        reportLadder("dungeon_clear", kActionResendClear, code).run(popupParent(), reply);
    // By now the ladder has dealt with the failure, and returning above EndBattleRecord is what
    // keeps the record for the resend.
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    // The server has answered, so the record ends for a refusal as well as for a success.
    EndBattleRecord();
    ZQUserGameData* data = gameData();
    if (data) data->SetLastAchievementPoint(0);
    const engine::MenuCallback popups(this, &ZQBattleLayer::menu_PopupCallback);
    // A refusal without a code is a refusal too: nothing of it is applied.
    if (code != 0 || JsonRead::text(value, "success") != "true") {
        if (code == kClearRefused) {
            ShowMessagePopup(screenkit::text("ClearError"), popups, kActionLeaveToMainMenu);
        } else if (code == kSessionLost) {
            ShowMessagePopup(screenkit::text("strPleaseRetryLogin"), popups, kActionSignInAgain);
        } else {
            // A reply with errcode 0 whose "success" is not "true" ends here too, and its text
            // then shows 0.
            ShowMessagePopup(SafeFormat::format(screenkit::text("ErrorCode"), code), popups, kActionLeaveToMainMenu);
        }
        return;
    }
    if (!data) {
        LeaveBattle(kSceneMainMenu);
        return;
    }
    const std::string url = BattleResultReply::ApplyDungeonClear(*data, value);
    // Without a picture there is nothing to wait for, and the results already applied go straight
    // to the main menu.
    if (url.empty()) {
        LeaveBattle(kSceneMainMenu);
        return;
    }
    // The picture is fetched only from an address the game may use and only when it can be kept
    // under a plain name of its own folder; otherwise the result keeps the remote URL.
    if (!ServerAddress::isUsableServerAddress(url) || !BattleRewardPicture::storedName(url)) {
        PictureDownload::refused(url, "not a usable reward picture address");
        LeaveBattle(kSceneMainMenu);
        return;
    }
    // The reply's popup was closed above, so a new one covers the download. The battle is then
    // left from the picture's callback.
    ShowWaitingPopup();
    // The download holds the layer weakly: a battle scene gone before the picture gets no call.
    PictureDownload::request(url, this, [this](CCHttpData* picture) { callback_SaveDownloadedImageFile(picture); });
}

// However the download ends, the last line leads to the main menu: a missing picture does not hold
// the player back or undo the applied result.
void ZQBattleLayer::callback_SaveDownloadedImageFile(CCHttpData* reply) {
    closeFirstFloor();
    const std::string url = PictureDownload::replyUrl(reply);
    const std::optional<std::string> name = BattleRewardPicture::storedName(url);
    // Tested before the bytes are touched. A size of zero or less must not reach the cast below,
    // where a negative one would become a huge length.
    if (!ReplyBody::completed(reply) || reply->size() <= 0) {
        PictureDownload::refused(url, "download failed");
    } else if (!name) {
        PictureDownload::refused(url, "not a plain picture name");
    } else if (const char* why =
                   BattleRewardPicture::save(std::string_view(reply->bytes(), static_cast<std::size_t>(reply->size())),
                                             *name)) {
        // The save returns null when it worked and the reason otherwise, so a pointer here means
        // that nothing usable was kept.
        PictureDownload::refused(url, why);
    } else {
        engine::trace::emit("picture_download_saved", {{"url", url}, {"path", *name}});
        if (ZQUserGameData* data = gameData()) data->getZQResultData()->SetRewardItemURL(*name);
    }
    LeaveBattle(kSceneMainMenu);
}

// Runs like the reply of "dungeon_clear", with two differences: refusals share one text, and no
// picture follows.
void ZQBattleLayer::res_update_score(CCHttpData* reply) {
    if (!reportPending_) return;
    reportPending_ = false;
    SoundManager::getSoundManager()->stopAllEffects();
    closeFirstFloor();
    int code = 0;
    const screenkit::ReplyResult result =
        reportLadder("update_score", kActionResendScore, code).run(popupParent(), reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    EndBattleRecord();
    ZQUserGameData* data = gameData();
    // Done by hand because the ladder skips it, and before the refusal test, so a refused reply
    // counts as well.
    if (data) data->getZQUserCommonData()->SetServerVersion(value);
    if (code != 0 || JsonRead::text(value, "success") != "true") {
        ShowMessagePopup(SafeFormat::format(screenkit::text("ErrorCode"), code),
                         engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback), kActionLeaveToMainMenu);
        return;
    }
    if (data) BattleResultReply::ApplyUpdateScore(*data, value);
    LeaveBattle(kSceneMainMenu);
}

void ZQBattleLayer::menu_NetworkPopup(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int action = screenkit::actionOf(sender);
    const int offered = offeredResend_;
    // Taken back before anything is sent, so a second press on the same button no longer matches
    // an offer.
    offeredResend_ = 0;
    closeFirstFloor();
    engine::trace::emit("battle_network_popup", {{"action", action}, {"offered", offered}});
    // Only the resend the popup offered: a press that carries another id sends nothing.
    if (action != offered) return;
    switch (action) {
        // The ids name the command directly instead of asking rankingZone again, so the report
        // that failed is the one repeated.
        case kActionResendClear: sendReport(false); break;
        case kActionResendRetry: sendRetry(); break;
        case kActionResendScore: sendReport(true); break;
        default: break;
    }
}

void ZQBattleLayer::menu_PopupCallback(engine::Ref* sender) {
    SoundManager::getSoundManager()->stopAllEffects();
    screenkit::sound(screenkit::kButtonSound);
    const int action = screenkit::actionOf(sender);
    engine::trace::emit("battle_popup", {{"action", action}});
    switch (action) {
        case kActionClose:
            closeFirstFloor();
            break;
        case kActionLeaveToMainMenu:
            // Raised ahead of the clean-up, so no new report can start from a record that is being
            // taken apart.
            leaving_ = true;
            closeFirstFloor();
            EndBattleRecord();
            if (ZQUserGameData* data = gameData()) data->getZQUserBattleData()->Clear();
            LeaveBattle(kSceneMainMenu);
            break;
        case kActionSignInAgain:
            leaving_ = true;
            closeFirstFloor();
            EndBattleRecord();
            if (ZQUserGameData* data = gameData()) {
                data->getZQUserBattleData()->Clear();
                // The login type and the SNS user data are reset before the scene is created, so
                // kSceneInit starts from the reset values.
                data->setCharValue("LoginType", "-1");
            }
            if (GameContext* context = GameContext::getCtx()) context->setSNSUserData(" ", " ");
            LeaveBattle(kSceneInit);
            break;
        default:
            // The continue's and the shop's actions.
            continueAction(action);
            break;
    }
}
