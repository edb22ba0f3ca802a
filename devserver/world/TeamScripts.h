#pragma once
// The development game server's commands that change what a player owns, checked against the
// world's holdings (PlayerHoldings.h) rather than trusted, each behind the identity check with
// the session's key (withKey):
//
//   - "avatar_sell" (qap_team.php): the ten "sl64AvatarUniqueNumber1".."10" are sold
//     (GameWorld::sellCards), "hiddencard_sell" the ten strategy cards "sl64CardUniqueID1".."10"
//     (GameWorld::sellStrategyCards); "avatar_enchant" evolves "sl64TargetUnique" with the four
//     "sl64VictimUnique1".."4" in their slots (GameWorld::evolveCard), "avatar_consolidate" feeds
//     them to it (GameWorld::combineCards); "party_change" and
//     "pvp_party_change" name only owned cards in their twelve places (GameWorld::kNotOwned);
//   - "HistoryLibrary_Add" (ZQ_HistoryLibrary.php) registers "sl64AvatarUniqueNumber", an owned
//     card outside every deck, in the history library for its price (GameWorld::registerHistoryCard);
//   - the card list "loadavatarinfo" lists the cards as they stand (FriendScripts.h answers it);
//   - "message_remove" (qap_social.php) removes "slMessageUniqueNumber", which the player must
//     own (the other mailbox commands, "message_get" among them, are MailboxScripts.h's).
//
// A numbered field that is not a whole decimal number, or is given twice, answers kBadField.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installTeamScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
