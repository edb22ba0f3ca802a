#pragma once
// The development world's attacking side of a guild war: choosing the enemy, declaring the war,
// buying order books and attacking a gate.
//
//   - "guild_battle_enemy_list" (qap_guild.php): the candidates of the data's "list", leaving out
//     the asking guild and every guild at war now.
//   - "guild_battle_regist": a member of the attacking guild (GameWorld::kGuildMembership
//     otherwise) on another guild (kBadField otherwise); only the master or the sub-master
//     declares (slResult 10401 otherwise); either guild already at war is refused with 10402, a
//     guild without an order book with 10404. A declaration takes one
//     order book, registers the war (GameWorld::registerWar) and answers slResult 1 with the goods
//     it costs ("slGuildGoodsUse" of the data) and the war's log number (the war book's).
//   - "guild_buy_orderbook": a member of the guild pays kOrderBookPrice soul stars for one more
//     order book (10403 without the soul stars), up to the guild's maximum (10405 at it); the
//     answer carries the books ("ssOrderBook") and the soul stars left ("ucRazideRade"). A guild's
//     books start from its base information's "ssOrderBook".
//   - "pvp_enterguildbattle_attackgate" (qap_pvp.php): a member of a guild whose war runs (started,
//     not over, on the war book's clock) attacks gate "ucGateNumber" (1 to the data's
//     "ucGateCount") with its own PVP deck "ssActiveSlotID". A declared war starts with the
//     defending guild's gates held by the data's defenders ("defenders": guild to gate to player);
//     a holder defends with its PVP deck 1, or, outside the world, with the data's "players"
//     party. An empty gate is taken without a fight ("enemylist" empty); a gate held by a guild
//     mate is refused with 10510 (nothing spent); otherwise the fight is the one every PVP entry
//     fights (PvpFight), and a won fight makes the attacker the gate's holder. The stamina the
//     data names ("ssPVPStaminaNeed", 5 when absent) is taken.
//     Refusals: 20004 (too little stamina, with the pool), 21013 (a deck out of 1..3 or without a
//     card), GameWorld::kNoSuchWar (no war running), kBadField (no such gate, or the attacker
//     holds one already); nothing changes then.
// All pass the session check; the changes need the session's key. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/GuildWarScripts.h"

namespace devserver {

struct GuildWarAttackCodes {
    static constexpr int kDeclared = 1;
    static constexpr int kNoPermission = 10401;
    static constexpr int kGuildUnavailable = 10402;
    static constexpr int kNoSoulStars = 10403;
    static constexpr int kNoOrderBook = 10404;
    static constexpr int kOrderBooksFull = 10405;
    static constexpr int kHeldByGuildMate = 10510;
    static constexpr int kEmptyDeck = 21013;
    // The soul stars an order book costs (paid action 29 of the sample price tables).
    static constexpr int kOrderBookPrice = 10;
};

// The gate attacks are fought on wars' gates as wars keeps them (GuildWarScripts).
void installGuildWarAttackScripts(GameServer& server, std::shared_ptr<GameWorld> world,
                                  std::shared_ptr<GuildWarBook> wars);

}  // namespace devserver
