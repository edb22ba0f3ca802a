#pragma once
// The development game server's treasure-card making:
//
//   - "syncdata" (qap_loaddata.php): the world's answer (shared and the player's own) with the
//     player's material cards ("materialcard") and treasure states ("treasurecard") as they stand:
//     a card being made counts its "Second" down on the world's clock ("ssCoolTimeH" 1 until it is
//     collected); a card collected is listed with the time of its last collect
//     ("aLastestTreasureCompleteTime").
//   - "treasurecard_enchant_begin" (qap_team.php): the five "sl64VictimUnique1".."5" name, in
//     material order, an owned material card for each material of one listed treasure card
//     ("xml_TreasureInfo"; a material id of 0 wants 0). The making starts: its seconds are the
//     world's making clock for the card ("makingSeconds" of the command's answer, by card id) or
//     its "CoolTime" minutes; the answer is a sync answer. Refusals: kNoSuchCards (cards not
//     owned or not the materials of any card), kMaking (the card is being made or waits to be
//     collected). Nothing changes then.
//   - "treasurecard_enchant" (qap_team.php): collects the made card of the five materials: they
//     are taken, the making cleared, the card's completion counted; the answer carries the card's
//     id ("slTreasureCardXmlID"), its prizes from the world ("prizes" of the command's answer, by
//     card id: "cards" granted and listed in "cardset", "slPVPPoint", "slMoney" and "slRazideRade"
//     paid into the purse, "RewardPVPExp" added to the PVP experience and reported in "PvpInfo"
//     when above 0), the completion count and the server time. kNoSuchCards as above, kNotMade for a
//     card not being made or not made yet.
//   - "pvp_buy_shielditem_soulstar" (qap_pvp.php): "slCount" (1 to 99, else kBadField) shields for
//     kShieldPrice soul stars each; kShieldsUnpaid when the soul stars do not reach. The answer
//     carries the soul stars left ("slSoulCount") and the shields owned ("ssShielditem").
//   - "pvp_addshielditem_new" (qap_pvp.php): places "slCount" owned shields on a listed card
//     ("slTreasureXmlUnique"); kShieldsRefused for a card not listed or a count below 1,
//     kShieldsUnpaid for more than are owned, kShieldsMiscounted (with the card's
//     "shielditemcount") when "slClientViewCount" is not the count the card holds. The sync answer
//     shows the shields owned ("ssShieldItem") and placed (each card's "ssShieldItem").
// The player's materials and shields start from the world's "syncdata" answer for the player. All pass the
// session check, the changing ones with the session's key. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct TreasureCodes {
    static constexpr int kNoSuchCards = 15015;
    static constexpr int kNotMade = 15016;
    static constexpr int kMaking = 15020;
    static constexpr int kShieldsUnpaid = 20019;
    static constexpr int kShieldsMiscounted = 20007;
    static constexpr int kShieldsRefused = 20018;
    static constexpr int kShieldPrice = 1;  // soul stars a shield
    static constexpr int kMostShieldsBought = 99;
};

void installTreasureScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
