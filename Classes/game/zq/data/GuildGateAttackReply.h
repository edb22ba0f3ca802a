#pragma once
// The answer to a guild war gate attack that the server accepted ("success" "true"): the whole
// fight, read into the game data the guild-war replay plays from. Plain functions over the data
// objects; no engine, no screen. GL thread only (the tables are the game's).
//
//   - the stamina the answer carries ("dtPVPStaminaUseDate", "ssPVPStaminaNow"), each when present;
//   - the result data emptied, battle type 1 and, when "win" is present, the action type (1 won,
//     2 lost);
//   - the opponent is the first element of "enemylist": without a player number there was no
//     defender, the gate is simply taken and nothing more is read (no fight, no replay);
//   - otherwise the opponent (number, nickname, leader card and its exp, PVP exp) becomes the
//     result's, and both teams and the rounds are read as every PVP fight's are
//     (PvpEnterReply::readFight: the enemy from the last element to the first with the reply's
//     history-library bonuses, my members without a card taking no slot, a null element ending a
//     list, rounds closed by an action below 1000 leaving its defender at 0 and judged on the
//     cards' 64-bit numbers, trailing actions dropped).

#include <vector>

#include <json/value.h>

class ZQcardInfoData;
class ZQPVPResultData;
class ZQUserCommonData;
class ZQUserPVPData;

class GuildGateAttackReply {
 public:
    struct Fight {
        // False: the gate had no defender; the battlefield is only drawn again.
        bool defended = false;
        // The card ids whose pictures the replay draws (known cards only), the opponent's first.
        std::vector<int> pictures;
    };

    static Fight read(const Json::Value& reply, const ZQcardInfoData& cards, ZQUserCommonData& profile,
                      ZQUserPVPData& pvp, ZQPVPResultData& result);
};
