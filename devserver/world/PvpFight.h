#pragma once
// The development server's PVP fight, shared by every command that fights one (the single combat,
// the tournament, the guild war's gate attack). The server decides the whole fight at once and
// answers it as the game replays it:
//
//   - fight: round r is fought between the two teams' members r (four rounds at most): the
//     leader's bond skill in the first round, an opener, then blows in turn, the quicker card
//     first, until one falls ("DHP" 0). The reply gets "enemylist" (theirs), "mypartylist"
//     (party) and "battlehistory"; the player wins with more rounds won than lost.
//   - deckOf: the members of a player's PVP deck (1 to 3) as the world holds them, in slot order,
//     as member objects ("sl64AvatarUniqueNumber" as text, card id, over-levels, exp); empty for
//     a deck out of range or without a card.
//   - noStamina: the refusal for too little PVP stamina, carrying the pool as it stands.
// Plain functions over the world; thread-safe as the world is.

#include <cstdint>

#include <json/value.h>

#include "devserver/world/GameWorld.h"

namespace devserver::pvpfight {

// The refusal code for too little PVP stamina.
constexpr int kNoStamina = 20004;
// The stamina a fight costs when the data names none.
constexpr int kDefaultCost = 5;

bool fight(const Json::Value& party, const Json::Value& theirs, Json::Value& reply);
Json::Value deckOf(const GameWorld& world, int player, std::int64_t deck);
Json::Value noStamina(GameWorld& world, int player);

}  // namespace devserver::pvpfight
