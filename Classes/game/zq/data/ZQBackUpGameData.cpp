#include "game/zq/data/ZQBackUpGameData.h"

#include <string>

#include "engine/Trace.h"

ZQBackUpGameData::ZQBackUpGameData() = default;
ZQBackUpGameData::~ZQBackUpGameData() = default;

void ZQBackUpGameData::SetBackUpData(int code, const Json::Value& value) {
    snapshot_[std::to_string(code)] = value;
}

void ZQBackUpGameData::SaveZQBattleGameData() {
    engine::trace::emit("battle_snapshot_saved", {{"codes", static_cast<int>(snapshot_.size())}});
}

void ZQBackUpGameData::ClearBackUpData() {
    snapshot_ = Json::Value(Json::objectValue);
}
