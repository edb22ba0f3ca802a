/*
 * Fills the PVP records from JSON items, under two different rules. The opponent reader writes a
 * field only when its key is present, so defaults or earlier values survive. The action reader
 * overwrites its fields whether or not the keys are there.
 */
#include "game/zq/data/PvpRecords.h"

#include "platform/JsonRead.h"

namespace {

// Leaves field alone when the key is absent; reading without the test would replace a default or
// earlier value with 0.
void readInt(const Json::Value& item, const char* key, int& field) {
    if (JsonRead::has(item, key)) field = JsonRead::integer(item, key);
}

void readText(const Json::Value& item, const char* key, std::string& field) {
    if (JsonRead::has(item, key)) field = JsonRead::text(item, key);
}

}  // namespace

void _ST_PVP_ENEMY::SetJson(const Json::Value& item, PvpEnemyList list, bool snsFriend) {
    readInt(item, "slPlayerUniqueNumber", playerUniqueNumber);
    readText(item, "wstrNickName", nickName);
    readInt(item, "slAvatarXmlUnique", leaderCardId);
    readInt(item, "slAvatarExp", leaderCardExp);
    readInt(item, "slPVPExp", pvpExp);
    // The lists name the same counts differently, so the kind of list must match the item: with
    // the wrong one the win and loss keys are not found and both fields stay as they were.
    switch (list) {
        case PvpEnemyList::SingleCombat:
            readInt(item, "ssSinglecombatWinCount", wins);
            readInt(item, "ssSinglecombatLoseCount", losses);
            readInt(item, "slPVPRank", pvpRank);
            break;
        case PvpEnemyList::Tournament:
            readInt(item, "ssTournamentWinCount", wins);
            readInt(item, "ssTournamentLoseCount", losses);
            readInt(item, "slPVPRank", pvpRank);
            break;
        case PvpEnemyList::Ranking:
            readInt(item, "ssWinCount", wins);
            readInt(item, "ssLoseCount", losses);
            // "slRank" wins when both keys are there: with "slRank" 3 and "slPVPRank" 8 the rank
            // is 3.
            if (JsonRead::has(item, "slRank")) {
                pvpRank = JsonRead::integer(item, "slRank");
            } else {
                readInt(item, "slPVPRank", pvpRank);
            }
            break;
    }
    readInt(item, "slMinAttack", minAttack);
    readInt(item, "slMaxAttack", maxAttack);
    if (JsonRead::has(item, "bOldEnemy")) rival = JsonRead::boolean(item, "bOldEnemy");
    if (JsonRead::has(item, "ucUserPictureOpen")) pictureOpen = JsonRead::integer(item, "ucUserPictureOpen") != 0;
    // Must follow the reading of "ucUserPictureOpen". A new record counts as open, so without that
    // key the address is read; with 0 it is read only for a friend.
    if (snsFriend || pictureOpen) readText(item, "wstrUserURL", pictureURL);
    readText(item, "sl64UID", socialId);
    readInt(item, "slGameMoney", gameMoney);
    readInt(item, "slWinUserGameMoney", winGameMoney);
    readInt(item, "slLoseUserGameMoney", loseGameMoney);
    readInt(item, "slWinUserPvpPoint", winPvpPoint);
    readInt(item, "slLoseUserPvpPoint", losePvpPoint);
}

// Absent keys read as 0 or empty text here, so nothing of an earlier action remains when a record
// is reused. The round index comes from the caller, not from the item.
void _ST_PVP_BATTLE_HISTORY::SetJson(const Json::Value& item, int roundIndex) {
    actionId = JsonRead::integer(item, "ID");
    attackerUnique = JsonRead::int64(item, "AN");
    attackerHP = JsonRead::integer(item, "AHP");
    defenderUnique = JsonRead::int64(item, "DN");
    // A whole number for the record. The end of a round is decided by readFight, which reads "DHP"
    // itself with its fraction.
    defenderHP = JsonRead::integer(item, "DHP");
    round = roundIndex;
    skillId = JsonRead::integer(item, "SID");
    skillFunction = JsonRead::integer(item, "SF");
    skillAmount = JsonRead::integer(item, "SA");
    skillIndex = JsonRead::integer(item, "SI");
    effect = JsonRead::text(item, "SE");
}
