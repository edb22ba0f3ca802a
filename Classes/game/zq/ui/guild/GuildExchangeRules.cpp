/*
 * Turns one trade record, the guild's war buff counts and the server's time into what a row shows.
 * buttonOf joins the separate checks: the running buff first, then material, availability, time
 * and level. It takes no balance, so a row can be On while the player has too little; balanceOf
 * serves that comparison apart. Nothing is kept between calls, so the result is only as fresh as
 * the time and counts passed in.
 */
#include "game/zq/ui/guild/GuildExchangeRules.h"

#include <limits>

#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "platform/SafeFormat.h"

namespace guildexchange {

bool isKnownMaterial(int kind) {
    return kind == kPremium || kind == kPlayerGoods || kind == kGuildGoods;
}

std::int64_t balanceOf(int kind, const Balances& balances) {
    switch (kind) {
        case kPremium: return balances.premium;
        case kPlayerGoods: return balances.playerGoods;
        case kGuildGoods: return balances.guildGoods;
        default: return 0;
    }
}

std::int64_t secondsLeft(const nsExchangeHouse::_TRADE& trade, std::int64_t serverNow) {
    // A negative end time means none is set. The 32-bit minimum passes the "below 0" test of
    // buttonOf and fails the "above 0" test of buffRunning, so such a trade is ready and not
    // running.
    if (trade.availableAgainTime < 0) return std::numeric_limits<std::int32_t>::min();
    return trade.availableAgainTime - serverNow;
}

bool buffRunning(const nsExchangeHouse::_TRADE& trade, const WarBuffs& buffs, std::int64_t serverNow) {
    switch (trade.rewardType) {
        case kWarAttackBuff: return buffs.attack != 0;
        case kWarDefenceBuff: return buffs.defence != 0;
        case kWarAttackGoodsBuff: return buffs.attackGoods != 0;
        case kGameMoneyBuff:
        case kExperienceBuff: return secondsLeft(trade, serverNow) > 0;
        default: return false;
    }
}

Button buttonOf(const nsExchangeHouse::_TRADE& trade, int list, const WarBuffs& buffs, int barterLevel,
                std::int64_t serverNow) {
    // Tested first, so a running buff shows as Running even when its material or level would give
    // Off.
    if (list == nsExchangeHouse::kGuildBuffExchange && buffRunning(trade, buffs, serverNow)) return Button::Running;
    const bool known = isKnownMaterial(trade.materials[0].type);
    // Strictly below 0: with an end time of 1000, a timed buff in the buff list is Running at 999,
    // Off at 1000 and can be On from 1001.
    const bool ready = secondsLeft(trade, serverNow) < 0;
    const bool levelMet = barterLevel >= trade.barterLevelCondition;
    return known && trade.available && ready && levelMet ? Button::On : Button::Off;
}

bool buffRefusedAt(int warState) {
    return warState == 1 || warState == 2;
}

std::string countdownText(std::int64_t seconds) {
    // Hours are not wrapped into days: 3725 gives 1, 2 and 5, while 90000 gives 25, 0 and 0.
    return SafeFormat::format("%s %s %s", SafeFormat::format(screenkit::text("strHrText"), seconds / 3600),
                              SafeFormat::format(screenkit::text("strMinText"), (seconds / 60) % 60),
                              SafeFormat::format(screenkit::text("strSecText"), seconds % 60));
}

std::string durationText(int rewardKind, int rewardCount) {
    switch (rewardKind) {
        case kWarAttackBuff:
        case kWarAttackGoodsBuff:
            return SafeFormat::format(screenkit::text("strGuildExHouseAffectBattleAttack"), rewardCount);
        case kWarDefenceBuff:
            return SafeFormat::format(screenkit::text("strGuildExHouseAffectBattleDefense"), rewardCount);
        case kGameMoneyBuff:
        case kExperienceBuff: {
            // Timed buffs count in seconds: 1800 gives 30 minutes alone, 5400 gives 1 hour and 30
            // minutes, and 7200 gives 2 hours with the zero minutes left out.
            const int minutes = (rewardCount / 60) % 60;
            if (rewardCount < 3600) return SafeFormat::format(screenkit::text("strMinText"), minutes);
            std::string text = SafeFormat::format(screenkit::text("strHrText"), rewardCount / 3600);
            if (minutes >= 1) text += " " + SafeFormat::format(screenkit::text("strMinText"), minutes);
            return text;
        }
        default:
            // Other kinds put their count into the hour text as it is, with no division.
            return SafeFormat::format(screenkit::text("strHrText"), rewardCount);
    }
}

std::string codeText(int code) {
    switch (code) {
        case kAtWar: return screenkit::text("strGuildInBattleError_BuffExchange");
        case 10812: return screenkit::text("strGuildBuffExchangeError1");
        default: return exchangehouse::codeErrorText(code);
    }
}

}  // namespace guildexchange
