#pragma once
// What the map information screen (ZQBattleMapInfoMiddleDialog) shows and where it leads, as plain
// functions over the game data's tables: the map's enemy cards (boss stages first, each card once),
// the share of them collected, how the screen was opened (its parameter and the map's zone decide
// the back target, a direct start and the first guide), and the map's story with its screen.
// GL thread only (the tables are the game's).

#include <optional>
#include <string>
#include <vector>

#include "game/zq/data/MapRecords.h"
#include "game/zq/data/ZQStoryInfoData.h"

class ZQMapInfoData;
class ZQcardInfoData;

class MapInfoContent {
 public:
    // The guild missions' zone.
    static constexpr int kGuildMissionZone = 4001;
    static constexpr const char* kGuildMissionScreen = "ZQGuild_MenuMissionMiddleDialog.xml";
    static constexpr const char* kExchangeZoneScreen = "ZQBattle_ExchangeZoneMiddleDialog.xml";
    // The newest map at which the screen runs its guide.
    static constexpr int kGuideNewestMap = 5;

    // The distinct card ids of the map's enemies: those of boss stages (stage type not 0) first,
    // ascending, then the others, ascending, without the ids already listed. An enemy the enemy
    // table does not know has no card and is left out.
    static std::vector<int> enemyCards(const ZQMapInfoData& maps, const ZQcardInfoData& cards,
                                       const _ST_BATTLEMAP_INFO& map);

    // The share of the listed cards collected, 0 to 1: 0 for a map still new (its first visit) or
    // one without enemies.
    static float collectedShare(int mapState, int collected, std::size_t enemies);

    // How the screen opens with its parameter, for a map of zone with the player's newest map.
    struct Opening {
        bool directStart = false;            // "0": start goes straight to the battle start screen
        bool guide = false;                  // no parameter at newest map 5: the first guide step
        std::optional<std::string> backTarget;  // none: the layout's own stays
        bool clearMaterialsSpent = false;    // an exchange zone's trade starts afresh
    };
    static Opening open(const std::string& parameter, int zone, int newestMap);

    // The text key of the slots a battle could not add its cards to: the character cards' when
    // they fill their slots, else the strategy cards' when those do; null when both have room.
    static const char* fullSlotsText(std::size_t cards, int cardSlots, std::size_t strategyCards, int strategySlots);

    // The map's story: its before-battle story when it has one, else its after-battle story.
    static std::optional<_ST_STORY_INFO> story(const ZQStoryInfoData& stories, int mapId);
    // The story's screen by its kind (0 scenario, 1 talk, 2 full story); null for any other kind.
    static const char* storyLayout(int storyType);
};
