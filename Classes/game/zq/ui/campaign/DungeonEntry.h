#pragma once
// The battle set-up of a campaign map entry, as plain functions over the game data's tables: the
// party members before the request (the player's party, or a tutorial map's fixed one), the
// material lists of an exchange zone, and what the server's entry reply makes of the stages, the
// boss marks, the battle's values and the map's wait time. The battle start screen and the
// tutorial zone's list use these; so will the other entries. GL thread only (the tables are the
// game's).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/Random.h"
#include "game/zq/data/BattleRecords.h"
#include "game/zq/data/ExchangeHouse.h"
#include "game/zq/data/MapProgressRecords.h"

class ZQcardInfoData;
class ZQStoryInfoData;
struct _ST_STORY_INFO;
class ZQMapInfoData;
class ZQTeamData;
class ZQTutorialData;
class ZQUserBattleData;
class ZQUserGameData;

class DungeonEntry {
 public:
    // The party's last slot, the reinforcement.
    static constexpr int kReinforcementSlot = 4;
    // The material cards one material of a trade sends at most.
    static constexpr int kMaterialsPerList = 5;
    using MaterialLists = std::array<std::array<long long, kMaterialsPerList>, nsExchangeHouse::kMaterials>;

    // "ZQ_UI_cardImage_<card>.jpg": the picture a battle draws of a card.
    static std::string pictureName(int cardId);

    // Zones 2014, 2015, 2021 to 2040: the entry sends the trade's materials.
    static bool isExchangeZone(int zone);
    // Zones 2014 and 2021 to 2030: the entry spends them.
    static bool isMaterialExchangeZone(int zone);

    // The five battle members from team members 0 to 4 (an empty or unknown card leaves its slot
    // cleared), the party totals, and the picture of every member pushed onto pictures.
    static void setMembers(ZQUserBattleData& battle, ZQTeamData& team, const ZQcardInfoData& cards,
                           std::vector<std::string>& pictures);

    // The same for the fixed party of tutorial map mapId: each slot's card from its id alone
    // (unique number 0, experience 0), its place (1 to 5) recorded as its first-deck slot; the
    // leader's bond skill is the tutorial team's. A slot the card table does not know stays empty.
    static void setTutorialMembers(ZQUserBattleData& battle, ZQTeamData& team, const ZQTutorialData& tutorial,
                                   const ZQcardInfoData& cards, int mapId, std::vector<std::string>& pictures);

    // The four material lists of an exchange trade: every entry -1, then for each material that
    // is not of type 75 the unique numbers chosen for it, in order. A material with more than
    // five chosen cards keeps the first five (and says so in the trace). Null: all -1.
    static MaterialLists materialLists(const nsExchangeHouse::_TRADE* trade);

    // What the entry reply's stages need of the tables.
    struct StageSources {
        const ZQcardInfoData* cards = nullptr;
        const ZQMapInfoData* maps = nullptr;
        int mapId = 0;
        engine::Rand48* random = nullptr;
    };
    // The reply's "enemylist" as stages, each enemy from its reply values and, when the enemy
    // table knows it, its drawn level, stats and attack interval; the picture of each known enemy
    // is pushed onto pictures. False (nothing read) when the reply has no list.
    static bool readStages(const Json::Value& reply, const StageSources& sources,
                           std::vector<_ST_BATTLE_STAGE>& stages, std::vector<std::string>& pictures);

    // readStages over the game data's tables for mapId (the card table's random stream drawing),
    // the stages then replacing the battle data's; with bossByRank the bosses are marked by rank
    // (markBossesByRank). Nothing is replaced when the reply has no list.
    static void readEntryStages(const Json::Value& reply, ZQUserGameData& data, int mapId, bool bossByRank,
                                std::vector<std::string>& pictures);

    // What every entry reply sets besides its stages: the entry key ("wstrSoulKey", stored as
    // "Dungeon_Enter_Key" when given), the battle's rewards, buffs, retry price (when given) and
    // first stage, the stamina's use date, and the new stamina, which the top bar's counter
    // (51000 / 403) counts down to. Returns the new stamina.
    static int applyEntryValues(const Json::Value& reply, ZQUserGameData& data);

    // The enemy of a boss stage that gets the boss mark, by its position. bossId > 0 names the
    // boss; otherwise the highest rank wins. Either way a later enemy of the candidate's rank with
    // more HP takes the mark, and the earliest keeps it on a full tie. 0 for an empty list.
    static std::size_t bossOf(const std::vector<_ST_BATTLE_ENEMY>& enemies, int bossId);

    // Every boss stage's mark moved to its enemy of highest rank (ties to the higher HP), whatever
    // boss the stage record names: the tutorial maps' bosses are chosen so.
    static void markBossesByRank(std::vector<_ST_BATTLE_STAGE>& stages);

    // A value drawn in [min, max): min + draw mod (max - min), or min when max is not above min.
    static int drawBetween(engine::Rand48& random, int min, int max);

    // The story screen a battle of a map opens before it starts: the map's story in the
    // before-battle table (the stories of action type 0) when it has not been viewed, shown by
    // its kind (0 scenario, 1 talk, 2 full story) and fed "ZQBattle_StartMiddleDialog.xml:<id>".
    // None when there is no such story, or its kind is none of the three (traced).
    struct StoryStart {
        std::string layout;
        std::string parameter;
        int storyId = 0;
    };
    static std::optional<StoryStart> unseenStoryBefore(const ZQStoryInfoData& stories, int mapId);

    // An entry refused for the player's identity, answered "sign in again": the social account
    // becomes a blank id and token, "LoginType" -1 is stored, and the init scene starts.
    static void signInAgain();

    // The wait list after entering map at server time now: a map above 1000 with a cool time
    // waits until now + coolTime (its entry updated, else one appended); any other map leaves
    // the list as it is.
    static std::vector<_ST_MAPUSED> withMapWait(std::vector<_ST_MAPUSED> list, int mapId, int coolTime,
                                                std::int64_t now);
 private:
    using Party = std::array<_ST_AVATAR, 5>;
    // The battle members and totals from party; leaderBond gives slot 0's bond skill (asked only
    // when its card has a leader skill).
    static void fillMembers(ZQUserBattleData& battle, const ZQcardInfoData& cards, const Party& party,
                            const std::function<int()>& leaderBond, std::vector<std::string>& pictures);
};
