#include "game/zq/UiGameHooksInstall.h"

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "manager/UiGameHooks.h"

namespace {

ZQUserGameData* gameData() {
    return GameContext::getCtx()->getZQUserGameData();
}

}  // namespace

void installUiGameHooks() {
    UiGameHooks& hooks = UiGameHooks::instance();
    hooks.runInitScene = [] {
        GameContext* context = GameContext::getCtx();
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
}
