/*
 * Keeps the player's guild record as plain fields filled from JSON and derives a few values from
 * it on demand. One loader overwrites the record itself, while another overlays game rules and
 * changes only the values it finds. The order-book count, position names and position counts are
 * worked out at each call from those fields, so they follow the latest load without being stored.
 * A reset puts the rules back to their defaults, so the rules have to be applied again after it.
 */
#include "game/zq/data/ZQGuildData.h"

#include <algorithm>
#include <string>

#include "engine/Trace.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// A missing key gives 0 without calling the date parser, so 0 stands for no date recorded.
ZQGuildData::Time dateOrZero(const Json::Value& info, const char* key) {
    return JsonRead::has(info, key) ? Timer::convertString2time_t(JsonRead::text(info, key)) : 0;
}

}  // namespace

ZQGuildData::ZQGuildData() {
    initData();
    // Zeroed here because initData leaves this field alone: a later reset keeps the player's goods
    // as last loaded.
    m_nPlayerGoods = 0;
}

ZQGuildData::~ZQGuildData() = default;

void ZQGuildData::initData() {
    m_nGuildUnique = 0;
    m_nMasterUnique = 0;
    m_strGuildName.clear();
    m_strIntroduce.clear();
    m_strNotice.clear();
    m_ucAreaCode = 0;
    m_ucActionType = 0;
    m_sMemberMax = 0;
    m_sMemberNow = 0;
    m_nRenown = 0;
    m_ucLevel = 0;
    m_nGuildGoods = 0;
    m_sOrderBook = 0;
    m_tCreateDate = 0;
    m_ucPosition = 0;
    m_nContribution = 0;
    m_nLastViewPage = 0;
    m_ucBattlePVPResult = 0;
    m_bGuildBattleUse = false;
    m_bGuildBarterUse = false;
    m_bBattlePVP = false;
    m_bBattleGotoTeamChange = false;
    m_ucAttackBuff = 0;
    m_ucDefenseBuff = 0;
    m_ucAttackGoodsBuff = 0;
    m_ucMissionResets = 0;
    m_ucPoliticsResets = 0;
    m_tOrderBookUse = 0;
    m_nJoinRequests = 0;
    m_ucBattleStatus = 0;
    std::fill(std::begin(m_arrUpgradeLevel), std::end(m_arrUpgradeLevel), std::uint8_t{0});
    // Has to come after the area code and action type are zeroed, since it copies both; run
    // earlier, it would carry the old guild's values into the change fields.
    clearChangeGuildInfo();
    m_rules = Rules();
}

// Discards a pending change by copying the current codes back over the edited ones and dropping
// the flag. The copies follow the current codes only when this runs; loading a record does not
// refresh them.
void ZQGuildData::clearChangeGuildInfo() {
    m_ucChangeAreaCode = m_ucAreaCode;
    m_ucChangeActionType = m_ucActionType;
    m_bChangeGuildInfo = false;
}

// Overwrites the fields from one guild record. Apart from two of the dates, keys are read without
// a presence test, unlike in setGuildInfoDefine, so this expects a full record and not a partial
// update.
void ZQGuildData::setGuildInfoBase(const Json::Value& info) {
    using JsonRead::integer;
    using JsonRead::int16;
    using JsonRead::text;
    using JsonRead::uint8;
    // Read before the war status below, which compares this number with the attacking and
    // defending guilds.
    m_nGuildUnique = integer(info, "slGuildUniqueNumber");
    m_nMasterUnique = integer(info, "slMasterUniqueNumber");
    m_strGuildName = text(info, "wstrGuildName");
    m_strMasterName = text(info, "wstrNickName");
    m_ucAreaCode = uint8(info, "ucGuildAreaCode");
    m_ucActionType = uint8(info, "ucGuildActionType");
    m_strIntroduce = text(info, "wstrGuildIntroduce");
    m_strNotice = text(info, "wstrGuildNotice");
    m_sMemberMax = int16(info, "ucGuildMemberMaxNum");
    m_sMemberNow = int16(info, "ssGuildMemberNow");
    m_nRenown = integer(info, "slGuildRenown");
    m_ucLevel = uint8(info, "ucGuildLevel");
    m_nGuildGoods = integer(info, "slGuildGoodsNow");
    m_sOrderBook = int16(info, "ssOrderBook");
    m_tCreateDate = Timer::convertString2time_t(text(info, "dtCreateDate"));
    m_ucPosition = uint8(info, "ucPosition");
    m_nPlayerGoods = integer(info, "slPlayerGoodsNow");
    m_nContribution = integer(info, "slContributions");
    m_ucAttackBuff = uint8(info, "ucGuildBattleAttackBuffCount");
    m_ucDefenseBuff = uint8(info, "ucGuildBattleDefenseBuffCount");
    m_ucAttackGoodsBuff = uint8(info, "ucGuildBattleAttackGoodsBuffCount");
    m_ucMissionResets = uint8(info, "ucMissionInitializeCount");
    m_ucPoliticsResets = uint8(info, "ucPoliticsInitializeCount");
    m_tOrderBookUse = dateOrZero(info, "dtOrderBookUseDate");
    m_nProtectGoods = integer(info, "slGuildBattleProtectGoodsNum");
    m_nOrderBookUsed = integer(info, "ucOrderBookUsedCount");
    m_tDistributed = dateOrZero(info, "dtLastDistributionDate");

    // Both guild numbers equal to ours reads as defending: the defence test comes last.
    m_ucBattleStatus = 0;
    // With our guild numbered 7, attacker 7 and defender 9 give 1, attacker 9 and defender 7 give
    // 2, and a war between two other guilds leaves 0. When the status flag is 0 the two guild
    // numbers are not looked at.
    if (integer(info, "ucIsBattleStatus") != 0) {
        if (integer(info, "slAttackGuildUniqueNumber") == m_nGuildUnique) m_ucBattleStatus = 1;
        if (integer(info, "slDefenseGuildUniqueNumber") == m_nGuildUnique) m_ucBattleStatus = 2;
    }

    // 3 stores nothing: the main menu only redraws its guild-war mark from the status just read.
    LayoutManager::getLayoutManager()->UpdateBottomGuildBattleUI(3);

    // The guild level is held twice: getGuildUpgradeLevel reads this slot, while
    // getCountOfPosition reads m_ucLevel.
    m_arrUpgradeLevel[kGuildUpgradeGuild] = m_ucLevel;
    m_arrUpgradeLevel[kGuildUpgradePolitics] = uint8(info, "ucPoliticsLevel");
    m_arrUpgradeLevel[kGuildUpgradeMission] = uint8(info, "ucMissionLevel");
    m_arrUpgradeLevel[kGuildUpgradeBarter] = uint8(info, "ucBarterLevel");
    m_arrUpgradeLevel[kGuildUpgradeCastle] = uint8(info, "ucCastleLevel");

    // What the main menu's guild-war indicator shows.
    engine::trace::emit("guild_info_loaded", {{"guild", m_nGuildUnique},
                                              {"name", m_strGuildName},
                                              {"level", static_cast<int>(m_ucLevel)},
                                              {"position", static_cast<int>(m_ucPosition)},
                                              {"members", static_cast<int>(m_sMemberNow)},
                                              {"war_status", static_cast<int>(m_ucBattleStatus)}});
    setGuildInfoStatus(info);
}

void ZQGuildData::setGuildInfoStatus(const Json::Value&) {}

// Applies a possibly partial set of rules: a key that is absent leaves its field as it was, so
// defaults or earlier values survive.
void ZQGuildData::setGuildInfoDefine(const Json::Value& define) {
    auto rule16 = [&](const char* key, std::int16_t& field) {
        if (JsonRead::has(define, key)) field = JsonRead::int16(define, key);
    };
    auto rule8 = [&](const char* key, std::uint8_t& field) {
        if (JsonRead::has(define, key)) field = JsonRead::uint8(define, key);
    };
    rule16("ssGuildCreatePlayerLevelLimit", m_rules.createPlayerLevel);
    rule16("ssGuildCreateHourLimitFromGuildLeaveTime", m_rules.createHourLimit);
    rule16("ssGuildJoinPlayerLevelLimit", m_rules.joinPlayerLevel);
    rule16("ssGuildReentranceHourLimitFromGuildLeaveTime", m_rules.reentranceHourLimit);
    rule8("ucOrderBookMaxCount", m_rules.orderBookMax);
    rule8("ucOrderBookRecoverHour", m_rules.orderBookRecoverHour);
    rule8("ucOrderBookMaxUseCount", m_rules.orderBookMaxUse);
    rule8("ucGuildBattleStartMinutesFromDecareBattle", m_rules.battleStartMinutes);
    rule8("ucGuildBattleMinutes", m_rules.battleMinutes);
    rule16("ssGuildCompletelyOccupationSeconds", m_rules.occupationSeconds);
    rule8("ucAttackGuildWinGoodsPercent", m_rules.attackWinGoods);
    rule8("ucAttackGuildWinGoodsBuffPercent", m_rules.attackWinGoodsBuff);
    rule8("ucAttackGuildWinGoodsBonusDecreasePercent", m_rules.bonusDecrease);
    rule8("ucAttackGuildWinGoodsBonusDecreasePercentMinutes", m_rules.bonusDecreaseMinutes);
    rule8("ucDefenseGuildWinGoodsPercent", m_rules.defenseWinGoods);
    rule8("ucAttackGuildPlayerOccupationBattlePoint", m_rules.occupationBattlePoint);
    rule8("ucGuildBattlePVPWinBattlePoint", m_rules.pvpWinPoint);
    rule8("ucGuildBattlePVPLoseBattlePoint", m_rules.pvpLosePoint);
    // Hours become whole days by integer division: 48 gives 2, 36 gives 1, and anything under 24
    // gives 0.
    if (JsonRead::has(define, "ssGuildDistributionCoolTimeHour"))
        m_ucDistributionCoolDays =
            static_cast<std::uint8_t>(JsonRead::int16(define, "ssGuildDistributionCoolTimeHour") / 24);
    // These two percentages and the cooldown days lie outside m_rules, so initData does not reset
    // them.
    rule8("ucAttackGuildWinRewardGuildGoodsPercen", m_ucWinRewardGuildPercent);
    rule8("ucAttackGuildWinRewardPlayersGoodsPercent", m_ucWinRewardPlayersPercent);
}

// Replaces the whole list, keeping the order of the entries and skipping null ones.
void ZQGuildData::setGuildOccupyPointInfo(const Json::Value& points) {
    m_vecOccupyPoint.clear();
    for (const Json::Value& entry : JsonRead::array(points)) {
        if (entry.isNull()) continue;
        m_vecOccupyPoint.push_back({JsonRead::integer(entry, "ssSeconds"), JsonRead::integer(entry, "ssOccupyPoint")});
    }
}

// Adds the books recovered since the last use to the stored count, without changing that count.
// With 3 stored, a recovery time of 2 hours and 5 hours elapsed, 18000 / 7200 gives 2 more, so the
// result is 5 if the maximum allows it.
std::int16_t ZQGuildData::getOrderBook() const {
    std::int64_t count = m_sOrderBook;
    const std::int64_t period = std::int64_t{m_rules.orderBookRecoverHour} * 3600;
    // A recovery time of 0 hours means no recovery, and the test also keeps the division below
    // from dividing by zero.
    if (period > 0) {
        // Without a clock function the time reads as 0, which the clamp below turns into no
        // recovery for any real last-use date.
        const Time now = m_serverNow ? m_serverNow() : 0;
        // A last use in the future (a clock behind the server's) recovers nothing rather than
        // taking books away.
        const std::int64_t elapsed = std::max<std::int64_t>(0, now - m_tOrderBookUse);
        count += elapsed / period;
    }
    // The maximum also limits the stored count when nothing was recovered. It comes from an 8-bit
    // rule, so the capped value fits the 16-bit result.
    return static_cast<std::int16_t>(std::min<std::int64_t>(count, m_rules.orderBookMax));
}

// The range test relies on the positions from master to rank 3 being consecutive numbers. Any
// number outside them gets the plain member's text, so an unknown position still has a name.
std::string ZQGuildData::getPositionName(int position) const {
    const int shown = position >= kGuildPositionMaster && position <= kGuildPositionRank3 ? position
                                                                                          : kGuildPositionMember;
    return StringManager::getStringManager()->getStringValue("strGuildPositionText" + std::to_string(shown));
}

// Adds up the per-level changes of one position over the rows the guild has reached. If the rows
// for levels 1, 2 and 3 change it by 1, 0 and 2, a level 2 guild gets 1 and a level 3 guild gets
// 3. The result is 0 when the table has no entry 1.
int ZQGuildData::getCountOfPosition(int position) const {
    auto it = m_mapUpgrades.find(1);
    if (it == m_mapUpgrades.end()) return 0;
    std::int64_t total = 0;
    for (const _ST_GUILDUPGRADEITEM& row : it->second.levels) {
        // Skips the row instead of stopping, so the rows need not be sorted by level.
        if (row.level > m_ucLevel) continue;
        switch (position) {
            case kGuildPositionMaster: total += row.masterChange; break;
            case kGuildPositionSubMaster: total += row.subMasterChange; break;
            case kGuildPositionRank1: total += row.rank1Change; break;
            case kGuildPositionRank2: total += row.rank2Change; break;
            case kGuildPositionRank3: total += row.rank3Change; break;
            case kGuildPositionMember: total += row.memberChange; break;
            default: return 0;
        }
    }
    // The sum is kept in 64 bits and clamped, so extreme table values saturate instead of
    // wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// An index outside the array reads as level 0, the same as an upgrade not yet built.
std::uint8_t ZQGuildData::getGuildUpgradeLevel(int type) const {
    return type >= 0 && type < kGuildUpgradeCount ? m_arrUpgradeLevel[type] : 0;
}

// An index outside the array is ignored, which protects the neighbouring memory; the level itself
// is stored unchecked.
void ZQGuildData::setGuildUpgradeLevel(int type, std::uint8_t level) {
    if (type >= 0 && type < kGuildUpgradeCount) m_arrUpgradeLevel[type] = level;
}
