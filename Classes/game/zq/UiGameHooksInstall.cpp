/*
 * Fills the slots of the single UiGameHooks object with lambdas that forward to the game context
 * and its data. The lambdas capture nothing and look up what they need when they run, so
 * installing them touches no game data. Those that go through gameData() allow for a null result:
 * setters then drop their value and readers give a default.
 */
#include "game/zq/UiGameHooksInstall.h"

#include <json/value.h>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/AbsScene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/UiGameHooks.h"

namespace {

// Asked anew on each call, so a hook works with the data object the context has at that moment;
// callers test the result for null.
ZQUserGameData* gameData() {
    return GameContext::getCtx()->getZQUserGameData();
}

}  // namespace

void installUiGameHooks() {
    UiGameHooks& hooks = UiGameHooks::instance();
    hooks.runInitScene = [] {
        GameContext* context = GameContext::getCtx();
        // The scene has to be created before RunScene is called.
        context->CreateScene(1);
        context->RunScene();
    };
    hooks.sendDebugData = [] { ZQUserGameData::sendDebugData(); };
    hooks.setServerVersion = [](const Json::Value& reply) {
        if (ZQUserGameData* data = gameData()) data->getZQUserCommonData()->SetServerVersion(reply);
    };
    hooks.setIsJoinGuild = [](bool joined) {
        if (ZQUserGameData* data = gameData()) data->getZQUserCommonData()->SetIsJoinGuild(joined);
    };
    hooks.setGuildInfoBase = [](const Json::Value& info) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setGuildInfoBase(info);
    };
    hooks.setGuildUniqueNumber = [](int number) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setGuildUniqueNumber(number);
    };
    hooks.setGuildInfoDefine = [](const Json::Value& define) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setGuildInfoDefine(define);
    };
    hooks.setGuildOccupyPointInfo = [](const Json::Value& points) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setGuildOccupyPointInfo(points);
    };
    hooks.setGuildBoardURL = [](const std::string& url) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setBoardURL(url);
    };
    hooks.currentBattleZone = [] {
        ZQUserGameData* data = gameData();
        return data ? data->getZQMapInfoData()->getCurBattleZoneNum() : 0;
    };
    hooks.setGuildBattleStatus = [](std::uint8_t status) {
        if (ZQUserGameData* data = gameData()) data->getZQGuildData()->setBattleStatus(status);
    };
    // Both a missing data object and a null message become nullopt; otherwise the text is copied
    // into a string, so the caller holds no pointer into the game data.
    hooks.adminPriorityMessage = [] {
        ZQUserGameData* data = gameData();
        const char* message = data ? data->getZQUserCommonData()->GetAdminPriorityMessage() : nullptr;
        return message ? std::optional<std::string>(message) : std::nullopt;
    };
    hooks.isMainMenuRunning = [] {
        GameContext* context = GameContext::getCtx();
        AbsScene* scene = context->getScene();
        // The scene id alone isn't enough: the context's scene must also be the one the director
        // is running.
        return scene && context->getSceneID() == kSceneMainMenu &&
               engine::Director::instance().runningScene() == scene;
    };
}
