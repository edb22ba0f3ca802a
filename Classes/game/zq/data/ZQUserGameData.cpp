#include "game/zq/data/ZQUserGameData.h"

ZQUserGameData::ZQUserGameData() = default;
ZQUserGameData::~ZQUserGameData() = default;

int ZQUserGameData::getIntValue(const std::string&) {
    return 0;
}
int ZQUserGameData::GetZQIsPlaying() {
    return 0;
}
void ZQUserGameData::SaveZQIsPlaying(int) {}
bool ZQUserGameData::OriginalBattleDataDecoding() {
    return false;
}
bool ZQUserGameData::BattleDataDecoding() {
    return false;
}
void ZQUserGameData::removeElementBattleData(const std::string&) {}
void ZQUserGameData::removeElementOriginalBattleData() {}
void ZQUserGameData::SaveZQBattleDataXML() {}
bool ZQUserGameData::getIsTutorialComplete() {
    return false;
}
void ZQUserGameData::ResetTotalSecretPlan() {}
