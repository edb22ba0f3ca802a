/*
 * Carries a successful reply over into the player's game data. ApplyDungeonClear adds the points
 * and goods to the running totals and notes the gains in the result data, then appends the won
 * cards to copies of the three card lists and hands the lists back once the reply's cards have
 * been walked. ApplyUpdateScore compares the best score in the reply with the local running score.
 * Both clear the ranking counters, and the comparison has to come before that.
 */
#include "game/zq/ui/battle/BattleResultReply.h"

#include <vector>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/JsonRead.h"

namespace BattleResultReply {

std::string ApplyDungeonClear(ZQUserGameData& game, const Json::Value& reply) {
    ZQUserCommonData& common = *game.getZQUserCommonData();
    ZQResultData& result = *game.getZQResultData();
    ZQGuildData& guild = *game.getZQGuildData();

    // Reset first, so that a reply without points leaves the last gain at 0 instead of an earlier
    // battle's figure.
    game.SetLastAchievementPoint(0);
    if (const int points = JsonRead::integer(reply, "slAchievePoint"); points > 0) {
        game.SetAchievementPoint(game.GetAchievementPoint() + points);
        game.SetLastAchievementPoint(points);
    }
    // This value and the next two are handed over as they stand, with no sum here, unlike the
    // achievement points above and the guild goods below.
    if (const std::int16_t stars = JsonRead::int16(reply, "ssGetSoulStar"); stars > 0) result.SetSoulStar(stars);
    if (const int points = JsonRead::integer(reply, "slIncrementalFriendPoint"); points > 0)
        result.setRewardFriendPoint(points);
    if (const int points = JsonRead::integer(reply, "slGiftPoint"); points > 0)
        game.getZQUserBattleData()->setGiftPoint(points);
    if (const int goods = JsonRead::integer(reply, "slGuildGoods"); goods > 0) {
        // The guild's total grows by the gain while the result keeps the gain alone: 300 held and
        // 20 won give 320 and 20.
        guild.setGuildGoodsNow(guild.getGuildGoodsNow() + goods);
        result.setMissionRewardGuildGoods(goods);
    }
    if (const int goods = JsonRead::integer(reply, "slGuildPlayerGoods"); goods > 0) {
        guild.setPlayerGoodsNow(guild.getPlayerGoodsNow() + goods);
        result.setMissionRewardPlayerGoods(goods);
    }
    if (const int points = JsonRead::integer(reply, "slGuildPlayerContribution"); points > 0) {
        guild.setPlayerContribution(guild.getPlayerContribution() + points);
        result.setMissionRewardPlayerContribution(points);
    }

    // The proof of this battle's entry is spent: the next report must not carry it.
    game.setCharValue("Dungeon_Enter_Key", "");

    // These are copies, so a card appended in the loop is not in the player's lists until the
    // three setters after the loop have run.
    std::vector<_ST_AVATAR> characters = common.GetMapCard();
    std::vector<_ST_AVATAR> strategies = common.GetListSecretPlan();
    std::vector<_ST_AVATAR> treasures = common.GetListTreasureMaterialCard();
    int gained = 0;
    for (const Json::Value& entry : JsonRead::array(JsonRead::member(reply, "soulset"))) {
        if (!entry.isObject() || !JsonRead::has(entry, "slAvatarXmlUnique")) continue;
        _ST_AVATAR card;
        card.uniqueNumber = JsonRead::int64(entry, "sl64AvatarUniqueNumber");
        card.cardId = JsonRead::integer(entry, "slAvatarXmlUnique");
        card.exp = JsonRead::integer(entry, "slAvatarExp");
        card.overLevel = JsonRead::uint8(entry, "ucOverLevelAvatar");
        card.overSkill = JsonRead::uint8(entry, "ucOverLevelSkill");
        if (card.uniqueNumber == 0 || card.cardId == 0) continue;
        // The result gets the card before it is sorted by kind, so a card that fits none of the
        // three lists is still recorded and counted.
        result.SetVecAvatar(card);
        ++gained;
        // A negative id passes the zero test above and is recorded, but it must not reach the card
        // table or the collection.
        if (card.cardId <= 0) continue;
        switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
            case ZQcardInfoData::kCardKindCharacter: characters.push_back(card); break;
            case ZQcardInfoData::kCardKindStrategy: strategies.push_back(card); break;
            case ZQcardInfoData::kCardKindMaterial: treasures.push_back(card); break;
            default: break;
        }
        // The break statements leave only the switch, so a card of any other kind is still entered
        // in the collection.
        common.UpdatemapCollection(card.cardId, 3);
    }
    common.SetMapCard(characters);
    common.SetListSecretPlan(strategies);
    common.SetListTreasureMaterialCard(treasures);

    for (const Json::Value& entry : JsonRead::array(JsonRead::member(reply, "newAvatar"))) {
        if (!entry.isObject()) continue;
        common.UpdatemapCollection(JsonRead::integer(entry, "slAvatarXmlUnique"), 2);
    }
    if (JsonRead::has(reply, "eventtype")) {
        // The key is tested first because a missing one would read as 0, which differs from -1 and
        // would be stored as a type.
        const int type = JsonRead::integer(reply, "eventtype");
        if (type != -1) result.SetEventType(type);
    }
    const Json::Value& coupon = JsonRead::member(reply, "RewardCoupon");
    if (coupon.isObject() && JsonRead::integer(coupon, "slResult") == 1 && JsonRead::has(coupon, "strAvatarURL"))
        result.SetRewardItemURL(JsonRead::text(coupon, "strAvatarURL"));

    game.getZQUserBattleData()->SetShowResult(true);
    game.getZQUserRankingData()->Clear();
    // The three list sizes are whole lists after the additions, while "cards" counts only the
    // entries taken from this reply.
    engine::trace::emit("battle_report_applied", {{"cards", gained},
                                                   {"characters", static_cast<int>(characters.size())},
                                                   {"strategies", static_cast<int>(strategies.size())},
                                                   {"treasures", static_cast<int>(treasures.size())},
                                                   {"reward_url", result.GetRewardItemURL()}});
    return result.GetRewardItemURL();
}

void ApplyUpdateScore(ZQUserGameData& game, const Json::Value& reply) {
    ZQUserRankingData& ranking = *game.getZQUserRankingData();
    const Json::Value& rows = JsonRead::array(JsonRead::member(JsonRead::object(reply, "MyInfo"), "rows"));
    // The two are equal when the best on record is the score just made: 5000 against 5000 sets the
    // mark, 5200 against 5000 does not. The key is tested because a missing score would read as 0
    // and match a total of 0.
    if (!rows.empty() && rows[0].isObject() && JsonRead::has(rows[0], "slScore") &&
        JsonRead::int64(rows[0], "slScore") == ranking.SumRankingData()) {
        ranking.SetIsNewSocre(true);
    }
    ranking.Clear();
}

}  // namespace BattleResultReply
