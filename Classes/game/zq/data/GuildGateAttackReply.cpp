/*
 * Turns the reply to a gate attack into a fight the caller can replay. Stamina goes to the
 * profile, outcome and opponent go to the result data, and the teams and rounds go to the PVP data
 * through PvpEnterReply. The returned Fight tells the caller whether there is anything to replay.
 */
#include "game/zq/data/GuildGateAttackReply.h"

#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "platform/JsonRead.h"

namespace {

// The replay and the result screens read a gate fight as battle type 1.
constexpr E_PVP_BATTLE_TYPE kGateFight = E_PVP_BATTLE_TYPE_SINGLECOMBAT;

}  // namespace

GuildGateAttackReply::Fight GuildGateAttackReply::read(const Json::Value& reply, const ZQcardInfoData& cards,
                                                       ZQUserCommonData& profile, ZQUserPVPData& pvp,
                                                       ZQPVPResultData& result) {
    PvpEnterReply::readStamina(reply, profile);
    // Emptied before the setters run, so nothing they store is wiped.
    result.Init();
    result.SetPVPBattleType(kGateFight);
    if (JsonRead::has(reply, "win"))
        result.SetPVPBattleActionType(static_cast<E_PVP_BATTLE_ACTIONTYPE>(PvpEnterReply::won(reply) ? 1 : 2));

    Fight fight;
    const Json::Value& enemies = JsonRead::array(reply, "enemylist");
    const Json::Value first = enemies.empty() ? Json::Value() : enemies[0];
    const int opponent = JsonRead::integer(first, "slPlayerUniqueNumber");
    // Leaves pvp untouched, while the stamina and the outcome above are already stored.
    if (opponent == 0) return fight;

    _ST_PVP_ENEMY enemy;
    enemy.playerUniqueNumber = opponent;
    enemy.nickName = JsonRead::text(first, "wstrNickName");
    enemy.leaderCardId = JsonRead::integer(first, "slAvatarXmlUnique");
    enemy.leaderCardExp = JsonRead::integer(first, "slAvatarExp");
    enemy.pvpExp = JsonRead::integer(first, "slPVPExp");
    result.SetEnemy(enemy);

    fight.defended = true;
    fight.pictures = PvpEnterReply::readFight(reply, cards, pvp);
    return fight;
}
