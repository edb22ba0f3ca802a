#pragma once
// The development game server's single combat (qap_pvp.php):
//
//   - "pvp_singlecombatenemylist": the opponents of the world's pool (the shared answer's
//     "enemylist"; the asking player left out), a page at a time: "slStartCount" is the page
//     counted from 1, and the answer holds up to "slCount" opponents from (page - 1) x 50 on, so
//     that an answer of 51 tells the game there is a next page. A page past the end is empty.
//     Each pool entry's "party" (its fighting team) is not listed.
//   - "pvp_entersinglecombat": the server fights the whole battle and answers it. The player's
//     team is its PVP deck "ssActiveSlotID" as it holds it, the opponent's the pool entry's
//     "party". Round r is fought between the players' members r (four rounds at most): an opener,
//     the leader's bond skill in the first round, then blows in turn, the quicker card first,
//     until one falls ("DHP" 0). The player wins with more rounds won than lost. The stamina the
//     list names ("NeedPvpStamina") is taken and the money of the win is paid; the answer carries
//     both teams, the actions, the rewards and the stamina left.
//     Refusals: kNoStamina with the pool as it stands ("ssPVPStaminaNow", "ssPVPStaminaMax",
//     "slPVPExp"); kUnknownEnemy for an opponent not in the pool or the player itself;
//     kEmptyDeck for a deck out of 1..3 or one without a card. Nothing changes then.
//   - "pvp_tournamentenemylist": the holders of one material card ("slMaterialXmlUnique"): the
//     pool entries the world's tournament tables name for it ("holders": a material's card id to
//     "all" or a list of player numbers), from "slStartCount" on, up to "slCount" (100 at most)
//     of them, as given. A card the tables do not name is refused with kNotAMaterial.
//   - "pvp_entertournament": the fight for the material against one of its holders, fought and
//     paid like a single combat. A holder whose shield is up (the tables' "shielded") stops the
//     attempt: "shielditem" 1, no fight, no stamina spent. A holder who lost the fight for a
//     material is protected from the same player for it (kProtected).
//     Refusals: kNotAMaterial, kSelf, kUnknownEnemy (not a holder), kEmptyDeck, kProtected,
//     kNoStamina as for the single combat. Nothing changes then.
//   - "pvp_material_check": whether "slEnemyPlayerUniqueNumber" still holds
//     "slMaterialXmlUnique" (the rematch's check): success, or kNotAMaterial, or kUnknownEnemy for
//     a player not among its holders.
// All pass the session check (the entries with the session's key). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct PvpCodes {
    static constexpr int kNoStamina = 20004;
    static constexpr int kUnknownEnemy = 21011;
    static constexpr int kSelf = 21012;
    static constexpr int kEmptyDeck = 21013;
    static constexpr int kProtected = 21015;
    static constexpr int kNotAMaterial = 15040;
    // The opponents a page holds.
    static constexpr int kPageSize = 50;
};

void installPvpScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
