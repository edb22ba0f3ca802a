#pragma once
// The guild's plain records: the master tables' rows (politics tasks and their lines, missions,
// upgrades with their level rows and texts), occupation points and guild members. Plain values,
// copied freely by the guild screens; texts default to " ", numbers to 0.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/AvatarRecord.h"

// Positions in a guild (_E_GUILD_POSITION_TYPE).
enum _E_GUILD_POSITION_TYPE : int {
    kGuildPositionMaster = 1,
    kGuildPositionSubMaster = 2,
    kGuildPositionRank1 = 3,
    kGuildPositionRank2 = 4,
    kGuildPositionRank3 = 5,
    kGuildPositionMember = 6,
};

// The guild's five upgrade levels (_E_GUILD_UPGRADE_TYPE).
enum _E_GUILD_UPGRADE_TYPE : int {
    kGuildUpgradeGuild = 0,
    kGuildUpgradePolitics = 1,
    kGuildUpgradeMission = 2,
    kGuildUpgradeBarter = 3,
    kGuildUpgradeCastle = 4,
    kGuildUpgradeCount = 5,
};

// A politics task ("ZQ/data/ZQ_GuildPolitics.xml" with its texts).
struct _ST_GUILDPOLITICS {
    std::int32_t id = 0;  // "slPoliticID"
    std::string title = " ";
    std::string text = " ";
    std::int32_t type = 0;              // "ucPoliticsType"
    std::int32_t workRewardGuild = 0;   // "ssWorkRewardGuild"
    std::int32_t workRewardPlayer = 0;  // "ssWorkRewardPlayer"
    std::int32_t contributions = 0;     // "ssPoliticsContributions"
    std::int32_t workPercent = 0;       // "ucWorkPercent"
    std::int32_t workSeconds = 0;       // "slWorkSecond"
    std::int32_t further = 0;
    std::int32_t clearRewardPlayer = 0;  // "ssClearRewardPlayer"
    std::int32_t rewardRenown = 0;       // "ssRewardRenown"
    std::int32_t levelMin = 0;           // "ucConditionPoliticsLevelMin"
    std::int32_t levelMax = 0;           // "ucConditionPoliticsLevelMax"
    // Filled by the politics screen on its own copies.
    std::int64_t nextWorkTime = 0;
    std::int32_t progressPercent = 0;
    std::uint8_t flag = 0;
    std::int32_t guildLevelCondition = 0;  // "ucGuildLevelCondition"
};

// A line a politics task may show ("ZQ/<locale>/data/ZQ_GuildPoliticsLines.xml").
struct _ST_GUILDPOLITICSLINE {
    std::int32_t type = 0;  // "ucPoliticsType"
    std::string text = " ";  // "wstrContext"
};

// A guild mission ("ZQ/data/ZQ_GuildMissions.xml" with its texts).
struct _ST_GUILDMISSIONS {
    std::int32_t id = 0;    // "slMissionID"
    std::int32_t type = 0;  // "ucMissionType"
    std::string title = " ";
    std::string text = " ";
    std::int32_t rewardGuild = 0;     // "ssRewardGuild"
    std::int32_t rewardPlayer = 0;    // "ssRewardPlayer"
    std::int32_t rewardRenown = 0;    // "ssRewardRenown"
    std::int32_t contributions = 0;   // "ssMissionContributions"
    std::int32_t conditionMap = 0;    // "slConditionMapID"
    std::int32_t conditionCount = 0;  // "ucConditionCount"
    std::int32_t further = 0;
    std::int32_t levelMin = 0;  // "ucConditionMissionLevelMin"
    std::int32_t levelMax = 0;  // "ucConditionMissionLevelMax"
    // Filled by the mission screen on its own copies.
    std::uint8_t flags[3] = {0, 0, 0};
    std::int32_t guildLevelCondition = 0;  // "ucGuildLevelCondition"
    std::int32_t countReached = 0;         // the guild's clears so far (the mission screen's)
};

// One level of an upgrade ("ZQ/data/ZQ_GuildUpgrade.xml" level rows with their texts).
struct _ST_GUILDUPGRADEITEM {
    std::int32_t level = 0;                // "ucUpgradeLevel"
    std::int32_t conditionPolitics = 0;    // "ucConditionPolitics"
    std::int32_t conditionMission = 0;     // "ucConditionMission"
    std::int32_t conditionBarter = 0;      // "ucConditionBarter"
    std::int32_t guildLevelCondition = 0;  // "ucGuildLevelCondition"
    std::int32_t conditionBuff = 0;        // "ucConditionBuff"
    std::int32_t conditionDefence = 0;     // "ucConditionDefence"
    std::int32_t conditionCastle = 0;      // "ucConditionCastle"
    std::int32_t conditionTribute = 0;     // "ucConditionTribute"
    std::int32_t conditionGoods = 0;       // "slConditionGoods"
    // The members this level adds to each position.
    std::int32_t masterChange = 0;     // "ucGuildMasterChangeNum"
    std::int32_t subMasterChange = 0;  // "ucGuildSubMasterChangeNum"
    std::int32_t rank1Change = 0;      // "ucGuildPosition1ChangeNum"
    std::int32_t rank2Change = 0;      // "ucGuildPosition2ChangeNum"
    std::int32_t rank3Change = 0;      // "ucGuildPosition3ChangeNum"
    std::int32_t memberChange = 0;     // "ucGuildMemberChangeNum"
    // The castles reached at this level: the running sum of "ucGuildCastleChangeNum" (8-bit) over
    // the upgrade's rows so far; 0 on a row without that attribute.
    std::int32_t castleCount = 0;
    std::int32_t protectGoods = 0;  // "slGuildBattleProtectGoodsNum"
    std::string title = " ";
    std::string effect = " ";
};

// One upgrade kind; id 1 is the guild level, whose rows carry the position counts.
struct _ST_GUILDUPGRADE {
    std::int32_t id = 0;  // "ucUpgradeID"
    std::string title = " ";
    std::string text = " ";
    std::vector<_ST_GUILDUPGRADEITEM> levels;  // in file order
};

// A level's texts and an upgrade's texts ("ZQ/<locale>/data/ZQ_GuildUpgradeText.xml").
struct _GUILD_UPGRADE_ACHIEVE_TEXT {
    std::string title = " ";
    std::string effect = " ";
};
struct _GUILD_UPGRADE_SKILL_TEXT {
    std::string title = " ";
    std::string text = " ";
    std::map<std::int32_t, _GUILD_UPGRADE_ACHIEVE_TEXT> levels;
};

// One step of the occupation-point curve ("GuildOccupyPointInfo").
struct _ST_OCCUPYPOINTINFO {
    std::int32_t seconds = 0;      // "ssSeconds"
    std::int32_t occupyPoint = 0;  // "ssOccupyPoint"
};

// A guild member, as the guild screens fill it from the member lists.
struct _ST_GUILDALLIANCE {
    std::int32_t playerUnique = 0;  // "slPlayerUniqueNumber"
    std::int32_t guildUnique = 0;   // "slGuildUniqueNumber"
    std::string nickName = " ";     // "wstrNickName"
    std::int32_t pveExp = 0;        // "slPVEExp"
    std::int32_t pvpExp = 0;        // "slPVPExp"
    std::int32_t pvpRank = 0;       // "slPVPRank"
    std::uint8_t position = 0;      // "ucPosition"
    std::int32_t contributions = 0;  // "slContributions"
    std::int32_t gateNumber = 0;     // "ucGateNumber"
    std::int32_t further[3] = {0, 0, 0};
    std::uint8_t pictureOpen = 0;   // "ucUserPictureOpen"
    std::string pictureURL = " ";   // "wstrUserURL"
    std::int32_t friendShip = 0;    // "ucFriendShip"
    std::string lastLogin = " ";    // made from "dtLoginTime"
    _ST_AVATAR leader;              // "slAvatarXmlUnique", "slAvatarExp", "ucOverLevelAvatar", "ucOverLevelSkill"
    _ST_AVATAR cards[4];
    std::int32_t minAttack = 0;  // "slMinAttack"
    std::int32_t maxAttack = 0;  // "slMaxAttack"
    // A gate occupant of a guild war: since when it holds its gate ("dtOccupyDate") and the
    // occupation-point step it reached since the battlefield's previous refresh (1-based; 0 none).
    std::int64_t occupyDate = 0;
    std::int32_t reachedStep = 0;
};

// The member lists' order: lower position first; equal positions by higher contribution first.
struct _SORT_ALLIANCE {
    bool operator()(const _ST_GUILDALLIANCE& a, const _ST_GUILDALLIANCE& b) const {
        if (a.position != b.position) return a.position < b.position;
        return a.contributions > b.contributions;
    }
};

// One guild as the social and guild lists (invitations, search, rankings, enemy guilds, war
// records) read it from a reply and draw it. A fresh record has every number 0 and every text " ".
// guildsummary::read fills it; once read, name holds the display name (guildsummary::displayName).
struct _ST_GUILD {
    // "slGuildUniqueNumber"; in an invitation the inviter ("slFromPlayerUniqueNumber"), the number
    // sent back as the guild's when joining.
    std::int32_t guildUnique = 0;
    std::string name = " ";           // "wstrGuildName"
    std::int32_t masterUnique = 0;    // "slMasterUniqueNumber"
    std::string masterNickName = " ";  // "wstrNickName"
    std::int32_t avatarXmlUnique = 0;  // "slAvatarXmlUnique"
    std::int32_t avatarExp = 0;        // "slAvatarExp"
    std::uint8_t areaCode = 0;         // "ucGuildAreaCode"
    std::uint8_t actionType = 0;       // "ucGuildActionType": 0 a battle guild, else an amity guild
    std::string introduce = " ";       // "wstrGuildIntroduce"
    std::uint8_t level = 0;            // "ucGuildLevel"
    std::int16_t memberMax = 0;        // "ucGuildMemberMaxNum"
    std::int16_t memberNow = 0;        // "ssGuildMemberNow"
    std::uint8_t joinRequest = 0;      // "ucJoinRequest": 1 when the player has asked to join
    std::int32_t rank = 0;             // "slRank"
    std::int16_t further = 0;          // kept and copied; nothing fills or reads it
    std::int32_t renown = 0;           // "slGuildRenown"
    std::int32_t goodsNow = 0;         // "slGuildGoodsNow"
    // "slExpectAttackGuildWinGoods" + "slExpectAttackGuildWinGoodsBuff" of the enemy-guild lists.
    std::int32_t expectedWinGoods = 0;
};

// One guild war as the player's guild sees it: the enemy is whichever of the two guilds is not
// the player's. Filled from the war replies (guildwar::readWarInfo); numbers 0, flags false and
// the name " " until then. Dates are seconds since the epoch.
struct _ST_GUILDTBATTLEINFO {
    std::int32_t enemyGuildUnique = 0;  // "slAttackGuildUniqueNumber" or "slDefenseGuildUniqueNumber"
    std::int32_t enemyGuildLevel = 0;   // "ucDefenseGuildLevel" / "ucAttackGuildLevel", then "ucGuildLevel"
    std::uint8_t enemyAreaCode = 0;     // "ucDefenseGuildAreaCode" / "ucAttackGuildAreaCode", then "ucGuildAreaCode"
    std::int32_t gateCount = 0;         // the defending castle's gates
    std::int32_t winGoods = 0;          // what the player's guild gains if it wins
    std::int32_t bonusGoods = 0;        // the attacker's victory bonus at the war start
    std::int32_t loseGoods = 0;         // what the player's guild loses if it loses
    std::string enemyGuildName = " ";   // "strDefenseGuildName" or "strAttackGuildName"
    std::int64_t startDate = 0;         // "dtBattleStartDate"
    std::int64_t endDate = 0;           // "dtBattleEndDate"
    bool attackBuff = false;            // "ucAttackBuffStatus"
    bool attackGoodsBuff = false;       // "ucAttackGoodsBuffStatus"
    bool defenceBuff = false;           // "ucDefenseBuffStatus"
};

// What the battlefield last saw of one gate: the occupation date and the seconds of that
// occupation already counted (whole ticks), which decide whether the gate shows a get-point effect.
struct _ST_GATEOCCUPYINFO {
    std::int64_t occupyDate = 0;
    std::int64_t countedSeconds = 0;
};
