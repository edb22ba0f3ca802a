/*
 * Builds the battle data of a map entry in two halves around the server's answer. Before it, party
 * cards are resolved through the card table into battle members and totals, and a trade's chosen
 * materials are packed into fixed lists. After it, the reply becomes stages, rewards and stamina.
 * The functions are static and share no state of their own: results go into the game data's
 * records or back to the caller, and picture names are appended to the caller's list. Enemy ranks
 * and HP must be filled in before a boss is marked, because the marking compares them.
 */
#include "game/zq/ui/campaign/DungeonEntry.h"

#include <algorithm>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/MapInfoContent.h"
#include "manager/LayoutManager.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"

namespace {

// The material type whose cards are not sent with the entry.
constexpr int kUnsentMaterialType = 75;
// Enemy slots a stage object is read for: well past the five a stage shows.
constexpr int kMaxEnemyKeys = 20;
// The stories told before a battle starts.
constexpr int kBeforeBattleStories = 0;
// Map 1000 itself is still untimed; 1001 is the first map that can get a wait.
constexpr int kLastUntimedMap = 1000;
constexpr const char* kEnterKeyName = "Dungeon_Enter_Key";
// The top bar and its stamina counter.
constexpr int kTopBar = 51000;
constexpr int kStaminaCounter = 403;

// Takes only what the reply says. Level, stats, rank and element are added by readStages from the
// tables, so an enemy the table does not know keeps the record's defaults for them.
_ST_BATTLE_ENEMY readEnemy(const Json::Value& object) {
    _ST_BATTLE_ENEMY enemy;
    enemy.enemyId = JsonRead::integer(object, "EnemyID");
    enemy.clearGameMoney = JsonRead::integer(object, "slClearGameMoney");
    enemy.soulDrop = JsonRead::uint8(object, "ucGetAvatarSoul");
    // The rank counts only together with a soul drop; without one it is forced to 0 even if the
    // reply carries a value.
    enemy.dropRank = enemy.soulDrop != 0 ? JsonRead::int16(object, "ssAvatarRank") : 0;
    enemy.dropCardId = JsonRead::integer(object, "slClearXmlUnique");
    enemy.hiddenCardDrop = JsonRead::uint8(object, "ucGetHiddenCard");
    enemy.materialDrop = JsonRead::uint8(object, "ucGetMaterial");
    // The mark is given by readStages once the whole stage has been read.
    enemy.bossMark = 0;
    return enemy;
}

}  // namespace

std::string DungeonEntry::pictureName(int cardId) {
    return "ZQ_UI_cardImage_" + std::to_string(cardId) + ".jpg";
}

// This set is exactly isMaterialExchangeZone plus ExchangeZoneRules::isKeyZone, so a zone added
// here must also be added to one of those two.
bool DungeonEntry::isExchangeZone(int zone) {
    return zone == 2014 || zone == 2015 || (zone >= 2021 && zone <= 2040);
}

bool DungeonEntry::isMaterialExchangeZone(int zone) {
    return zone == 2014 || (zone >= 2021 && zone <= 2030);
}

// Copies the team into a Party so that both kinds of party share fillMembers. The lambda holds
// team by reference, which is sound because it is called only before fillMembers returns.
void DungeonEntry::setMembers(ZQUserBattleData& battle, ZQTeamData& team, const ZQcardInfoData& cards,
                              std::vector<std::string>& pictures) {
    Party party;
    // Party has five entries and operator[] does not check its index, so kMembers must not exceed
    // five.
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) party[static_cast<std::size_t>(i)] = team.GetTeamMember(i);
    fillMembers(battle, cards, party, [&team] { return team.GetMyBondSkill(); }, pictures);
}

void DungeonEntry::setTutorialMembers(ZQUserBattleData& battle, ZQTeamData& team, const ZQTutorialData& tutorial,
                                      const ZQcardInfoData& cards, int mapId, std::vector<std::string>& pictures) {
    const _ST_TUTORIALTEAMINFO info = tutorial.getTutorialTeamInfobyMapID(mapId);
    Party party;
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) {
        _ST_AVATAR& card = party[static_cast<std::size_t>(i)];
        card.cardId = info.teamSlot[i];
        // Its place in the party, as a deck slot records it.
        card.pveParty[0] = static_cast<std::uint8_t>(i + 1);
    }
    fillMembers(battle, cards, party, [&team, &tutorial, mapId] { return team.GetTutorialMyBondSkill(tutorial, mapId); },
                pictures);
}

// Party positions are kept: an unknown card in slot 1 leaves a gap there and does not move slot 2
// forward.
void DungeonEntry::fillMembers(ZQUserBattleData& battle, const ZQcardInfoData& cards, const Party& party,
                               const std::function<int()>& leaderBond, std::vector<std::string>& pictures) {
    // Has to come before the loop, which writes only the slots of known cards and would otherwise
    // leave an earlier battle's members in the others.
    battle.initBattleTeamMember();
    long long hp = 0, defence = 0, recovery = 0;
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) {
        const _ST_AVATAR& card = party[static_cast<std::size_t>(i)];
        const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
        // The lookup returns a reference, so an empty or unknown card shows as a record whose id
        // is not positive.
        if (info.cardId <= 0) continue;
        const _ST_ZQ_CARD_STATUS& stats = cards.getZQcardStatusbyID(card.cardId);
        _ST_BATTLE_AVATAR member;
        member.avatar = card;
        // The table's element replaces whatever the copied card carried.
        member.avatar.element = static_cast<std::uint8_t>(info.element);
        // The level comes from the experience and must be set first, as the five stat lookups
        // below all take it.
        member.level = cards.getCardLevelbyEXP(card.exp, stats.levelTable);
        member.maxHP = member.HP = cards.getCardStatusHP(card.cardId, member.level, card.overLevel, 0);
        member.defence = cards.getCardStatusDFF(card.cardId, member.level, card.overLevel, 0);
        member.attack = cards.getCardStatusATT(card.cardId, member.level, card.overLevel, 0);
        member.recovery = cards.getCardStatusREC(card.cardId, member.level, card.overLevel, 0);
        member.agility = cards.getCardStatusAGI(card.cardId, member.level, card.overLevel, 0);
        member.activeSkillId = cards.getAvatarSkillIDbyID(card.cardId, 0);
        if (member.activeSkillId > 0) {
            // Both counters start at the card's activation turns less its overSkill: 12 turns with
            // overSkill 3 start at 9. A card without an active skill keeps the record's defaults.
            member.maxSkillTurns = member.skillTurns = info.skillActivation[0] - card.overSkill;
        }
        member.secondSkillId = info.leaderSkill;
        // Slot 0 gets the bond skill in place of its own leader skill, and only when it has one;
        // secondSkillId above still holds the card's own. The other slots carry their table value
        // in both fields.
        member.leaderSkillId = i == 0 && info.leaderSkill > 0 ? leaderBond() : info.leaderSkill;
        member.rank = info.rank;
        // The stat record's type, as a resumed battle reads it back.
        member.type = stats.cardType;
        battle.SetBattleMember(i, member);
        pictures.push_back(pictureName(card.cardId));
        hp += member.HP;
        defence += member.defence;
        recovery += member.recovery;
    }
    // The sums are kept in 64 bits and limited only here: two members of 1,500,000,000 HP add up
    // to 3,000,000,000, stored as 2,147,483,647.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    // Current and total start equal, so the battle opens at full health.
    battle.SetCurrentHealPoint(clamp(hp));
    battle.SetTotalHealPoint(clamp(hp));
    battle.SetTotalDefense(clamp(defence));
    battle.SetTotalRecover(clamp(recovery));
}

DungeonEntry::MaterialLists DungeonEntry::materialLists(const nsExchangeHouse::_TRADE* trade) {
    MaterialLists lists;
    for (auto& list : lists) list.fill(-1);
    if (!trade) return lists;
    for (int j = 0; j < nsExchangeHouse::kMaterials; ++j) {
        // Leaves this list at -1 without shifting the later ones, so list j still belongs to
        // material j.
        if (trade->materials[j].type == kUnsentMaterialType) continue;
        const std::vector<std::int64_t>& chosen = trade->selections[j].uniques;
        if (chosen.size() > static_cast<std::size_t>(kMaterialsPerList)) {
            engine::trace::emit("dungeon_enter_materials_cut",
                                {{"material", j}, {"chosen", static_cast<int>(chosen.size())}});
        }
        // Two chosen cards a and b give a, b, -1, -1, -1; seven give the first five.
        const std::size_t n = std::min(chosen.size(), static_cast<std::size_t>(kMaterialsPerList));
        for (std::size_t k = 0; k < n; ++k) lists[static_cast<std::size_t>(j)][k] = chosen[k];
    }
    return lists;
}

int DungeonEntry::drawBetween(engine::Rand48& random, int min, int max) {
    // Also keeps the modulo below from dividing by zero, and takes nothing from the stream.
    if (max <= min) return min;
    // The upper bound is never drawn: with min 3 and max 7, a draw of 10 gives 3 + 10 mod 4 = 5,
    // and 6 is the highest result.
    return min + static_cast<int>(random.next() % (static_cast<long>(max) - min));
}

// One pass with a running candidate that starts at the first enemy. With bossId 0, ranks 3, 5, 5
// and HP 100, 80, 90, the second enemy wins on rank and the third then wins on HP. When a named
// boss is not in the list, ranks are not compared for order: the first enemy stays, or a later one
// of its rank with more HP. An empty list also gives 0, so callers must check for that before
// indexing.
std::size_t DungeonEntry::bossOf(const std::vector<_ST_BATTLE_ENEMY>& enemies, int bossId) {
    std::size_t candidate = 0;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const _ST_BATTLE_ENEMY& e = enemies[i];
        const _ST_BATTLE_ENEMY& c = enemies[candidate];
        if (bossId > 0 && e.enemyId == bossId) {
            candidate = i;
        } else if (bossId <= 0 && e.rank > c.rank) {
            candidate = i;
        } else if (e.rank == c.rank && e.HP > c.HP) {
            candidate = i;
        }
    }
    return candidate;
}

bool DungeonEntry::readStages(const Json::Value& reply, const StageSources& sources,
                              std::vector<_ST_BATTLE_STAGE>& stages, std::vector<std::string>& pictures) {
    const Json::Value& list = JsonRead::member(reply, "enemylist");
    // Tested before the clear, so a reply without a list leaves the caller's stages as they were.
    if (!list.isArray()) return false;
    stages.clear();
    // A named empty vector, so that stageIds has something to refer to when there is no map table.
    const std::vector<std::int32_t> noStages;
    const std::vector<std::int32_t>& stageIds =
        sources.maps ? sources.maps->getBattleMapInfobyKey(sources.mapId).stageIds : noStages;
    // Used only when the caller gives no stream. A caller's stream is advanced by the draws below,
    // level before attack turns, so changing their order changes the results for the same seed.
    engine::Rand48 fallback;
    engine::Rand48& random = sources.random ? *sources.random : fallback;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& object = JsonRead::object(list[i]);
        _ST_BATTLE_STAGE stage;
        stage.boss = JsonRead::uint8(object, "ucBoss");
        const _ST_STAGEINFO* record = nullptr;
        if (sources.maps) {
            // A reply may list more stages than the map record; the extra ones look up id 0. With
            // a map table, record is therefore never null.
            const int stageId = i < stageIds.size() ? stageIds[i] : 0;
            record = &sources.maps->getStageInfobyKey(stageId);
        }
        for (int k = 0; k < kMaxEnemyKeys; ++k) {
            const Json::Value& value = JsonRead::member(object, std::to_string(k).c_str());
            // Enemies are keyed "0", "1", "2" and so on without gaps: the first missing key ends
            // the stage, and anything after it is not read.
            if (!value.isObject()) break;
            _ST_BATTLE_ENEMY enemy = readEnemy(value);
            const _ST_ZQ_ENEMY_STATUS* status = sources.cards ? &sources.cards->getZQEnemyStatusbyID(enemy.enemyId) : nullptr;
            if (status && status->enemyId > 0) {
                pictures.push_back(pictureName(status->cardId));
                // A kind other than 0 has its fixed table level. Kind 0 draws from the stage's
                // range with the maximum left out, so 10 to 12 gives 10 or 11; without a stage
                // record it is level 1.
                enemy.level = status->kind != 0 ? status->level
                              : record          ? drawBetween(random, record->minEnemyLevel, record->maxEnemyLevel)
                                                : 1;
                // Card id 0 with the enemy id asks for an enemy's stats, the reverse of the call
                // for party members. The level must already be set.
                enemy.maxHP = enemy.HP = sources.cards->getCardStatusHP(0, enemy.level, enemy.enemyId);
                enemy.defence = sources.cards->getCardStatusDFF(0, enemy.level, enemy.enemyId);
                enemy.attack = sources.cards->getCardStatusATT(0, enemy.level, enemy.enemyId);
                // maxTurn itself is not drawn unless it equals minTurn.
                enemy.attackTurns = static_cast<std::uint8_t>(drawBetween(random, status->minTurn, status->maxTurn));
                const _ST_ZQ_CARD_INFO& card = sources.cards->getZQcardInfobyID(status->cardId);
                // Rank and element belong to the card the enemy is drawn as; bossOf compares this
                // rank.
                enemy.rank = card.rank;
                enemy.element = card.element;
                enemy.skillId = status->skillId;
                // The kind is the table's before the counter is set, as a resumed battle has it.
                enemy.kind = status->kind;
                enemy.secondAttackTurns = enemy.kind == 7 ? static_cast<std::uint8_t>(status->maxTurn) : 0;
            }
            // An enemy unknown to the table is still added, so positions in the stage match the
            // reply's keys.
            stage.enemies.push_back(enemy);
        }
        // Waits until the stage is complete, since bossOf needs every enemy's rank and HP; the
        // empty test guards the index.
        if (stage.boss != 0 && !stage.enemies.empty()) {
            const int bossId = record ? record->bossEnemyId : 0;
            stage.enemies[bossOf(stage.enemies, bossId)].bossMark = 1;
        }
        stages.push_back(std::move(stage));
    }
    return true;
}

void DungeonEntry::readEntryStages(const Json::Value& reply, ZQUserGameData& data, int mapId, bool bossByRank,
                                   std::vector<std::string>& pictures) {
    StageSources sources;
    sources.cards = data.getZQcardInfoData();
    sources.maps = data.getZQMapInfoData();
    sources.mapId = mapId;
    sources.random = &data.getZQcardInfoData()->randomStream();
    // Read into a local list, so the battle data keeps its old stages if the reply has none.
    std::vector<_ST_BATTLE_STAGE> stages;
    if (!readStages(reply, sources, stages, pictures)) return;
    // Overrides the marks readStages has just set from the stage records.
    if (bossByRank) markBossesByRank(stages);
    data.getZQUserBattleData()->SetBattleStageList(stages);
}

int DungeonEntry::applyEntryValues(const Json::Value& reply, ZQUserGameData& data) {
    const Json::Value& key = JsonRead::member(reply, "wstrSoulKey");
    // A missing or null key leaves the stored one in place.
    if (!key.isNull()) data.setCharValue(kEnterKeyName, JsonRead::text(key));

    ZQUserBattleData* battle = data.getZQUserBattleData();
    ZQUserCommonData* common = data.getZQUserCommonData();
    battle->SetClearMapMoney(JsonRead::integer(reply, "slClearMapMoney"));
    battle->SetClearMapExp(JsonRead::integer(reply, "slClearMapExp"));
    battle->SetBonusMoney(JsonRead::integer(reply, "slBonusMoney"));
    if (JsonRead::has(reply, "slRetryRazideRade")) battle->SetRetryRazideRade(JsonRead::integer(reply, "slRetryRazideRade"));
    battle->setGameMoneyBuff(JsonRead::integer(reply, "ucGameMoneyBuffStatus"));
    battle->setExpBuff(JsonRead::integer(reply, "ucExpBuffStatus"));
    battle->SetCurrentStage(0);
    common->SetPVEStaminaUseDate(Timer::convertString2time_t(JsonRead::text(reply, "dtStaminaUseDate")));

    const int stamina = JsonRead::int16(reply, "stamina");
    DefaultDialog* root = LayoutManager::getLayoutManager()->getRootDialog();
    engine::Node* topBar = root ? root->childByTag(kTopBar) : nullptr;
    // A missing root, top bar or counter ends as a null pointer here and only skips the animation.
    if (auto* counter = dynamic_cast<BaseCounter*>(topBar ? topBar->childByTag(kStaminaCounter) : nullptr)) {
        counter->setTextFormat("%d/%d");
        counter->setDuration(0.3f);
        // Must run before SetPVEStaminaNow below, because it counts from the old value still held
        // in the common data.
        counter->start(common->GetPVEStaminaNow(), stamina, common->GetPVEStaminaMax(), 0);
    }
    common->SetPVEStaminaNow(static_cast<std::int16_t>(stamina));
    return stamina;
}

void DungeonEntry::markBossesByRank(std::vector<_ST_BATTLE_STAGE>& stages) {
    for (_ST_BATTLE_STAGE& stage : stages) {
        if (stage.boss == 0 || stage.enemies.empty()) continue;
        // Clears the whole stage first, so that exactly one enemy ends up marked.
        for (_ST_BATTLE_ENEMY& enemy : stage.enemies) enemy.bossMark = 0;
        stage.enemies[bossOf(stage.enemies, 0)].bossMark = 1;
    }
}

// The blank account and login type are stored before the init scene is created, so that it starts
// with them. Without user data only the login type is skipped.
void DungeonEntry::signInAgain() {
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    context->setSNSUserData(" ", " ");
    if (ZQUserGameData* data = context->getZQUserGameData()) data->setIntValue("LoginType", -1);
    context->CreateScene(kSceneInit);
    context->RunScene();
}

// Works on its own copy of the list, so the caller has to store the result. Map 1005 with a cool
// time of 300 entered at 5000 waits until 5300.
std::vector<_ST_MAPUSED> DungeonEntry::withMapWait(std::vector<_ST_MAPUSED> list, int mapId, int coolTime,
                                                   std::int64_t now) {
    // Only the timed maps wait between entries.
    if (mapId <= kLastUntimedMap || coolTime <= 0) return list;
    const std::int64_t end = now + coolTime;
    for (_ST_MAPUSED& entry : list) {
        if (entry.mapId != mapId) continue;
        entry.waitEndTime = end;
        // Only the first entry for the map is updated.
        return list;
    }
    _ST_MAPUSED entry;
    entry.mapId = mapId;
    entry.waitEndTime = end;
    list.push_back(entry);
    return list;
}

// Only looks the story up and does not mark it as viewed; storyId is handed back with the screen.
std::optional<DungeonEntry::StoryStart> DungeonEntry::unseenStoryBefore(const ZQStoryInfoData& stories, int mapId) {
    const std::map<int, _ST_STORY_INFO>& before = stories.getStoryInfoTable(kBeforeBattleStories);
    const auto found = before.find(mapId);
    if (found == before.end() || stories.getIsViewThisStoryByID(found->second.storyId)) return std::nullopt;
    const _ST_STORY_INFO& story = found->second;
    const char* layout = MapInfoContent::storyLayout(story.storyType);
    if (!layout) {
        engine::trace::emit("story_type_unknown", {{"story", story.storyId}, {"type", story.storyType}});
        return std::nullopt;
    }
    StoryStart start;
    start.layout = layout;
    // Story 12 gives "ZQBattle_StartMiddleDialog.xml:12": a layout name, a colon, then the story
    // id.
    start.parameter = "ZQBattle_StartMiddleDialog.xml:" + std::to_string(story.storyId);
    start.storyId = story.storyId;
    return start;
}
