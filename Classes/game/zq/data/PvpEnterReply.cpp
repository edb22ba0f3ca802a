/*
 * Unpacks a PVP enter reply, which already holds the whole fight, into the profile, the result
 * data and the PVP data. The largest part is readFight: readTeam walks a member list backwards and
 * has memberOf build each member from the reply and the card table, then the action list is cut
 * into rounds. Both teams must be stored before the rounds are cut, because roundWon looks the
 * fallen defender up among the player's members in the PVP data. The functions keep no state of
 * their own; results go into the objects passed in or are returned.
 */
#include "game/zq/data/PvpEnterReply.h"

#include <algorithm>
#include <climits>

#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// Which team a list belongs to. It picks the source of the stats in memberOf, and in readTeam the
// setter and whether members without a card are skipped.
enum class Side { Opponent, Player };

// A stat and a bonus from the reply, kept within 32 bits.
std::int32_t plus(std::int32_t stat, std::int32_t bonus) {
    // The sum is made in 64 bits because signed 32-bit overflow is undefined: 2147483000 + 1000
    // gives 2147484000 there and is then brought back to 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{stat} + bonus, INT32_MIN, INT32_MAX));
}

// One member object of a team list; its picture's card id is pushed when the table knows the card.
_ST_BATTLE_AVATAR memberOf(const Json::Value& item, Side side, const ZQcardInfoData& cards, std::vector<int>& pictures) {
    _ST_BATTLE_AVATAR member;
    _ST_AVATAR& card = member.avatar;
    card.uniqueNumber = JsonRead::int64(item, "sl64AvatarUniqueNumber");
    card.cardId = JsonRead::integer(item, "slAvatarXmlUnique");
    card.exp = JsonRead::integer(item, "slAvatarExp");
    card.overLevel = JsonRead::uint8(item, "ucOverLevelAvatar");
    card.overSkill = JsonRead::uint8(item, "ucOverLevelSkill");
    const _ST_ZQ_CARD_INFO& info = cards.getZQcardInfobyID(card.cardId);
    // An unknown card leaves with the identity read above, which is all roundWon needs to
    // recognise it. Level, skill and stats keep their defaults, and no picture is asked for.
    if (info.cardId <= 0) return member;

    pictures.push_back(card.cardId);
    const _ST_ZQ_CARD_STATUS& stats = cards.getZQcardStatusbyID(card.cardId);
    card.element = static_cast<std::uint8_t>(info.element);
    member.activeSkillId = cards.getAvatarSkillIDbyID(card.cardId, card.overSkill);
    // The level is worked out from the experience with the card's own level table. It must be set
    // before the stats below, which are computed for that level.
    member.level = cards.getCardLevelbyEXP(card.exp, stats.levelTable);
    member.rank = static_cast<std::int16_t>(info.rank);
    const int id = card.cardId;
    const int level = member.level;
    const int over = card.overLevel;
    if (side == Side::Opponent) {
        // The opponent's own history library is not on this device: the reply gives its bonuses.
        member.HP = plus(cards.getCardStatusHPwithoutLibrary(id, level, over, 0),
                         JsonRead::integer(item, "slHistoryLibraryAvatarHP"));
        member.defence = cards.getCardStatusDFFwithoutLibrary(id, level, over, 0);
        member.attack = plus(cards.getCardStatusATTwithoutLibrary(id, level, over, 0),
                             JsonRead::integer(item, "slHistoryLibraryAvatarAttack"));
        member.agility = plus(cards.getCardStatusAGIwithoutLibrary(id, level, over, 0),
                              JsonRead::integer(item, "slHistoryLibraryAvatarAgility"));
    } else {
        // The player's library bonuses are already counted by these getters, so none are read from
        // the reply and added here.
        member.HP = cards.getCardStatusHP(id, level, over, 0);
        member.defence = cards.getCardStatusDFF(id, level, over, 0);
        member.attack = cards.getCardStatusATT(id, level, over, 0);
        member.agility = cards.getCardStatusAGI(id, level, over, 0);
    }
    // Taken last, so that the maximum includes any bonus added above and the member starts at full
    // health.
    member.maxHP = member.HP;
    return member;
}

// Slots are filled from the end of the list. Opponents A, B, C, D, E put E in slot 0, D in 1, C in
// 2 and B in 3; A is offered as slot 4. For the player, A, a member with card id 0, and C put C in
// slot 0 and A in slot 1.
void readTeam(const Json::Value& list, Side side, const ZQcardInfoData& cards, ZQUserPVPData& pvp,
              std::vector<int>& pictures) {
    int slot = 0;
    // The index is unsigned, so it is tested before it is decremented: the body sees size - 1 down
    // to 0, and an empty list never enters it.
    for (Json::ArrayIndex i = list.size(); i-- > 0;) {
        const Json::Value& item = list[i];
        if (!item.isObject()) break;
        // Skipped before memberOf runs and before slot moves on, so the member leaves no gap in
        // the team and names no picture.
        if (side == Side::Player && JsonRead::integer(item, "slAvatarXmlUnique") == 0) continue;
        const _ST_BATTLE_AVATAR member = memberOf(item, side, cards, pictures);
        // A slot past the fourth is ignored by the setters; the picture is still fetched.
        if (side == Side::Opponent) {
            pvp.SetPVPEnemyMember(slot, member);
        } else {
            pvp.SetPVPMember(slot, member);
        }
        ++slot;
    }
}

}  // namespace

// Both ends of the refusal range count: 21018 gives "strPVPEnterError21018", while 21019 gives the
// empty string.
std::string PvpEnterReply::refusalKey(std::int64_t code) {
    if (code == kNoStamina) return "strEnterErrorPVP";
    if (code >= kFirstRefusal && code <= kLastRefusal) return "strPVPEnterError" + std::to_string(code);
    return std::string();
}

bool PvpEnterReply::won(const Json::Value& reply) {
    return JsonRead::boolean(reply, "win");
}

// Each key is tested first because an absent one would read as 0 and overwrite the value the
// profile already has.
void PvpEnterReply::readStaminaRefusal(const Json::Value& reply, ZQUserCommonData& profile) {
    if (JsonRead::has(reply, "ssPVPStaminaNow")) profile.SetPVPStaminaNow(JsonRead::int16(reply, "ssPVPStaminaNow"));
    if (JsonRead::has(reply, "ssPVPStaminaMax")) profile.SetPVPStaminaMax(JsonRead::int16(reply, "ssPVPStaminaMax"));
    if (JsonRead::has(reply, "slPVPExp")) profile.SetPVPExp(JsonRead::integer(reply, "slPVPExp"));
}

void PvpEnterReply::readStamina(const Json::Value& reply, ZQUserCommonData& profile) {
    if (JsonRead::has(reply, "dtPVPStaminaUseDate"))
        profile.SetPVPStaminaUseDate(Timer::convertString2time_t(JsonRead::text(reply, "dtPVPStaminaUseDate")));
    if (JsonRead::has(reply, "ssPVPStaminaNow")) profile.SetPVPStaminaNow(JsonRead::int16(reply, "ssPVPStaminaNow"));
}

void PvpEnterReply::readRewards(const Json::Value& reply, E_PVP_BATTLE_TYPE type, const ZQcardInfoData& cards,
                                ZQPVPResultData& result) {
    // Emptied first because the rewards below are written only when their key is present. Without
    // this, a reply lacking "RewardMoney" would leave the amount of an earlier fight in place.
    result.Init();
    result.SetPVPBattleType(type);
    // The action type follows the same reading of "win" as the result, so a JSON true and the
    // text "true" agree.
    if (JsonRead::has(reply, "win"))
        result.SetPVPBattleActionType(static_cast<E_PVP_BATTLE_ACTIONTYPE>(won(reply) ? 1 : 2));

    struct Setter {
        const char* key;
        // The flag is true for the battle's own reward and false for the streak's. Both tables go
        // through the same four setters, so the flag is what tells the two apart.
        void (ZQPVPResultData::*set)(int, bool);
    };
    const Setter battle[] = {{"RewardPVPExp", &ZQPVPResultData::SetPVPExp},
                             {"RewardPVPPoint", &ZQPVPResultData::SetRedBall},
                             {"RewardMoney", &ZQPVPResultData::SetGameMoney},
                             {"RewardSoulStar", &ZQPVPResultData::SetRazideRade}};
    for (const Setter& s : battle)
        if (JsonRead::has(reply, s.key)) (result.*s.set)(JsonRead::integer(reply, s.key), true);

    const int rewardCard = JsonRead::integer(reply, "RewardCardXmlUnique");
    // Card id 0, which is also what a missing key reads as, means that no card was won; the result
    // then keeps the state Init gave it.
    if (rewardCard != 0) {
        _ST_AVATAR card;
        card.uniqueNumber = JsonRead::int64(reply, "sl64RewardCardUniqueNumber");
        card.cardId = rewardCard;
        card.element = static_cast<std::uint8_t>(cards.getZQcardInfobyID(rewardCard).element);
        result.SetRewardCard(card);
    }
    // Everything below belongs to single combat; streak keys in a tournament's reply are not
    // looked at.
    if (type != E_PVP_BATTLE_TYPE_SINGLECOMBAT) return;

    if (JsonRead::has(reply, "StraightWinCount")) result.SetStraightWinCount(JsonRead::integer(reply, "StraightWinCount"));
    const Setter streak[] = {{"StraightWinRewardPVPExp", &ZQPVPResultData::SetPVPExp},
                             {"StraightWinRewardMoney", &ZQPVPResultData::SetGameMoney},
                             {"StraightWinRewardPVPPoint", &ZQPVPResultData::SetRedBall},
                             {"StraightWinRewardSoulstar", &ZQPVPResultData::SetRazideRade}};
    for (const Setter& s : streak)
        if (JsonRead::has(reply, s.key)) (result.*s.set)(JsonRead::integer(reply, s.key), false);
    if (JsonRead::has(reply, "slChangeRewardGameMoney"))
        result.SetRewardGameMoney(JsonRead::integer(reply, "slChangeRewardGameMoney"));
    if (JsonRead::has(reply, "slChangePVPSystemMoney"))
        result.SetChangePVPSystemMoney(JsonRead::integer(reply, "slChangePVPSystemMoney"));
}

std::vector<int> PvpEnterReply::readFight(const Json::Value& reply, const ZQcardInfoData& cards, ZQUserPVPData& pvp) {
    // The setters below write only the slots and rounds this reply has, so a shorter team or fight
    // would otherwise keep entries of the one before.
    pvp.ClearRoundResult();
    pvp.initMyPVPTeamMember();
    pvp.initEnemyPVPTeamMember();
    std::vector<int> pictures;
    readTeam(JsonRead::array(reply, "enemylist"), Side::Opponent, cards, pvp, pictures);
    readTeam(JsonRead::array(reply, "mypartylist"), Side::Player, cards, pvp, pictures);

    std::vector<ZQUserPVPData::RoundHistory> rounds;
    ZQUserPVPData::RoundHistory current;
    for (const Json::Value& item : JsonRead::array(reply, "battlehistory")) {
        if (!item.isObject()) break;
        _ST_PVP_BATTLE_HISTORY action;
        // A round joins rounds only when it closes, so the current size is the index of the round
        // being collected, and its closing action still gets the same index.
        action.SetJson(item, static_cast<int>(rounds.size()));
        current.push_back(action);
        // The defender's HP is compared as the number it is: 0.4 left is still standing.
        if (action.actionId >= kFirstNonClosingAction || JsonRead::number(item, "DHP") != 0) continue;
        // An action with id 5 and "DHP" 0 gets here and ends the round; one with id 1000 and "DHP"
        // 0 does not. The result is stored before the push, while the size is still this round's
        // index.
        pvp.SetPVPRoundResult(static_cast<int>(rounds.size()), roundWon(pvp, action.defenderUnique));
        rounds.push_back(std::move(current));
        // Makes the moved-from list empty again, so the next round starts with no actions.
        current.clear();
    }
    pvp.SetPVPBattleHistories(rounds);
    return pictures;
}

bool PvpEnterReply::roundWon(const ZQUserPVPData& pvp, std::int64_t defender) {
    // Empty slots are passed over by their card id, so a number left in one cannot match the
    // defender. A match means that the player's own member fell, and the round is lost.
    for (int i = 0; i < ZQUserPVPData::kMembers; ++i) {
        const _ST_BATTLE_AVATAR member = pvp.GetPVPMember(i);
        if (member.avatar.cardId > 0 && member.avatar.uniqueNumber == defender) return false;
    }
    return true;
}
