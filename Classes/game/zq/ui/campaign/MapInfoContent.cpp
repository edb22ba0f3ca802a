/*
 * Works out what a map's information screen shows and where it leads, from the tables and values
 * passed in. The functions hold no state and can be called in any order; the story lookup and the
 * layout choice are separate, so DungeonEntry can use the layout choice alone.
 */
#include "game/zq/ui/campaign/MapInfoContent.h"

#include <algorithm>
#include <set>

#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"

namespace {

// Keys of the two story tables; story tries them in this order.
constexpr int kBeforeBattleStories = 0;
constexpr int kAfterBattleStories = 1;

}  // namespace

std::vector<int> MapInfoContent::enemyCards(const ZQMapInfoData& maps, const ZQcardInfoData& cards,
                                            const _ST_BATTLEMAP_INFO& map) {
    // The sets remove duplicates and sort, and keeping two of them lets boss cards come first.
    // Boss cards 30 and 10 with others 10 and 20 give 10, 30, 20.
    std::set<int> boss, others;
    for (int stageId : map.stageIds) {
        const _ST_STAGEINFO& stage = maps.getStageInfobyKey(stageId);
        for (int enemyId : stage.enemyIds) {
            const auto enemy = cards.enemyTable().find(enemyId);
            if (enemy == cards.enemyTable().end()) continue;
            (stage.stageType != 0 ? boss : others).insert(enemy->second.cardId);
        }
    }
    std::vector<int> out(boss.begin(), boss.end());
    for (int card : others)
        if (!boss.count(card)) out.push_back(card);
    return out;
}

float MapInfoContent::collectedShare(int mapState, int collected, std::size_t enemies) {
    // The zero test also protects the division below. Otherwise 3 of 4 cards give 0.75, and a
    // count above the number of enemies is held at 1.
    if (mapState == kMapStateNewest || enemies == 0) return 0.0f;
    return std::clamp(static_cast<float>(collected) / static_cast<float>(enemies), 0.0f, 1.0f);
}

// Any parameter other than "0" or an empty one sets neither the direct start nor the guide. The
// back target depends on the zone alone and stays unset outside the guild mission and exchange
// zones.
MapInfoContent::Opening MapInfoContent::open(const std::string& parameter, int zone, int newestMap) {
    Opening out;
    if (parameter == "0") {
        out.directStart = true;
    } else if (parameter.empty()) {
        out.guide = newestMap == kGuideNewestMap;
    }
    if (zone == kGuildMissionZone) {
        out.backTarget = kGuildMissionScreen;
    } else if (DungeonEntry::isExchangeZone(zone)) {
        out.backTarget = kExchangeZoneScreen;
        out.clearMaterialsSpent = true;
    }
    return out;
}

const char* MapInfoContent::fullSlotsText(std::size_t cards, int cardSlots, std::size_t strategyCards,
                                          int strategySlots) {
    // Exactly as many cards as slots already counts as full. The cast keeps the comparison signed,
    // so a negative slot count is not turned into a huge one.
    if (static_cast<long long>(cards) >= cardSlots) return "strIsFullCardSlot";
    if (static_cast<long long>(strategyCards) >= strategySlots) return "strIsFullSecretPlanCardSlot";
    return nullptr;
}

std::optional<_ST_STORY_INFO> MapInfoContent::story(const ZQStoryInfoData& stories, int mapId) {
    for (int table : {kBeforeBattleStories, kAfterBattleStories}) {
        const std::map<int, _ST_STORY_INFO>& byMap = stories.getStoryInfoTable(table);
        const auto found = byMap.find(mapId);
        // Returns a copy, so the result does not depend on the table afterwards.
        if (found != byMap.end()) return found->second;
    }
    return std::nullopt;
}

// The names are string literals: callers may keep the pointer and must not free it. They have to
// handle null, as DungeonEntry::unseenStoryBefore does by giving no story.
const char* MapInfoContent::storyLayout(int storyType) {
    switch (storyType) {
        case 0:
            return "ZQBattle_ScenarioMiddleDialog.xml";
        case 1:
            return "ZQBattle_TalkingMiddleDialog.xml";
        case 2:
            return "ZQBattle_FullStoryMiddleDialog.xml";
        default:
            return nullptr;
    }
}
