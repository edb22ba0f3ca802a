/*
 * Turns the stored fields of messages, news and gifts into display text and button choices, and
 * credits collected gifts to the player's profile. Message texts start with splitBoast, which cuts
 * the content into a nickname and a number; messageText then picks the string key by type and
 * fills it in, taking points from a table whose index is the message type. The news functions read
 * the same table. Gift texts depend on the gift type alone, while collectGift and collectAll
 * change the profile through DrawCredit and report what changed next to the words for it.
 */
#include "game/zq/ui/social/MailboxRules.h"

#include <cstdlib>
#include <map>

#include "engine/Log.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "platform/JsonRead.h"
#include "platform/PlatformLinks.h"
#include "platform/SafeFormat.h"

namespace mailboxrules {

namespace {

constexpr std::size_t kShortestLink = 6;

// The message type is itself the index into the table, so the order of the rows matters. A
// negative type or one past the end gives null. The pointer leads into the caller's vector and is
// valid only as long as that vector is not changed.
const _ST_MESSAGEINFO* pointsOf(int type, const std::vector<_ST_MESSAGEINFO>& points) {
    return type >= 0 && static_cast<std::size_t>(type) < points.size() ? &points[static_cast<std::size_t>(type)]
                                                                       : nullptr;
}

// A type without a row counts as 0 points, so a text that tells the points can still be built.
int replyPoints(int type, const std::vector<_ST_MESSAGEINFO>& points) {
    const _ST_MESSAGEINFO* row = pointsOf(type, points);
    return row ? row->replyPoints : 0;
}

}  // namespace

// Works from both ends: "Ann]]-[[x]]-[[42" gives the nickname "Ann" and the number 42, and the
// middle part is dropped. With a single separator both searches find the same place. Without one
// the result stays at its defaults, and a last part that does not start with a number gives 0.
BoastContent splitBoast(const std::string& content) {
    BoastContent boast;
    const std::size_t first = content.find(kBoastSeparator);
    if (first == std::string::npos) return boast;
    const std::size_t last = content.rfind(kBoastSeparator);
    boast.separated = true;
    boast.nickName = content.substr(0, first);
    boast.number = std::atoi(content.c_str() + last + std::char_traits<char>::length(kBoastSeparator));
    return boast;
}

std::optional<std::string> messageText(const std::string& content, int type, const MessageLookups& lookups) {
    const std::string error = lookups.text("MessageContentsError");
    const BoastContent boast = splitBoast(content);
    // Content that begins with the separator is separated but has no nickname. Most types that
    // print a nickname refuse it through this flag, while type 12 asks only for the separator.
    const bool named = boast.separated && !boast.nickName.empty();
    switch (type) {
        case 0:
            return lookups.filter ? lookups.filter(content) : content;
        case 2:
        case 3:
        case 4: {
            // Indexed by type - 2, so type 2 takes the first key and type 4 the last. The order
            // must follow the case labels above, and another label here needs its own entry.
            static const char* const keys[] = {"BoastGetSoul", "BoastEnchant", "BoastMaxLevel"};
            // A missing nickname, an unset lookup and a card the lookup does not know all end as
            // nullopt, and so as the error text.
            const auto card = named && lookups.card ? lookups.card(boast.number) : std::nullopt;
            if (!card) return error;
            return SafeFormat::format(lookups.text(keys[type - 2]), boast.nickName.c_str(), card->first.c_str(),
                                      card->second.c_str(), replyPoints(type, lookups.points));
        }
        case 6: {
            const auto field = named && lookups.fieldName ? lookups.fieldName(boast.number) : std::nullopt;
            if (!field) return error;
            return SafeFormat::format(lookups.text("BoastNewMapClear"), boast.nickName.c_str(), field->c_str(),
                                      replyPoints(6, lookups.points));
        }
        // The number names the kind of message that was answered, and it is used twice: 2 reads
        // row 2 of the table and the text "BoastReplyType2". The points told are the row's
        // receivePoints, unlike the reply points of the boasts above.
        case 11: {
            if (!named) return error;
            // An answer of a kind the point table lacks has no points to tell: it is not listed.
            const _ST_MESSAGEINFO* row = pointsOf(boast.number, lookups.points);
            if (!row) return std::nullopt;
            return SafeFormat::format(lookups.text(SafeFormat::format("BoastReplyType%d", boast.number)),
                                      row->receivePoints);
        }
        // No nickname is printed here, so an empty one is accepted as long as the separator is
        // there.
        case 12:
            if (!boast.separated) return error;
            return SafeFormat::format(lookups.text("BoastUsingFriend2"), boast.number);
        case 13:
        // These two are not split: the whole content goes into the text, and only empty content is
        // an error.
        case 16:
            if (content.empty()) return error;
            return SafeFormat::format(lookups.text(type == 13 ? "BoastGuildJoin" : "BoastGuildDeport"),
                                      content.c_str());
        case 14:
            // A number part without digits also reads as 0, so it gets the error text too.
            if (!named || boast.number == 0) return error;
            // The string positionName returns lives until the end of this whole expression, which
            // covers the format call. Keeping only its c_str() in a variable beforehand would
            // leave a dangling pointer.
            return SafeFormat::format(lookups.text("BoastGuildDutyAppointment"), boast.nickName.c_str(),
                                      lookups.positionName ? lookups.positionName(boast.number).c_str() : "");
        default:
            return std::nullopt;
    }
}

// The order of the tests decides. Type 11 collects whatever the table holds, and a type without a
// row can only be deleted. A row with replyPoints 5 and receivePoints 0 gives 109 for type 2 but 0
// for type 3, because reply points alone call for an answer only in type 2.
int newsButton(int type, const std::vector<_ST_MESSAGEINFO>& points) {
    constexpr int kCollect = 105, kDelete = 107, kAnswer = 109;
    if (type == 11) return kCollect;
    const _ST_MESSAGEINFO* row = pointsOf(type, points);
    if (!row) return kDelete;
    if (row->receivePoints > 0 || (type == 2 && row->replyPoints > 0)) return kAnswer;
    if (row->replyPoints == 0 && row->receivePoints == 0) return kDelete;
    return 0;
}

// A type without a row shows the gift icon as well, so the null test must come before the row is
// read.
bool newsShowsGiftIcon(int type, const std::vector<_ST_MESSAGEINFO>& points) {
    const _ST_MESSAGEINFO* row = pointsOf(type, points);
    return type == 11 || !row || row->receivePoints > 0;
}

// A checked slot is emptied whatever number is passed. Since 0 marks an empty slot, toggling with
// the number 0 leaves it unchecked and returns false.
bool CheckList::toggle(std::size_t slot, int number) {
    if (slot >= slots_.size()) return false;
    slots_[slot] = slots_[slot] != 0 ? 0 : number;
    return slots_[slot] != 0;
}

// Overwrites what the slot held, so unlike toggle it can be repeated with the same number without
// unchecking. The number 0 empties the slot.
void CheckList::check(std::size_t slot, int number) {
    if (slot < slots_.size()) slots_[slot] = number;
}

void CheckList::clear() { slots_.fill(0); }

bool CheckList::any() const {
    for (int number : slots_)
        if (number != 0) return true;
    return false;
}

// Slots holding 0, 7, 0, 9 give "7:9". The separator goes in only once the list has text, so
// skipped slots leave no stray colons.
std::string CheckList::numberList() const {
    std::string list;
    for (int number : slots_) {
        if (number == 0) continue;
        if (!list.empty()) list += ':';
        list += std::to_string(number);
    }
    return list;
}

std::string giftText(const std::string& content, int giftType, int giftParam,
                     const std::function<std::string(const std::string& key)>& text) {
    // Types whose text needs neither the content nor the parameter. The table is built on the
    // first call and searched before the switch below, so a type entered here never reaches its
    // case there.
    static const std::map<int, const char*> plain = {
        {0, "GiftBoxDailyFreeGift"},
        {1, "GiftBoxFirstConnect"},
        {2, "GiftBoxFirstLikeFanpage"},
        {3, "GiftBoxPostMyWallGetSoul"},
        {4, "GiftBoxPostMyWallMapClear"},
        {5, "GiftBoxPostMyWallRankUpdate"},
        {6, "GiftBoxPostMyWallMaxConsolidate"},
        {7, "GiftBoxPostMyWallFuseSucccess"},
        {8, "GiftBoxReqInviteFriend"},
        {9, "GiftBoxResInviteFriend"},
        // The key ends with a blank.
        {10, "GiftBoxPostOnFrinedWallAskreturn "},
        {11, "GiftBoxFirstAppReview"},
        {12, "GiftBoxRedeemCode"},
        {13, "GiftBoxCreateGuildGift"},
        {16, "GiftBoxFirstPurchase"},
        {19, "GiftBoxMessageReq"},
        {20, "GiftBoxMessageRes"},
        {23, "GiftBoxExchangeReward"},
        {24, "GiftBoxDailyMissionReward"},
        {25, "GiftBoxPresentBoxReward"},
        {26, "GiftBoxDailyMissionRankNClearReward"},
        {27, "GiftBoxDailyMissionRankNClearReward"},
        {28, "GiftBoxDailyMissionAttendReward"},
        {29, "GiftBoxDailyMission3TryReward"},
        {30, "GiftBoxDailyMission1On1Reward"},
    };
    if (const auto found = plain.find(giftType); found != plain.end()) return text(found->second);
    switch (giftType) {
        case 14:
            // The number is read from the start of the gift's message; a message without digits
            // gives 0.
            return SafeFormat::format(text("GiftBoxDailyRankingGift"), std::atoi(content.c_str()));
        case 15:
            return SafeFormat::format(text("GiftBoxWeeklyRankingGift"), std::atoi(content.c_str()));
        case 17:
            return SafeFormat::format(text("GiftBoxSendRazideRade"), giftParam);
        case 21:
            // The message's number becomes part of the key: "3" looks up "GiftBoxPackageItem3". An
            // empty message uses the key without a number.
            if (content.empty()) return text("GiftBoxPackageItem");
            return text(SafeFormat::format("GiftBoxPackageItem%d", std::atoi(content.c_str())));
        case 1000:
            return content;
        default:
            engine::Log::assertion(__FILE__, __func__, __LINE__);
            return std::string();
    }
}

// An unreceived gift is listed however old it is. The limit is 14 days (14 * 86400 seconds) and is
// inclusive: a received gift exactly that old still shows, and one dated after now does too.
bool giftListed(bool received, std::int64_t giftTime, std::int64_t now) {
    return !received || now - giftTime <= kReceivedGiftSeconds;
}

Collected collectGift(ZQUserCommonData& profile, int paramType, std::int64_t amount,
                      const std::function<std::string(const std::string& key)>& text) {
    Collected collected;
    // Leaves before the profile is touched, with no change and no text. Type 3 lies inside the
    // range, so it has to be excluded by name.
    if (paramType < 0 || paramType > ZQUserGameData::kGiftCardSlot || paramType == 3) return collected;
    const std::string key = SafeFormat::format("RewardsType%d", paramType);
    collected.change = DrawCredit::creditItem(profile, paramType, amount);
    if (!collected.change) return collected;
    // The balance before the credit is what the cap tests need, since before + amount is the sum
    // without a cap. With a cap of 10, 8 + 5 = 13 gets the cap text, while 8 + 2 = 10 just fits
    // and gets the ordinary one.
    const DrawCredit::ItemChange& change = *collected.change;
    // A balance the gift would carry past its cap stops there and says so.
    if (paramType == ZQUserGameData::kGiftShieldItem && change.before + amount > DrawCredit::kMostShieldItems)
        collected.text = SafeFormat::format(text("strGiftShieldErr"), static_cast<int>(DrawCredit::kMostShieldItems));
    else if (paramType == ZQUserGameData::kGiftCardSlot && change.before + amount > DrawCredit::kMostCardSlots)
        collected.text = SafeFormat::format(text("strGiftExpandSlotErr"), static_cast<int>(DrawCredit::kMostCardSlots));
    else
        collected.text = SafeFormat::format(text(key), static_cast<long long>(amount));
    return collected;
}

std::string CollectedAll::summary() const {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += ", ";
        joined += part;
    }
    return joined;
}

CollectedAll collectAll(ZQUserCommonData& profile, const ZQcardInfoData& cards, const Json::Value& reply,
                        const std::function<std::string(const std::string& key)>& text) {
    CollectedAll all;
    // The summary part is added even when creditItem reports no change, so parts can hold more
    // entries than changes and the two must not be matched by index.
    auto credit = [&](int kind, std::int64_t amount, const char* textKey) {
        if (std::optional<DrawCredit::ItemChange> change = DrawCredit::creditItem(profile, kind, amount))
            all.changes.push_back(*change);
        all.parts.push_back(SafeFormat::format("%lld %s", static_cast<long long>(amount), text(textKey).c_str()));
    };
    // Amounts the reply gives as what arrived.
    const struct {
        const char* key;
        int kind;
        const char* text;
    } added[] = {
        {"slSoulCount", ZQUserGameData::kGiftPremiumCurrency, "strRazideRadeText"},
        {"slGameMoney", ZQUserGameData::kGiftGameMoney, "strGameMoneyText"},
        {"slFriendPoint", ZQUserGameData::kGiftFriendPoint, "strFriendPointText"},
        {"slPVPPoint", ZQUserGameData::kGiftPVPPoint, "strBattlePointText"},
        {"slFreeCoupon", ZQUserGameData::kGiftFreeCoupon, "strFreeCouponText"},
        {"slPremiumCoupon", ZQUserGameData::kGiftPremiumCoupon, "strPremiunCouponText"},
    };
    for (const auto& a : added) {
        const std::int64_t value = JsonRead::int64(reply, a.key);
        if (value > 0) credit(a.kind, value, a.text);
    }
    // Balances the reply gives as they now stand: what arrived is the rise.
    const struct {
        const char* key;
        int kind;
        const char* text;
        // Read while this table is built, before the loop below credits any of its rows.
        std::int64_t now;
    } raised[] = {
        {"ssStaminaNow", ZQUserGameData::kGiftPVEStamina, "strPVEEnergyText", profile.GetPVEStaminaNow()},
        {"ssPVPStaminaNow", ZQUserGameData::kGiftPVPStamina, "strPVPEnergyText", profile.GetPVPStaminaNow()},
        {"ssShield", ZQUserGameData::kGiftShieldItem, "strShieldItemText", profile.GetShieldItem()},
        {"ssAvatarSlotMax", ZQUserGameData::kGiftCardSlot, "strCardSlotText", profile.GetCardSlotMax()},
    };
    for (const auto& r : raised) {
        const std::int64_t value = JsonRead::int64(reply, r.key);
        // With 12 in the profile and 20 in the reply, 8 is credited and told. An equal or lower
        // figure is passed over, so this step never takes anything away.
        if (value > 0 && value > r.now) credit(r.kind, value - r.now, r.text);
    }
    const Json::Value& avatars = JsonRead::member(reply, "avatar");
    if (avatars.isArray() && !avatars.empty()) {
        std::vector<_ST_AVATAR> records;
        for (const Json::Value& item : avatars) {
            if (!item.isObject()) continue;
            _ST_AVATAR card;
            // The unique number is read as text and parsed to 64 bits, unlike the fields below,
            // which are read as numbers.
            card.uniqueNumber = std::atoll(JsonRead::text(item, "sl64AvatarUniqueNumber").c_str());
            card.cardId = JsonRead::integer(item, "slAvatarXmlUnique");
            card.exp = JsonRead::integer(item, "slAvatarExp");
            card.overLevel = JsonRead::uint8(item, "ucOverLevelAvatar");
            card.overSkill = JsonRead::uint8(item, "ucOverLevelSkill");
            // The element comes from the card table rather than the reply, so cardId must be
            // filled in first.
            card.element = static_cast<std::uint8_t>(cards.getZQcardInfobyID(card.cardId).element);
            records.push_back(card);
        }
        all.cards = DrawCredit::creditRecords(profile, cards, records).cards;
        all.parts.push_back(SafeFormat::format(text("strCardText"), static_cast<int>(avatars.size())));
    }
    return all;
}

// The length is tested first, so an empty or very short text never reaches isWebLink.
bool linkOpens(const std::string& url) {
    return url.size() >= kShortestLink && ::isWebLink(url.c_str());
}

}  // namespace mailboxrules
