#pragma once
// The battle layer's set-up of a battle from the game data: the party and the stages the
// campaign put into the battle data, each member's and enemy's element and attack intervals from
// the card and enemy tables, the map's two colour rows, and the battle settings. The result is the
// plain set-up the engine-free flow plays. GL thread only, like the tables it reads.

#include "game/zq/ui/battle/core/BattleSetup.h"

class ZQBattleInfo;
class ZQMapInfoData;
class ZQUserBattleData;
class ZQUserCommonData;
class ZQcardInfoData;
class ZQTeamData;
class ZQTheOtherCardData;
class ZQTutorialData;

struct BattleSetupSources {
    const ZQUserBattleData* battle = nullptr;
    const ZQcardInfoData* cards = nullptr;
    const ZQMapInfoData* maps = nullptr;
    const ZQBattleInfo* settings = nullptr;
    const ZQUserCommonData* player = nullptr;
    // The leader's bond skill: the active team's (or, on a tutorial map, its tutorial team's)
    // bond partners choose it when the leader's card has one.
    ZQTeamData* team = nullptr;
    const ZQTutorialData* tutorial = nullptr;
    // The strategy cards' table (the strategy-card tutorial's card Cost).
    const ZQTheOtherCardData* otherCards = nullptr;
    int mapId = 0;
    int zone = 1;
};

// A source that is missing leaves its part at the set-up's defaults (no member, no stage, the
// default colour table and settings, no strategy card). A member slot without a card, or whose card has no element,
// stays empty; enemies keep their stage slots.
BattleSetup MakeBattleSetup(const BattleSetupSources& sources);

// The map's record in the map table; not known when the table has no such map.
BattleMapSetup MapSetupOf(const ZQMapInfoData& maps, int mapId);

// The player's strategy cards as (card id, count), one entry per card id in rising id order.
std::vector<std::pair<int, int>> SecretPlanList(const ZQUserCommonData& player);

// A map's block row as cumulative percents (its running totals scaled to 100); none when the
// row draws nothing.
std::optional<std::array<int, puzzle::kColours>> ColourPercents(const std::int32_t (&totals)[puzzle::kColours]);
