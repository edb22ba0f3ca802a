#pragma once
// What the client knows of the player's guild: the guild's base information as the server last
// reported it ("guild_info_base", the player-info reply's "guildinfo"), the player's standing in
// it, the guild rules the server sends (with built-in defaults), a few choices the guild screens
// share (the pending settings change, the chosen member, the chosen castle gate, the last list
// page), and the guild master tables: area-code names, politics tasks and their lines, missions
// and upgrades with their level rows (initXmlData, ZQGuildDataTables.cpp).
//
// Nothing here is saved on the device. Every lookup by index or id gives a usable value (" " for
// an unknown area code, a shared default line or upgrade). The tables are read once during the
// data load; the base information is replaced on every base-info answer and reset by initData
// when the player leaves the guild. GL thread only.

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Random.h"
#include "game/zq/data/GuildBoardPost.h"
#include "game/zq/data/GuildRecords.h"

namespace engine {
class Node;
}
class PopupDialog;

class ZQGuildData {
 public:
    using Time = std::int64_t;

    ZQGuildData();
    virtual ~ZQGuildData();
    ZQGuildData(const ZQGuildData&) = delete;
    ZQGuildData& operator=(const ZQGuildData&) = delete;

    // The server's clock now (the profile's GetCurrentDeviceTimeToServerTime); unset: 0.
    void setServerClock(std::function<Time()> now) { m_serverNow = std::move(now); }
    // The stream getGuildPoliticsLine draws from (not owned; null: the object's own stream).
    void setRandomStream(engine::Rand48* stream) { m_pRandom = stream; }

    // Resets the base information, the war state and the rules to their defaults; the master's
    // nickname, the player's guild goods, the chosen gate, the protected goods, the used order
    // books, the last distribution date, the war log number, the cool-time and reward-percent
    // rules and the board address are kept.
    void initData();
    // Reads the master tables (each emptied first; an unreadable file leaves its table empty).
    void initXmlData();

    // The base information: every key read (missing numbers 0, missing texts empty); the war
    // status from the battle keys; then the upgrade levels. Traced as "guild_info_loaded".
    void setGuildInfoBase(const Json::Value& info);
    // The rules the object holds a key for (the others keep their values).
    void setGuildInfoDefine(const Json::Value& define);
    // The occupation-point curve: the ("ssSeconds", "ssOccupyPoint") pairs of the array's
    // non-null entries, in order.
    void setGuildOccupyPointInfo(const Json::Value& points);
    // The guild status object; nothing in it is kept.
    void setGuildInfoStatus(const Json::Value& status);

    // The member detail popup "ZQGuildAllianceDetailInfoPopup.xml" on floor 1 of parent, its
    // buttons reporting to buttons: "[position]nickname" (300), contribution (301), PVP battle
    // level (302), last login (303), player level (304), the backdrop 200 over the screen at
    // opacity 120, and each of the member's cards with an id (cells 1000 to 4000) shown with its
    // touch area 202 armed for cards with the card's index. Null when the layout builds nothing.
    static constexpr const char* kAllianceDetailPopup = "ZQGuildAllianceDetailInfoPopup.xml";
    PopupDialog* showGuildAllianceDetailInfoPopup(engine::Node* parent, const engine::MenuCallback& buttons,
                                                  const engine::Callback<bool(int, int, float, float)>& cards,
                                                  const _ST_GUILDALLIANCE& member);

    // Order books usable now: the stored count plus one per recover period since the last use,
    // at most the maximum count.
    std::int16_t getOrderBook() const;
    void setOrderBook(std::int16_t count) { m_sOrderBook = count; }

    // The string table's "strGuildPositionText<position>" for positions 1..5, that of 6 otherwise.
    std::string getPositionName(int position) const;
    // The members the guild may have in a position (1..6) at its level: the sum of that
    // position's counts over the guild-level upgrade's rows up to the guild level; 0 otherwise.
    int getCountOfPosition(int position) const;

    // One of the five upgrade levels (_E_GUILD_UPGRADE_TYPE); 0 / ignored for another type.
    std::uint8_t getGuildUpgradeLevel(int type) const;
    void setGuildUpgradeLevel(int type, std::uint8_t level);

    // The guild settings screen's pending change.
    void setChangeGuildAreaCode(std::uint8_t code) { m_ucChangeAreaCode = code; m_bChangeGuildInfo = true; }
    void setChangeGuildActionType(std::uint8_t type) { m_ucChangeActionType = type; m_bChangeGuildInfo = true; }
    std::uint8_t getChangeGuildAreaCode() const { return m_ucChangeAreaCode; }
    std::uint8_t getChangeGuildActionType() const { return m_ucChangeActionType; }
    bool getIsChangeGuildInfo() const { return m_bChangeGuildInfo; }
    void setIsChangeGuildInfo(bool changed) { m_bChangeGuildInfo = changed; }
    // The edited values back to the guild's own; the flag cleared.
    void clearChangeGuildInfo();

    _ST_GUILDALLIANCE getChangeTargetAlliance() const { return m_stChangeTarget; }
    void setChangeTargetAlliance(const _ST_GUILDALLIANCE& member) { m_stChangeTarget = member; }
    std::vector<_ST_OCCUPYPOINTINFO> getGuildOccupyPointInfo() const { return m_vecOccupyPoint; }

    // --- Plain fields ---
    std::int32_t getGuildUniqueNumber() const { return m_nGuildUnique; }
    void setGuildUniqueNumber(std::int32_t n) { m_nGuildUnique = n; }
    std::int32_t getMasterUniqueNumber() const { return m_nMasterUnique; }
    void setMasterUniqueNumber(std::int32_t n) { m_nMasterUnique = n; }
    std::string getGuildName() const { return m_strGuildName; }
    void setGuildName(const std::string& name) { m_strGuildName = name; }
    std::string getGuildMasterName() const { return m_strMasterName; }
    void setGuildMasterName(const std::string& name) { m_strMasterName = name; }
    std::uint8_t getGuildAreaCode() const { return m_ucAreaCode; }
    void setGuildAreaCode(std::uint8_t code) { m_ucAreaCode = code; }
    std::uint8_t getGuildActionType() const { return m_ucActionType; }
    void setGuildActionType(std::uint8_t type) { m_ucActionType = type; }
    std::string getGuildIntroduce() const { return m_strIntroduce; }
    void setGuildIntroduce(const std::string& text) { m_strIntroduce = text; }
    std::string getGuildNotice() const { return m_strNotice; }
    void setGuildNotice(const std::string& text) { m_strNotice = text; }
    std::int16_t getGuildMemberMax() const { return m_sMemberMax; }
    void setGuildMemberMax(std::int16_t n) { m_sMemberMax = n; }
    std::int16_t getGuildMemberNow() const { return m_sMemberNow; }
    void setGuildMemberNow(std::int16_t n) { m_sMemberNow = n; }
    std::int32_t getGuildRenown() const { return m_nRenown; }
    void setGuildRenown(std::int32_t n) { m_nRenown = n; }
    std::uint8_t getGuildLevel() const { return m_ucLevel; }
    void setGuildLevel(std::uint8_t level) { m_ucLevel = level; }
    std::int32_t getGuildGoodsNow() const { return m_nGuildGoods; }
    void setGuildGoodsNow(std::int32_t goods) { m_nGuildGoods = goods; }
    Time getCreateDate() const { return m_tCreateDate; }
    void setCreateDate(Time t) { m_tCreateDate = t; }
    std::uint8_t getPosition() const { return m_ucPosition; }
    void setPosition(std::uint8_t position) { m_ucPosition = position; }
    std::int32_t getPlayerGoodsNow() const { return m_nPlayerGoods; }
    void setPlayerGoodsNow(std::int32_t goods) { m_nPlayerGoods = goods; }
    std::int32_t getPlayerContribution() const { return m_nContribution; }
    void setPlayerContribution(std::int32_t n) { m_nContribution = n; }
    std::uint8_t getSelectedGateNumber() const { return m_ucSelectedGate; }
    void setSelectedGateNumber(std::uint8_t gate) { m_ucSelectedGate = gate; }
    std::uint8_t getGuildBattlePVPResult() const { return m_ucBattlePVPResult; }
    void setGuildBattlePVPResult(std::uint8_t result) { m_ucBattlePVPResult = result; }
    std::int32_t getLastViewPageCount() const { return m_nLastViewPage; }
    void setLastViewPageCount(std::int32_t page) { m_nLastViewPage = page; }
    // The board post the board screens hand to each other (the one opened last); kept by the
    // reset, as the last viewed page is not.
    const _ST_GUILDBOARD& getBoardPost() const { return m_boardPost; }
    void setBoardPost(const _ST_GUILDBOARD& post) { m_boardPost = post; }
    bool getIsGuildBattleUse() const { return m_bGuildBattleUse; }
    void setIsGuildBattleUse(bool use) { m_bGuildBattleUse = use; }
    bool getIsGuildBarterUse() const { return m_bGuildBarterUse; }
    void setIsGuildBarterUse(bool use) { m_bGuildBarterUse = use; }

    // --- Virtual pairs: war state, counters and rules ---
    virtual std::uint8_t getGuildBattleAttackBuffCount() { return m_ucAttackBuff; }
    virtual void setGuildBattleAttackBuffCount(std::uint8_t n) { m_ucAttackBuff = n; }
    virtual std::uint8_t getGuildBattleDefenseBuffCount() { return m_ucDefenseBuff; }
    virtual void setGuildBattleDefenseBuffCount(std::uint8_t n) { m_ucDefenseBuff = n; }
    virtual std::uint8_t getGuildBattleAttackGoodsBuffCount() { return m_ucAttackGoodsBuff; }
    virtual void setGuildBattleAttackGoodsBuffCount(std::uint8_t n) { m_ucAttackGoodsBuff = n; }
    virtual std::uint8_t getMissionInitializeCount() { return m_ucMissionResets; }
    virtual void setMissionInitializeCount(std::uint8_t n) { m_ucMissionResets = n; }
    virtual std::uint8_t getPoliticsInitializeCount() { return m_ucPoliticsResets; }
    virtual void setPoliticsInitializeCount(std::uint8_t n) { m_ucPoliticsResets = n; }
    virtual Time getTimeOrderBookUseDate() { return m_tOrderBookUse; }
    virtual void setTimeOrderBookUseDate(Time t) { m_tOrderBookUse = t; }
    virtual std::int32_t getCountJoinRequest() { return m_nJoinRequests; }
    virtual void setCountJoinRequest(std::int32_t n) { m_nJoinRequests = n; }
    virtual std::int32_t getProtectGoodsNum() { return m_nProtectGoods; }
    virtual void setProtectGoodsNum(std::int32_t n) { m_nProtectGoods = n; }
    virtual std::int32_t getOrderBookUsedCount() { return m_nOrderBookUsed; }
    virtual void setOrderBookUsedCount(std::int32_t n) { m_nOrderBookUsed = n; }
    virtual Time getDistributedDate() { return m_tDistributed; }
    virtual void setDistributedDate(Time t) { m_tDistributed = t; }
    // 0 no war, 1 the guild attacks, 2 the guild defends.
    virtual std::uint8_t getBattleStatus() { return m_ucBattleStatus; }
    virtual void setBattleStatus(std::uint8_t status) { m_ucBattleStatus = status; }
    virtual std::string getGuildBattleLogUniqueNumber() { return m_strBattleLog; }
    virtual void setGuildBattleLogUniqueNumber(const std::string& n) { m_strBattleLog = n; }
    virtual bool getBattleGuildPVP() { return m_bBattlePVP; }
    virtual void setBattleGuildPVP(bool flag) { m_bBattlePVP = flag; }
    virtual bool getBattleGuildGotoTeamChange() { return m_bBattleGotoTeamChange; }
    virtual void setBattleGuildGotoTeamChange(bool flag) { m_bBattleGotoTeamChange = flag; }

#define ZQ_GUILD_RULE(Type, Name, field) \
    virtual Type get##Name() { return field; } \
    virtual void set##Name(Type value) { field = value; }
    ZQ_GUILD_RULE(std::int16_t, GuildCreatePlayerLevelLimit, m_rules.createPlayerLevel)
    ZQ_GUILD_RULE(std::int16_t, GuildCreateHourLimitFromGuildLeaveTime, m_rules.createHourLimit)
    ZQ_GUILD_RULE(std::int16_t, GuildJoinPlayerLevelLimit, m_rules.joinPlayerLevel)
    ZQ_GUILD_RULE(std::int16_t, GuildReentranceHourLimitFromGuildLeaveTime, m_rules.reentranceHourLimit)
    ZQ_GUILD_RULE(std::uint8_t, OrderBookMaxCount, m_rules.orderBookMax)
    ZQ_GUILD_RULE(std::uint8_t, OrderBookRecoverHour, m_rules.orderBookRecoverHour)
    ZQ_GUILD_RULE(std::uint8_t, OrderBookMaxUseCount, m_rules.orderBookMaxUse)
    ZQ_GUILD_RULE(std::uint8_t, GuildBattleStartMinutesFromDecareBattle, m_rules.battleStartMinutes)
    ZQ_GUILD_RULE(std::uint8_t, GuildBattleMinutes, m_rules.battleMinutes)
    ZQ_GUILD_RULE(std::int16_t, GuildCompletelyOccupationSeconds, m_rules.occupationSeconds)
    ZQ_GUILD_RULE(std::uint8_t, AttackGuildWinGoodsPercent, m_rules.attackWinGoods)
    ZQ_GUILD_RULE(std::uint8_t, AttackGuildWinGoodsBuffPercent, m_rules.attackWinGoodsBuff)
    ZQ_GUILD_RULE(std::uint8_t, AttackGuildWinGoodsBonusDecreasePercent, m_rules.bonusDecrease)
    ZQ_GUILD_RULE(std::uint8_t, AttackGuildWinGoodsBonusDecreasePercentMinutes, m_rules.bonusDecreaseMinutes)
    ZQ_GUILD_RULE(std::uint8_t, DefenseGuildWinGoodsPercent, m_rules.defenseWinGoods)
    ZQ_GUILD_RULE(std::uint8_t, AttackGuildPlayerOccupationBattlePoint, m_rules.occupationBattlePoint)
    ZQ_GUILD_RULE(std::uint8_t, GuildBattlePVPWinBattlePoint, m_rules.pvpWinPoint)
    ZQ_GUILD_RULE(std::uint8_t, GuildBattlePVPLoseBattlePoint, m_rules.pvpLosePoint)
    ZQ_GUILD_RULE(std::uint8_t, Define_GuildDistributionCoolTimeDay, m_ucDistributionCoolDays)
    ZQ_GUILD_RULE(std::uint8_t, Define_AttackGuildWinRewardGuildGoodsPercent, m_ucWinRewardGuildPercent)
    ZQ_GUILD_RULE(std::uint8_t, Define_AttackGuildWinRewardPlayersGoodsPercent, m_ucWinRewardPlayersPercent)
#undef ZQ_GUILD_RULE
    virtual std::string getBoardURL() { return m_strBoardURL; }
    virtual void setBoardURL(const std::string& url) { m_strBoardURL = url; }

    // --- Master tables (copies) ---
    // The name at index; " " when the index is negative or not below the number of names.
    std::string getAreaCodeNamebyIndex(int index) const;
    int getAreaCodeNameListSize() const { return static_cast<int>(m_vecAreaCodeName.size()); }
    std::map<std::int32_t, _ST_GUILDPOLITICS> getGuildPolitics() const { return m_mapPolitics; }
    std::map<std::int32_t, _ST_GUILDMISSIONS> getGuildMissions() const { return m_mapMissions; }
    std::map<std::int32_t, _ST_GUILDUPGRADE> getGuildUpgrade() const { return m_mapUpgrades; }
    // One line of the type, drawn at random; the default line (type 0, " ") when it has none.
    _ST_GUILDPOLITICSLINE getGuildPoliticsLine(int type);
    // The upgrade, or the default upgrade (id 0, texts " ", no rows) when the id is unknown.
    _ST_GUILDUPGRADE getGuildUpgradeByUpgradeID(int id) const;
    // The gates of a castle at this level: the castle upgrade's (id 5) row min(level, rows), 1-based;
    // 0 for a level below 1 or a castle upgrade without rows.
    std::int32_t getCastleGateCount(int castleLevel) const;

 private:
    struct Rules {
        std::int16_t createPlayerLevel = 30;
        std::int16_t createHourLimit = 24;
        std::int16_t joinPlayerLevel = 15;
        std::int16_t reentranceHourLimit = 24;
        std::uint8_t orderBookMax = 3;
        std::uint8_t orderBookRecoverHour = 8;
        std::uint8_t orderBookMaxUse = 5;
        std::uint8_t battleStartMinutes = 5;
        std::uint8_t battleMinutes = 10;
        std::int16_t occupationSeconds = 1;
        std::uint8_t attackWinGoods = 15;
        std::uint8_t attackWinGoodsBuff = 10;
        std::uint8_t bonusDecrease = 20;
        std::uint8_t bonusDecreaseMinutes = 2;
        std::uint8_t defenseWinGoods = 10;
        std::uint8_t occupationBattlePoint = 20;
        std::uint8_t pvpWinPoint = 5;
        std::uint8_t pvpLosePoint = 1;
    };

    void loadAreaCodes();
    void loadPolitics();
    void loadPoliticsLines();
    void loadMissions();
    void loadUpgrades();

    std::function<Time()> m_serverNow;
    engine::Rand48* m_pRandom = nullptr;
    engine::Rand48 m_ownRandom;

    std::int32_t m_nGuildUnique = 0;
    std::int32_t m_nMasterUnique = 0;
    std::string m_strGuildName;
    std::string m_strMasterName;
    std::uint8_t m_ucAreaCode = 0;
    std::uint8_t m_ucActionType = 0;
    std::string m_strIntroduce;
    std::string m_strNotice;
    std::int16_t m_sMemberMax = 0;
    std::int16_t m_sMemberNow = 0;
    std::int32_t m_nRenown = 0;
    std::uint8_t m_ucLevel = 0;
    std::int32_t m_nGuildGoods = 0;
    std::int16_t m_sOrderBook = 0;
    Time m_tCreateDate = 0;
    std::uint8_t m_ucPosition = 0;
    std::int32_t m_nPlayerGoods = 0;
    std::int32_t m_nContribution = 0;
    std::uint8_t m_ucChangeAreaCode = 0;
    std::uint8_t m_ucChangeActionType = 0;
    bool m_bChangeGuildInfo = false;
    std::uint8_t m_ucSelectedGate = 0;
    std::uint8_t m_arrUpgradeLevel[kGuildUpgradeCount] = {0, 0, 0, 0, 0};
    std::int32_t m_nLastViewPage = 0;
    _ST_GUILDBOARD m_boardPost;
    std::uint8_t m_ucBattlePVPResult = 0;
    bool m_bGuildBattleUse = false;
    bool m_bGuildBarterUse = false;
    std::uint8_t m_ucAttackBuff = 0;
    std::uint8_t m_ucDefenseBuff = 0;
    std::uint8_t m_ucAttackGoodsBuff = 0;
    std::uint8_t m_ucMissionResets = 0;
    std::uint8_t m_ucPoliticsResets = 0;
    Time m_tOrderBookUse = 0;
    std::int32_t m_nJoinRequests = 0;
    std::int32_t m_nProtectGoods = 0;
    std::int32_t m_nOrderBookUsed = 0;
    Time m_tDistributed = 0;
    std::uint8_t m_ucBattleStatus = 0;
    std::string m_strBattleLog;
    bool m_bBattlePVP = false;
    bool m_bBattleGotoTeamChange = false;
    Rules m_rules;
    std::uint8_t m_ucDistributionCoolDays = 0;
    std::uint8_t m_ucWinRewardGuildPercent = 0;
    std::uint8_t m_ucWinRewardPlayersPercent = 0;
    std::string m_strBoardURL;

    std::vector<std::string> m_vecAreaCodeName;
    std::map<std::int32_t, _ST_GUILDPOLITICS> m_mapPolitics;
    std::vector<_ST_GUILDPOLITICSLINE> m_vecPoliticsLines;
    std::map<std::int32_t, _ST_GUILDMISSIONS> m_mapMissions;
    std::map<std::int32_t, _ST_GUILDUPGRADE> m_mapUpgrades;
    _ST_GUILDALLIANCE m_stChangeTarget;
    std::vector<_ST_OCCUPYPOINTINFO> m_vecOccupyPoint;
};
