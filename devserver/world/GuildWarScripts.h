#pragma once
// The development game server's guild wars, on the world's clock. Every war the world registers
// (GameWorld::registerWar: the sample war at start, a declared one by "guild_battle_regist") gets
// its clock the first time a member of either guild asks about it: the war starts kLeadSeconds
// later and lasts kWarSeconds. The sample war, guild 3 (Ember Vanguard, with the sample member
// 9010) attacking guild 4 (Tidewatch), holds two gates from its start: gate 1 by 9010, gate 2 by a
// defender.
//
//   - "guild_battle_info": "slResult" 10501 for a guild without a war; otherwise 1 with "info"
//     (both guilds with names, levels and area codes, the goods, bonus, dates, buffs, the
//     defender's castle level, the war log number, the player's battle points and position) and
//     the gate occupants ("tactics", each with its "dtOccupyDate").
//   - "guild_battle_enter_check" ("slGuildUniqueNumber"): "ucResult" 1 while
//     the guild's war runs (started, not over), 2 before its start, 0 without a war.
//   - "guild_battle_end_call" (attacking, defending guild): "slResult" 1 once the registered war is
//     over (the world then ends it), 20 while it runs, 10 for a war already ended here; an
//     unregistered pair as before (GuildScripts).
//   - "guild_battle_log" with a war's log number: the war's final state ("BattleTacticsLog",
//     "BattleLog" with the winner "ucIsAttackGuildWin", "BattlePlayersLog"); other numbers as before.
//
// Installed after GuildScripts. Thread-safe.

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

class GuildWarBook {
 public:
    static constexpr int kSampleAttack = 3;
    static constexpr int kSampleDefense = 4;
    static constexpr int kSampleMember = 9010;
    static constexpr std::time_t kLeadSeconds = 20;
    static constexpr std::time_t kWarSeconds = 150;
    static constexpr int kNoWar = 10501;
    static constexpr int kEnded = 1;
    static constexpr int kAlreadyEnded = 10;
    static constexpr int kNotOver = 20;

    struct Occupant {
        int player = 0;
        int guild = 0;
        int gate = 0;
        int card = 0;
        std::string nickName;
        std::time_t since = 0;
    };
    struct War {
        int attack = 0;
        int defense = 0;
        std::time_t start = 0;
        std::time_t end = 0;
        std::string logNumber;
        std::vector<Occupant> occupants;
        bool ended = false;
    };

    explicit GuildWarBook(std::shared_ptr<GameWorld> world);

    // The war of guild (registered in the world, or ended here and not yet replaced), its clock
    // set at the first ask; none without one.
    std::optional<War> warOf(int guild);
    // The war whose log number is number; none for another number.
    std::optional<War> warOfLog(const std::string& number) const;
    // Puts occupant on its gate of the guild's war (replacing the gate's holder). False without a war.
    bool occupy(int guild, const Occupant& occupant);
    // The end call of attack on defense: kEnded (the world's war ended), kNotOver, kAlreadyEnded,
    // or 0 for a pair with no war here.
    int endCall(int attack, int defense);

 private:
    War& bookFor(int attack, int defense);

    std::shared_ptr<GameWorld> world_;
    mutable std::mutex mutex_;
    std::vector<War> wars_;
};

// Registers the sample war and the commands above; answers the book the handlers share, for
// commands that change a war's gates (an attack) to keep theirs in it.
std::shared_ptr<GuildWarBook> installGuildWarScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
