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
    // The guild data keeps only its summary so far; the guild number, the guild definition, the
    // occupied points and the board address are shown in the trace until it keeps them.
    hooks.setGuildUniqueNumber = [](int number) {
        engine::trace::emit("guild_data_pending", {{"field", "guildUniqueNumber"}, {"value", number}});
    };
    hooks.setGuildInfoDefine = [](const Json::Value&) {
        engine::trace::emit("guild_data_pending", {{"field", "GuildDefine"}});
    };
    hooks.setGuildOccupyPointInfo = [](const Json::Value&) {
        engine::trace::emit("guild_data_pending", {{"field", "GuildOccupyPointInfo"}});
    };
    hooks.setGuildBoardURL = [](const std::string& url) {
        engine::trace::emit("guild_data_pending", {{"field", "GuildBoardURL"}, {"value", url}});
    };
}
