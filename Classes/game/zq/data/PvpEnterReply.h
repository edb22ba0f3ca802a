#pragma once
// The enter replies of the two PVP entries (single combat and tournament). The server fights the
// whole battle and sends it in the reply; these readers put it into the game data:
//
//   - the rewards into the result data (readRewards);
//   - both teams, the rounds of actions and each round's result into the PVP data (readFight),
//     which also names the cards whose pictures the replay needs, the opponent's first;
//   - the stamina a reply carries into the profile (readStamina, readStaminaRefusal);
//   - the text of a refused entry (refusalKey).
//
// A card's unique number is 64-bit wherever it appears ("sl64AvatarUniqueNumber", "AN", "DN"), and
// a round's result compares the fallen defender with the player's members on all 64 bits: a number
// above 2^31 cut to 32 bits would name another card and give the round to the wrong side.
//
// Every read goes through the safe JSON accessors: missing keys, nulls and values of another type
// never throw. Plain functions over the data objects; GL thread only (the tables are the game's).

#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "game/zq/data/PvpRecords.h"

class ZQcardInfoData;
class ZQPVPResultData;
class ZQUserCommonData;
class ZQUserPVPData;

class PvpEnterReply {
 public:
    // Not enough PVP stamina: the reply carries the pool as the server has it.
    static constexpr std::int64_t kNoStamina = 20004;
    // The entry refusals with a text of their own ("strPVPEnterError<code>").
    static constexpr std::int64_t kFirstRefusal = 21011;
    static constexpr std::int64_t kLastRefusal = 21018;
    // An action id below this can end a round (the opener, attacks, cut-ins, special actions);
    // from it on come bond skills, leader skills and self effects, which never do.
    static constexpr int kFirstNonClosingAction = 1000;

    // The string key of a refused entry's text: "strEnterErrorPVP" for kNoStamina,
    // "strPVPEnterError<code>" for the refusals; empty for any other code (the caller's general
    // "ErrorCode" text).
    static std::string refusalKey(std::int64_t code);

    // "win" read as a flag (JSON true, "true", a non-zero number).
    static bool won(const Json::Value& reply);

    // A refusal for stamina: "ssPVPStaminaNow", "ssPVPStaminaMax" and "slPVPExp", each when present.
    static void readStaminaRefusal(const Json::Value& reply, ZQUserCommonData& profile);
    // A fight: "dtPVPStaminaUseDate" and "ssPVPStaminaNow", each when present.
    static void readStamina(const Json::Value& reply, ZQUserCommonData& profile);

    // The result data emptied, then the battle type, the action type (1 won, 2 lost; only when
    // "win" is present), the battle reward, the reward card (with its element from cards) and,
    // for a single combat, the winning streak and its reward, the reward game money and the PVP
    // system money change. Each value only when its key is present. The opponent is the caller's.
    static void readRewards(const Json::Value& reply, E_PVP_BATTLE_TYPE type, const ZQcardInfoData& cards,
                            ZQPVPResultData& result);

    // Both teams and the rounds into pvp (round results cleared and both teams emptied first):
    //   - "enemylist" is walked from its last element to its first into slots 0 to 3 (a fifth
    //     element takes no slot); "mypartylist" the same way, skipping members whose card id is 0
    //     (the next member takes the slot). A walk stops at the first element that is not an
    //     object. A member whose card the table knows gets its level, skill and stats (the
    //     opponent's with the history-library bonuses the reply gives, the player's from the
    //     player's own library) and its picture is named; an unknown card keeps its identity only.
    //   - "battlehistory" is cut into rounds: an action whose id is below kFirstNonClosingAction
    //     and whose "DHP" is 0 closes the round, and roundWon(its "DN") is the round's result.
    //     Actions after the last closing one are dropped; the walk stops at the first element
    //     that is not an object.
    // Returns the card ids whose pictures the replay draws: the opponent's members in walk order
    // (the fifth element's too), then the player's; duplicates kept.
    static std::vector<int> readFight(const Json::Value& reply, const ZQcardInfoData& cards, ZQUserPVPData& pvp);

    // True (the round is won) when defender is none of the player's members with a card.
    static bool roundWon(const ZQUserPVPData& pvp, std::int64_t defender);
};
