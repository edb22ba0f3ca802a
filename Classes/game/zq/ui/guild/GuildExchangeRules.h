#pragma once
// What a row of the guild exchange house shows and allows: its one material (premium currency,
// the player's guild goods or the guild's goods) against its balance, the time left on its cool
// time or buff read against the server's clock, whether a buff of that kind already runs, the
// button, the duration text of a buff and the refusal texts. Plain values over the trade records;
// the texts through the string table (GL thread, as the table is the game's).

#include <cstdint>
#include <string>

#include "game/zq/data/ExchangeHouse.h"

class ZQGuildData;

namespace guildexchange {

// Material kinds a guild trade is paid in.
constexpr int kPremium = 0;
constexpr int kPlayerGoods = 12;
constexpr int kGuildGoods = 13;
// Buff reward kinds.
constexpr int kGameMoneyBuff = 80;
constexpr int kExperienceBuff = 81;
constexpr int kWarAttackBuff = 82;
constexpr int kWarDefenceBuff = 83;
constexpr int kWarAttackGoodsBuff = 84;
// The server's code of an exchange refused during a war.
constexpr int kAtWar = 10001;

// Material kinds a row can be drawn and paid with; a trade in any other kind is unavailable.
bool isKnownMaterial(int kind);

// The balances a material is paid from.
struct Balances {
    std::int64_t premium = 0;
    std::int64_t playerGoods = 0;
    std::int64_t guildGoods = 0;
};
// The balance of kind (0 for an unknown kind).
std::int64_t balanceOf(int kind, const Balances& balances);

// Seconds until trade's end time (its cool time or buff), from now on the server's clock; 0 or
// less when it has passed (a trade without an end time: far below 0).
std::int64_t secondsLeft(const nsExchangeHouse::_TRADE& trade, std::int64_t serverNow);

// A war buff counts 0..n on the guild; a running timed buff is one whose end time lies ahead.
struct WarBuffs {
    int attack = 0;
    int defence = 0;
    int attackGoods = 0;
};
// True when a buff of trade's reward kind already runs (its button is replaced by the mark 107).
bool buffRunning(const nsExchangeHouse::_TRADE& trade, const WarBuffs& buffs, std::int64_t serverNow);

// What the row's own button does.
enum class Button { Off, On, Running };
// The button of trade in list (kind 2 or 3): Running for a running buff (buff list only), On when
// the material is known, the trade doable, its time has passed (secondsLeft below 0) and the
// trade house's level meets the trade's; Off otherwise.
Button buttonOf(const nsExchangeHouse::_TRADE& trade, int list, const WarBuffs& buffs, int barterLevel,
                std::int64_t serverNow);

// True when a buff exchange is refused for the guild's war state (1 attacking, 2 defending).
bool buffRefusedAt(int warState);

// "%s %s %s" of the hour, minute and second texts of seconds.
std::string countdownText(std::int64_t seconds);
// The duration text of a buff trade's reward (kind and count).
std::string durationText(int rewardKind, int rewardCount);

// The popup text of a refused guild exchange by its code.
std::string codeText(int code);

}  // namespace guildexchange
