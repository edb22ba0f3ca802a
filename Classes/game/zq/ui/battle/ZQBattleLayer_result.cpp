// The battle layer's result report: the report sent at the win, its replies, the reward picture,
// the network-error popup that sends a lost report again, and the popups' common routing.

#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/BattleDailyMissionCounters.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/BattleResultReply.h"
#include "game/zq/ui/battle/BattleRewardPicture.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/ReplyCheck.h"
#include "manager/SoundManager.h"
#include "manager/StringManager.h"
#include "network/CCHttpData.h"
#include "network/PictureDownload.h"
#include "network/ReplyBody.h"
#include "network/ServerAddress.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace {

constexpr const char* kErrorSound = "ZQ/Sound/20.mp3";
constexpr const char* kButtonSound = "ZQ/Sound/19.mp3";
constexpr const char* kMessagePopup = "ZQDefualtPopup.xml";
// Server codes of "dungeon_clear" with their own texts.
constexpr int kClearRefused = 11015;
constexpr int kSessionLost = 11013;

ZQUserGameData* gameData() {
    GameContext* context = GameContext::getCtx();
    return context ? context->getZQUserGameData() : nullptr;
}

const std::string& stringValue(const char* key) {
    return StringManager::getStringManager()->getStringValue(key);
}

int actionOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->tag() % 1000 : 0;
}

}  // namespace

bool ZQBattleLayer::rankingZone() const {
    return setup_.zone == kRankingZone;
}

engine::Node* ZQBattleLayer::popupParent() {
    if (DefaultDialog* dialog = dialog_.get()) return dialog;
    return this;
}

void ZQBattleLayer::closeFirstFloor() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent(), PRIORITY_1STFLOOR);
}

void ZQBattleLayer::ShowWaitingPopup() {
    LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(popupParent(), this);
}

void ZQBattleLayer::ShowMessagePopup(const std::string& text, const engine::MenuCallback& handler, int action) {
    SoundManager::getSoundManager()->playEffect(kErrorSound, 1, false);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    closeFirstFloor();
    PopupDialog* popup = layout->createPriorityPopupDialog(popupParent(), handler, kMessagePopup, PRIORITY_1STFLOOR);
    layout->setUnitTTFinPriorityPopupDialog(300, text);
    if (popup && action > 0) {
        if (auto* button = dynamic_cast<BaseButton*>(popup->childByTag(105))) button->setTagCCMenuItem(1000 + action);
    }
}

void ZQBattleLayer::ClearSaveGameData() {
    GameContext* context = GameContext::getCtx();
    ZQUserGameData* data = gameData();
    if (data) data->SetIsDecoding(false);
    if (ZQBackUpGameData* backup = context ? context->getBackupZQUserGameData() : nullptr) backup->ClearBackUpData();
    if (!data) return;
    data->removeElementBattleData("S");
    data->removeElementOriginalBattleData();
    data->SaveZQBattleDataXML();
}

void ZQBattleLayer::EndBattleRecord() {
    if (ZQUserGameData* data = gameData()) data->SaveZQIsPlaying(0);
    ClearSaveGameData();
    if (GameContext* context = GameContext::getCtx()) context->setEnterBattleSucess(false);
    engine::trace::emit("battle_record_ended", {});
}

void ZQBattleLayer::LeaveBattle(int scene) {
    leaving_ = true;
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

void ZQBattleLayer::sendReport(bool ranking) {
    // One report at a time: a second press, or the flow asking again, waits for the reply.
    if (reportPending_ || leaving_) return;
    ShowWaitingPopup();
    ZQUserGameData* data = gameData();
    NetworkManager* network = NetworkManager::getNetworkManager();
    const int player = data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
    const short key = data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
    const int map = data ? data->getZQMapInfoData()->getCurMapID() : setup_.mapId;
    reportPending_ = true;
    const char* cmd = ranking ? "update_score" : "dungeon_clear";
    engine::trace::emit("battle_result", {{"won", true}, {"cmd", cmd}});
    if (ranking) {
        ZQUserBattleData* battle = data ? data->getZQUserBattleData() : nullptr;
        network->req_update_score(this, httpreply_selector(ZQBattleLayer::res_update_score), player, map,
                                  battle ? battle->GetCurrentStage() : 0, battle ? battle->GetMaxStage() : 0,
                                  data ? data->getZQUserRankingData()->SumRankingData() : 0, key);
    } else {
        network->req_dungeon_clear(this, httpreply_selector(ZQBattleLayer::res_dungeon_clear), player, map, key);
    }
}

void ZQBattleLayer::res_dungeon_clear(CCHttpData* reply) {
    if (!reportPending_) return;  // a reply nobody waits for (the battle already moved on)
    reportPending_ = false;
    closeFirstFloor();
    Json::Value value;
    const replycheck::Outcome outcome = replycheck::classify(reply, value);
    const int code = JsonRead::integer(value, "errcode");
    engine::trace::emit("battle_report_reply",
                        {{"cmd", "dungeon_clear"}, {"outcome", replycheck::name(outcome)}, {"errcode", code}});
    const engine::MenuCallback network(this, &ZQBattleLayer::menu_NetworkPopup);
    switch (outcome) {
        // The server has not answered: the battle's record stays, so that the popup's button or
        // a restart sends the report again.
        case replycheck::Outcome::NetworkError:
            ShowMessagePopup(stringValue("NetworkDisconnect"), network, kActionResendClear);
            return;
        case replycheck::Outcome::NotFound:
            ShowMessagePopup(stringValue("WebError"), network, kActionResendClear);
            return;
        case replycheck::Outcome::Unreadable:
            sendDebugData();
            return;
        case replycheck::Outcome::Maintenance:
            EndBattleRecord();
            if (ZQUserGameData* data = gameData()) data->getZQUserBattleData()->Clear();
            LeaveBattle(kSceneInit);
            return;
        case replycheck::Outcome::Usable:
            break;
    }
    EndBattleRecord();
    ZQUserGameData* data = gameData();
    if (data) data->SetLastAchievementPoint(0);
    const engine::MenuCallback popups(this, &ZQBattleLayer::menu_PopupCallback);
    if (code != 0) {
        if (code == kClearRefused) {
            ShowMessagePopup(stringValue("ClearError"), popups, kActionLeaveToMainMenu);
        } else if (code == kSessionLost) {
            ShowMessagePopup(stringValue("strPleaseRetryLogin"), popups, kActionSignInAgain);
        } else {
            ShowMessagePopup(SafeFormat::format(stringValue("ErrorCode"), code), popups, kActionLeaveToMainMenu);
        }
        return;
    }
    if (!data) {
        LeaveBattle(kSceneMainMenu);
        return;
    }
    const std::string url = BattleResultReply::ApplyDungeonClear(*data, value);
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
    ShowWaitingPopup();
    // The download holds the layer weakly: a battle scene gone before the picture gets no call.
    PictureDownload::request(url, this, [this](CCHttpData* picture) { callback_SaveDownloadedImageFile(picture); });
}

void ZQBattleLayer::callback_SaveDownloadedImageFile(CCHttpData* reply) {
    closeFirstFloor();
    const std::string url = PictureDownload::replyUrl(reply);
    const std::optional<std::string> name = BattleRewardPicture::storedName(url);
    if (!ReplyBody::completed(reply) || reply->size() <= 0) {
        PictureDownload::refused(url, "download failed");
    } else if (!name) {
        PictureDownload::refused(url, "not a plain picture name");
    } else if (const char* why =
                   BattleRewardPicture::save(std::string_view(reply->bytes(), static_cast<std::size_t>(reply->size())),
                                             *name)) {
        PictureDownload::refused(url, why);
    } else {
        engine::trace::emit("picture_download_saved", {{"url", url}, {"path", *name}});
        if (ZQUserGameData* data = gameData()) data->getZQResultData()->SetRewardItemURL(*name);
    }
    LeaveBattle(kSceneMainMenu);
}

void ZQBattleLayer::res_update_score(CCHttpData* reply) {
    if (!reportPending_) return;
    reportPending_ = false;
    SoundManager::getSoundManager()->stopAllEffects();
    closeFirstFloor();
    Json::Value value;
    const replycheck::Outcome outcome = replycheck::classify(reply, value);
    const int code = JsonRead::integer(value, "errcode");
    engine::trace::emit("battle_report_reply",
                        {{"cmd", "update_score"}, {"outcome", replycheck::name(outcome)}, {"errcode", code}});
    const engine::MenuCallback network(this, &ZQBattleLayer::menu_NetworkPopup);
    switch (outcome) {
        case replycheck::Outcome::NetworkError:
            ShowMessagePopup(stringValue("NetworkDisconnect"), network, kActionResendScore);
            return;
        case replycheck::Outcome::NotFound:
            ShowMessagePopup(stringValue("WebError"), network, kActionResendScore);
            return;
        case replycheck::Outcome::Unreadable:
            sendDebugData();
            return;
        case replycheck::Outcome::Maintenance:
            EndBattleRecord();
            if (ZQUserGameData* data = gameData()) data->getZQUserBattleData()->Clear();
            LeaveBattle(kSceneInit);
            return;
        case replycheck::Outcome::Usable:
            break;
    }
    EndBattleRecord();
    ZQUserGameData* data = gameData();
    if (data) data->getZQUserCommonData()->SetServerVersion(value);
    if (code != 0) {
        ShowMessagePopup(SafeFormat::format(stringValue("ErrorCode"), code),
                         engine::MenuCallback(this, &ZQBattleLayer::menu_PopupCallback), kActionLeaveToMainMenu);
        return;
    }
    if (data) BattleResultReply::ApplyUpdateScore(*data, value);
    LeaveBattle(kSceneMainMenu);
}

void ZQBattleLayer::menu_NetworkPopup(engine::Ref* sender) {
    SoundManager::getSoundManager()->playEffect(kButtonSound, 1, false);
    const int action = actionOf(sender);
    closeFirstFloor();
    engine::trace::emit("battle_network_popup", {{"action", action}});
    switch (action) {
        case kActionResendClear: sendReport(false); break;
        case kActionResendRetry: sendRetry(); break;
        case kActionResendScore: sendReport(true); break;
        default: break;
    }
}

void ZQBattleLayer::menu_PopupCallback(engine::Ref* sender) {
    SoundManager::getSoundManager()->stopAllEffects();
    SoundManager::getSoundManager()->playEffect(kButtonSound, 1, false);
    const int action = actionOf(sender);
    engine::trace::emit("battle_popup", {{"action", action}});
    switch (action) {
        case kActionClose:
            closeFirstFloor();
            break;
        case kActionLeaveToMainMenu:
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
