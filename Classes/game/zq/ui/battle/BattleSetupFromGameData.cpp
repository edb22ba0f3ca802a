/*
 * Builds the set-up by copying values out of the game tables, one optional source at a time, so
 * that a missing source skips only what depends on it. Settings, map, colour rows and strategy
 * cards come first; without battle data the function returns there, before the party and the
 * stages. The strategy tutorial's step has to run last, because it replaces the card list filled
 * in earlier. That step also writes to the battle data, which is otherwise only read here.
 */
#include "game/zq/ui/battle/BattleSetupFromGameData.h"

#include <map>

#include "game/zq/data/MapRecords.h"
#include "game/zq/data/ZQBattleInfo.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQcardInfoData.h"

std::optional<std::array<int, puzzle::kColours>> ColourPercents(const std::int32_t (&totals)[puzzle::kColours]) {
    // The totals are cumulative, so the last one is the weight of the whole row. With a last total
    // of 200, a running total of 50 becomes 25.
    const long long total = totals[puzzle::kColours - 1];
    if (total <= 0) return std::nullopt;
    std::array<int, puzzle::kColours> percents{};
    for (int k = 0; k < puzzle::kColours; ++k) {
        // The product is taken in 64 bits so that a large total times 100 cannot overflow an int.
        // The limits keep a negative total at 0 and one above the last at 100.
        const long long running = std::max<long long>(0, totals[k]);
        percents[static_cast<std::size_t>(k)] = static_cast<int>(std::min<long long>(100, running * 100 / total));
    }
    return percents;
}

std::vector<std::pair<int, int>> SecretPlanList(const ZQUserCommonData& player) {
    // The ordered map both merges and sorts: ids 7, 3, 7 come out as (3, 1), (7, 2).
    std::map<int, int> counts;
    for (const _ST_AVATAR& card : player.GetListSecretPlan())
        if (card.cardId > 0) ++counts[card.cardId];
    return std::vector<std::pair<int, int>>(counts.begin(), counts.end());
}

BattleMapSetup MapSetupOf(const ZQMapInfoData& maps, int mapId) {
    BattleMapSetup map;
    const _ST_BATTLEMAP_INFO& record = maps.getBattleMapInfobyKey(mapId);
    // The lookup hands back a record in any case, so its id has to be compared with the one asked
    // for. Id 0 is refused separately, since a record whose own id is 0 would pass that
    // comparison.
    if (mapId == 0 || record.mapId != mapId) return map;
    map.known = true;
    map.name = record.name;
    map.image = record.image;
    map.positionType = record.positionType;
    map.premiumReward = record.premiumRewardFlag != 0;
    return map;
}

BattleSetup MakeBattleSetup(const BattleSetupSources& sources) {
    BattleSetup setup;
    setup.mapId = sources.mapId;
    setup.zone = sources.zone;
    if (const ZQBattleInfo* settings = sources.settings) {
        BattleConfiguration& c = setup.config;
        c.comboRate = settings->getComboRate();
        for (int step = 0; step < 4; ++step) {
            // The array counts from 0 but the setting's step counts from 1 to 4.
            c.incompatibleRates[static_cast<std::size_t>(step)] = settings->getIncompatibleRate(1, 1 + step);
        }
        // The default entries go first, so that both lists hold only the settings' values and stay
        // equally long. The limit of at least 1 below keeps them from ending up empty when the
        // maximum is 0 or less.
        c.nextComboPercents.clear();
        c.comboBonuses.clear();
        for (int i = 0; i < std::max(1, settings->getNextComboMax()); ++i) {
            c.nextComboPercents.push_back(settings->getNextComboPercent(i));
            c.comboBonuses.push_back(settings->getComboBonus(i));
        }
        c.useFriendsLeaderSkill = settings->getUseFriendsLeaderSkill();
        c.skipAvatarTurn = settings->getSkipAvatarTurn();
        c.enemyLeaderSkill = settings->getEnemyLeaderSkill();
        c.checkTrigger = settings->getCheckTrigger();
        c.autoPlayMode = settings->getAutoPlayMode() && settings->getAutoPlayEnable();
        c.autoPlayUser = settings->getAutoPlayUser();
        c.autoUseSkill = settings->getAutoUseSkill();
        c.autoAiLevel = settings->getAutoAiLevel();
        c.autoHP = settings->getAutoHP();
        c.autoLevels = settings->getAutoPlayInfo(settings->getAutoAiLevel());
    }
    if (const ZQMapInfoData* maps = sources.maps) {
        setup.map = MapSetupOf(*maps, sources.mapId);
        for (bool second : {false, true}) {
            _ST_BLOCK_RANDOM_TABLE row;
            maps->getBlockRandomTable(row, sources.mapId, second);
            if (auto percents = ColourPercents(row.totals)) setup.colourTables.push_back(*percents);
            // If the first row gave nothing the loop ends, so the second row can never take the
            // first one's place in the list.
            if (setup.colourTables.empty()) break;
        }
    }
    if (sources.player) setup.secretPlans = SecretPlanList(*sources.player);
    const ZQUserBattleData* battle = sources.battle;
    if (!battle) return setup;
    // The tutorial step at the end writes through this reference, so the battle data passed in
    // must not be an object defined const.
    ZQUserBattleData& data = const_cast<ZQUserBattleData&>(*battle);
    setup.partyHP = data.GetCurrentHealPoint();
    setup.secretPlan = data.GetTotalSecretPlan();
    for (int slot = 0; slot < BattleSetup::kSlots; ++slot) {
        const _ST_BATTLE_AVATAR& card = data.GetBattleMember(slot);
        if (card.cardId() <= 0) continue;
        // Without the card table the element is 0, the next test fails and the slot stays empty.
        const int element = sources.cards ? sources.cards->getZQcardInfobyID(card.cardId()).element : 0;
        if (element < 1 || element > 4 || card.maxHP <= 0) continue;
        SkillMemberRecord m;
        m.id = card.cardId();
        m.element = element;
        m.rank = card.rank;
        m.type = card.type;
        m.level = card.level;
        m.maxSkillTurn = card.maxSkillTurns;
        m.maxHP = card.maxHP;
        m.RP = card.recovery;
        m.AP = card.attack;
        m.DP = card.defence;
        m.AGP = card.agility;
        m.leaderSkillId = card.secondSkillId;
        // Only the leader in slot 0 has a bond skill. The card's own id serves as the switch: when
        // it is above 0 and a team is given, the skill chosen by the team, or by the tutorial team
        // in the tutorial zone, replaces it. Without a team the card's id stays.
        m.bondSkillId = slot == 0 ? card.leaderSkillId : 0;
        if (slot == 0 && m.bondSkillId > 0 && sources.team) {
            m.bondSkillId = sources.zone == kTutorialZone && sources.tutorial
                                ? sources.team->GetTutorialMyBondSkill(*sources.tutorial, sources.mapId)
                                : sources.team->GetMyBondSkill();
        }
        m.activeSkillId = card.activeSkillId;
        setup.party[static_cast<std::size_t>(slot)] = m;
    }
    for (const _ST_BATTLE_STAGE& stage : data.stages()) {
        BattleStageSetup entry;
        entry.stage = stage;
        // Cut before the loop, which uses the enemy's index for attackIntervals too, so that index
        // never goes above 4.
        if (entry.stage.enemies.size() > 5) entry.stage.enemies.resize(5);
        for (std::size_t i = 0; i < entry.stage.enemies.size(); ++i) {
            const _ST_BATTLE_ENEMY& enemy = entry.stage.enemies[i];
            if (!sources.cards) continue;
            const _ST_ZQ_ENEMY_STATUS& status = sources.cards->getZQEnemyStatusbyID(enemy.enemyId);
            entry.attackIntervals[i] = {status.minTurn, status.maxTurn};
        }
        setup.stages.push_back(std::move(entry));
    }
    if (sources.mapId == kStrategyTutorialMap && sources.tutorial) {
        // The strategy-card tutorial brings its tutorial team's card alone, once; its Cost is the
        // battle's least strategy points (the flow starts the battle with at least Cost - 6).
        const int card = sources.tutorial->getTutorialTeamInfobyMapID(sources.mapId).etcCard;
        // The player's own cards listed above are dropped even when the tutorial names no card;
        // the list is then empty and the least points stay untouched.
        setup.secretPlans.clear();
        if (card > 0) setup.secretPlans.push_back({card, 1});
        if (card > 0 && sources.otherCards) {
            const int cost = sources.otherCards->getZQSecretPlanCardInfobyID(card).cost;
            // The cost goes into the battle data and the set-up alike, so that the two agree.
            data.SetMinSecretPlan(cost);
            setup.minSecretPlan = cost;
        }
    }
    return setup;
}
