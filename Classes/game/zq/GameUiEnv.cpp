/*
 * Answers the UI framework's calls by passing them on to the objects the context holds: the
 * player's game data, the card composer and the current scene. Those objects are fetched from the
 * context at the time of the call and never kept here, so one set or replaced later is picked up
 * without any notice. While the game data or the composer is missing, setters report false and
 * getters give a neutral value instead of failing. Main menu and chat calls take another way,
 * through the MainMenuEnv in force at that moment.
 */
#include "game/zq/GameUiEnv.h"

#include <json/value.h>

#include "engine/Director.h"
#include "game/zq/AbsScene.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/AvatarRecord.h"
#include "game/zq/data/MainMenuEnv.h"
#include "game/zq/data/ZQCardData.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQLocaleData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/Timer.h"

namespace {

// Building a std::string from a null pointer is undefined, so null becomes "no message" here. An
// empty text is still a message: "" gives a filled optional.
std::optional<std::string> message(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// cardInfo returns a reference, so its fallback must outlive the call. This one default-made
// record is shared by all such answers.
const _ST_ZQ_CARD_INFO& emptyCard() {
    static const _ST_ZQ_CARD_INFO empty;
    return empty;
}

}  // namespace

// CreateScene only makes the scene pending; RunScene then shows it, so the order matters. A scene
// that was pending before is dropped. If the factory makes no scene, RunScene finds nothing
// pending and the running scene stays.
void GameUiEnv::runInitScene() {
    context_.CreateScene(kSceneInit);
    context_.RunScene();
}

void GameUiEnv::sendDebugData() {
    ZQUserGameData::sendDebugData();
}

// The result says only whether there was game data to store into, not whether the reply was
// usable. On false the value is lost, as nothing is queued for later. The guild setters below
// follow the same rule.
bool GameUiEnv::setServerVersion(const Json::Value& reply) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQUserCommonData()->SetServerVersion(reply);
    return data != nullptr;
}

bool GameUiEnv::setIsJoinGuild(bool joined) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQUserCommonData()->SetIsJoinGuild(joined);
    return data != nullptr;
}

bool GameUiEnv::setGuildUniqueNumber(int number) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setGuildUniqueNumber(number);
    return data != nullptr;
}

bool GameUiEnv::setGuildInfoBase(const Json::Value& info) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setGuildInfoBase(info);
    return data != nullptr;
}

bool GameUiEnv::setGuildInfoDefine(const Json::Value& define) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setGuildInfoDefine(define);
    return data != nullptr;
}

bool GameUiEnv::setGuildOccupyPointInfo(const Json::Value& points) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setGuildOccupyPointInfo(points);
    return data != nullptr;
}

bool GameUiEnv::setGuildBoardURL(const std::string& url) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setBoardURL(url);
    return data != nullptr;
}

bool GameUiEnv::setGuildInfoStatus(const Json::Value& status) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setGuildInfoStatus(status);
    return data != nullptr;
}

bool GameUiEnv::setExchangeHouseTradeList(const Json::Value& rows, int kind) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (!data) return false;
    // The rows go in before the rebuild for the same kind, so the rebuild runs with the new list
    // in place.
    data->setExchangeHouseTradeList(rows, kind);
    data->rebuildExchangeTradeInfo(kind);
    return true;
}

bool GameUiEnv::setGuildBattleStatus(std::uint8_t status) {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (data) data->getZQGuildData()->setBattleStatus(status);
    return data != nullptr;
}

int GameUiEnv::currentBattleZone() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQMapInfoData()->getCurBattleZoneNum() : 0;
}

int GameUiEnv::playerUniqueNumber() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

short GameUiEnv::securityKey() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
}

// Without game data this falls back to Timer's current time rather than 0, so callers still get a
// time, but one without the server adjustment.
std::int64_t GameUiEnv::serverTime() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQUserCommonData()->GetCurrentDeviceTimeToServerTime() : Timer::getCurTime();
}

// Empty in two cases that the caller cannot tell apart: there is no game data yet, or the data
// returned null. The two message getters below work alike.
std::optional<std::string> GameUiEnv::adminPriorityMessage() {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? message(data->getZQUserCommonData()->GetAdminPriorityMessage()) : std::nullopt;
}

std::optional<std::string> GameUiEnv::nextAdminMessage() {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? message(data->getZQUserCommonData()->GetNextAdminMessage()) : std::nullopt;
}

std::optional<std::string> GameUiEnv::nextActivityMessage() {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? message(data->getZQUserCommonData()->GetNextActivityMessage()) : std::nullopt;
}

std::string GameUiEnv::defaultFont() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQLocaleData()->getCurDefaultFont() : std::string();
}

std::string GameUiEnv::downloadURL() const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQUserCommonData()->GetDownloadURL() : std::string();
}

// The card tables are reached through the game data, so its presence is the whole test. It says
// nothing about whether a given card id is in them.
bool GameUiEnv::hasCardTables() const {
    return context_.getZQUserGameData() != nullptr;
}

// Copies from the passed record alone, so it works without game data. Fields not set here keep the
// defaults of OwnedCardFacts.
OwnedCardFacts GameUiEnv::ownedCard(const _ST_AVATAR& card) const {
    OwnedCardFacts facts;
    facts.cardId = card.cardId;
    facts.experience = card.exp;
    facts.overLevel = card.overLevel;
    return facts;
}

// Do not hold the reference across a change of game data: setZQUserGameData destroys the previous
// object.
const _ST_ZQ_CARD_INFO& GameUiEnv::cardInfo(int cardId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getZQcardInfobyID(cardId) : emptyCard();
}

// The fallback is level 1, not the 0 that the other integer getters here give.
int GameUiEnv::cardLevel(int experience, int levelTable) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getCardLevelbyEXP(experience, levelTable) : 1;
}

std::string GameUiEnv::cardName(int cardId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getwstrCardNamebyID(cardId) : std::string();
}

// Material, treasure and strategy cards take the display name from their script record, with no
// rank. Any other kind gets its card name followed by its rank text.
std::string GameUiEnv::cardLineName(int cardId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (!data) return std::string();
    // The kind follows from the id alone, through a static call; the game data is needed only for
    // the names.
    const int kind = ZQcardInfoData::getCardTypebyID(cardId);
    if (kind == ZQcardInfoData::kCardKindMaterial || kind == ZQcardInfoData::kCardKindTreasure ||
        kind == ZQcardInfoData::kCardKindStrategy)
        return data->getZQTheOtherCardData()->getZQCardScriptbyID(cardId).displayName;
    // The two texts are joined without a separator: name "A" with rank text "B" gives "AB".
    const ZQcardInfoData* cards = data->getZQcardInfoData();
    return cards->getwstrCardNamebyID(cardId) + ZQcardInfoData::getCardRank(cards->getZQcardInfobyID(cardId).rank);
}

// Needs no game data, so unlike the name getters it gives a real answer before the data is set.
bool GameUiEnv::isCharacterCard(int cardId) const {
    return ZQcardInfoData::getCardTypebyID(cardId) == ZQcardInfoData::kCardKindCharacter;
}

// The table is chosen by the kind in the bake record, not derived from the card id as in
// cardLineName, so the caller must set kind and cardId to match. An unlisted kind gives the empty
// text.
std::string GameUiEnv::itemCardArt(const _ST_BAKE_ITEMCARD& bake) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    if (!data) return std::string();
    const ZQTheOtherCardData* others = data->getZQTheOtherCardData();
    switch (bake.kind) {
        case _ST_BAKE_ITEMCARD::kMaterial: return others->getZQMaterialCardInfobyID(bake.cardId).image;
        case _ST_BAKE_ITEMCARD::kTreasure: return others->getZQTreasureCardInfobyID(bake.cardId).image;
        case _ST_BAKE_ITEMCARD::kStrategy: return others->getZQSecretPlanCardInfobyID(bake.cardId).image;
        default: return std::string();
    }
}

// Returned by value, so the caller's copy does not depend on the game data living on. Without the
// data it is a default-made record.
_ST_SKILL_NAME GameUiEnv::avatarSkillName(int skillId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getAvatarSkillNamebyID(skillId) : _ST_SKILL_NAME();
}

_ST_SKILL_NAME GameUiEnv::enemySkillName(int skillId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getEnemySkillNamebyID(skillId) : _ST_SKILL_NAME();
}

int GameUiEnv::avatarSkillId(int cardId, int overLevel) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getAvatarSkillIDbyID(cardId, overLevel) : 0;
}

// Goes through the enemy's status record to its skill id; 0 stands for missing game data.
int GameUiEnv::enemySkillId(int enemyId) const {
    ZQUserGameData* data = context_.getZQUserGameData();
    return data ? data->getZQcardInfoData()->getZQEnemyStatusbyID(enemyId).skillId : 0;
}

// The composer is set apart from the game data, through setZQCardManager, so this and
// hasCardTables can differ. While it is false, the bake calls below return null, which callers
// must expect.
bool GameUiEnv::hasCardComposer() const {
    return context_.getZQCardManager() != nullptr;
}

engine::Texture* GameUiEnv::bakeBigCard(const _ST_BAKE_CARD& bake) {
    ZQCardData* cards = context_.getZQCardManager();
    return cards ? cards->bakeBigCardbyID(bake) : nullptr;
}

engine::Texture* GameUiEnv::bakeDefaultCard(const _ST_BAKE_CARD& bake) {
    ZQCardData* cards = context_.getZQCardManager();
    return cards ? cards->bakeDefaultCard(bake) : nullptr;
}

engine::Texture* GameUiEnv::bakeItemCard(const _ST_BAKE_ITEMCARD& bake) {
    ZQCardData* cards = context_.getZQCardManager();
    return cards ? cards->bakeItemCardbyID(bake) : nullptr;
}

engine::Texture* GameUiEnv::bakeDefaultItemCard(const _ST_BAKE_ITEMCARD& bake) {
    ZQCardData* cards = context_.getZQCardManager();
    return cards ? cards->bakeDefaultItemCardbyID(bake) : nullptr;
}

engine::Texture* GameUiEnv::bakeShopItemCard(const _ST_BAKE_SHOP_ITEMCARD& bake) {
    ZQCardData* cards = context_.getZQCardManager();
    return cards ? cards->bakeShopItemCardbyID(bake) : nullptr;
}

bool GameUiEnv::isMainMenuRunning() const {
    AbsScene* scene = context_.getScene();
    // The scene id alone is not enough: CreateScene sets it while the menu is still pending,
    // before RunScene. The comparison with the director's scene rules that out. The null check
    // comes first because the context's link is weak, and a scene already gone must not match a
    // director that has none.
    return scene && context_.getSceneID() == kSceneMainMenu && engine::Director::instance().runningScene() == scene;
}

// The env is looked up anew in each of these forwards, because a running main menu may put its own
// over the context's. Keeping the pointer could reach a menu that is gone. None of them checks
// isMainMenuRunning first.
void GameUiEnv::resetMainMenuIdleTime() { MainMenuEnv::current().resetMainMenuIdleTime(); }
void GameUiEnv::cancelMainMenuChatConnect() { MainMenuEnv::current().cancelMainMenuChatConnect(); }
void GameUiEnv::updateMainMenuGuildBattleStatus() { MainMenuEnv::current().updateMainMenuGuildBattleStatus(); }
void GameUiEnv::chatDeinit() { MainMenuEnv::current().chatDeinit(); }
void GameUiEnv::chatSetIsGuildMode(bool on) { MainMenuEnv::current().chatSetIsGuildMode(on); }
void GameUiEnv::chatClose() { MainMenuEnv::current().chatClose(); }
engine::Ref* GameUiEnv::chatObject() { return MainMenuEnv::current().chatObject(); }
void GameUiEnv::setChatUI(BaseTableView* table) { MainMenuEnv::current().setChatUI(table); }
void GameUiEnv::setChatRoomTitle(engine::Node* title) { MainMenuEnv::current().setChatRoomTitle(title); }
