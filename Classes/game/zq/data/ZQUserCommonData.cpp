/*
 * Stores the player's profile and adds the side effects that some of its values carry. Setters for
 * money, stamina and server time also report, schedule or recompute, while the other game data is
 * reached through m_pLinks, which may be null, so each use tests it first. Server time drives the
 * clock difference, and that in turn dates new collection entries. Material and strategy cards are
 * held twice, as a list and as an index by card id, and both are rebuilt or changed together. The
 * mailbox messages are handed out one at a time through byte cursors kept beside the lists.
 */
#include "game/zq/data/ZQUserCommonData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Trace.h"
#include "game/zq/data/ZQProfileLinks.h"
#include "platform/CCAdjust.h"
#include "platform/CCPNS.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

ZQUserCommonData::ZQUserCommonData() = default;

ZQUserCommonData::~ZQUserCommonData() = default;

// Assigns through the base class, so members declared in ZQUserCommonData itself, the links
// pointer and the two notification ids, survive. The setters are bypassed: clearing sends no
// analytics event and touches no scheduled notification.
void ZQUserCommonData::Clear() {
    static_cast<ZQUserCommonFields&>(*this) = ZQUserCommonFields();
}

void ZQUserCommonData::SetServerVersion(const Json::Value& reply) {
    const std::int32_t version = JsonRead::integer(reply, "slGoogleVersion");
    // A version of 0 or less leaves the one already known in place.
    if (version > 0) m_nServerVersion = version;
}

void ZQUserCommonData::SetSentMessageCoolTime(std::int32_t friendNumber) {
    m_mapSentMessageTimes[friendNumber] = Timer::getCurTime();
}

// Compare the result with GetMessageCoolTime: with a cool time of 3600 and no message sent, the
// answer is 3600, which already counts as waited out.
ZQUserCommonData::Time ZQUserCommonData::GetSentMessageCoolTime(std::int32_t friendNumber) const {
    auto it = m_mapSentMessageTimes.find(friendNumber);
    if (it == m_mapSentMessageTimes.end()) return m_nMessageCoolTime;
    return Timer::getCurTime() - it->second;
}

void ZQUserCommonData::SetGameMoney(std::int32_t money) {
    // Widened to 64 bits because the difference of two 32-bit amounts can overflow. Going from
    // 10,000,000 to 2,000,000 is a drop of 8,000,000, above 7,999,999, and is reported; a gain is
    // negative and is not.
    const std::int64_t drop = static_cast<std::int64_t>(GetGameMoney()) - money;
    if (drop > kGameMoneyReportDrop) CCAdjust::shareds_psharedAdjust()->send_ADJUST_GAMEMONEY();
    m_nGameMoney = money;
}

void ZQUserCommonData::SetRazideRadeCount(std::int32_t count) {
    m_nRazideRadeCount = std::max<std::int32_t>(count, 0);
}

// The return value tells the caller what really moved: with a balance of 30 and a delta of -50 the
// total stops at 0 and the answer is -20, not -50.
std::int32_t ZQUserCommonData::AddRazideRade(std::int64_t delta) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const std::int64_t before = GetRazideRadeCount();
    // delta is bounded first so that the sum cannot overflow.
    const std::int64_t total = std::clamp<std::int64_t>(before + std::clamp(delta, -kLargest, kLargest), 0, kLargest);
    SetRazideRadeCount(static_cast<std::int32_t>(total));
    return static_cast<std::int32_t>(total - before);
}

// The new value is stored before the update, which reads it back through the getter. The setters
// for the maximum do not reschedule, so a changed maximum has to be set before the current value
// to be counted.
void ZQUserCommonData::SetPVEStaminaNow(std::int16_t value) {
    m_sPVEStaminaNow = value;
    updateStaminaNotification(&m_nPVEStaminaNotificationId);
}

void ZQUserCommonData::SetPVPStaminaNow(std::int16_t value) {
    m_sPVPStaminaNow = value;
    updateStaminaNotification(&m_nPVPStaminaNotificationId);
}

void ZQUserCommonData::updateStaminaNotification(int* id) {
    // Each shortfall is a 16-bit value, like the fields it comes from.
    const auto pve = static_cast<std::int16_t>(GetPVEStaminaMax() - GetPVEStaminaNow());
    const auto pvp = static_cast<std::int16_t>(GetPVPStaminaMax() - GetPVPStaminaNow());
    // The later of the two kinds to fill decides the delay. With PVE at 20 of 25 and PVP at 3 of
    // 10 the shortfalls are 5 and 7, so the delay is 7 * 600 = 4200 seconds. Stamina above its
    // maximum gives a negative shortfall and counts as full.
    const int shortfall = std::max(pve, pvp);
    if (shortfall > 0) {
        const int scheduled = m_pLinks ? m_pLinks->scheduleStaminaFull(shortfall * kStaminaPointSeconds) : 0;
        // A refused schedule does not forget the notification that already waits.
        if (scheduled != 0) *id = scheduled;
    } else if (*id != 0) {
        CCPNS::sharedPNS()->remove(*id);
        *id = 0;
    }
}

void ZQUserCommonData::SetTimeDifferentiation() {
    // Positive when the device runs ahead: device 1000 and server 940 give 60, and when the device
    // reads 1010 the server time is taken as 950.
    const std::int64_t difference = Timer::getCurTime() - m_tCurrentServerTime;
    // The difference is a 32-bit field; a server time further off than 68 years is no clock.
    if (difference > std::numeric_limits<std::int32_t>::max() ||
        difference < std::numeric_limits<std::int32_t>::min()) {
        engine::trace::emit("server_time_refused", {{"server_time", m_tCurrentServerTime}});
        // With no usable difference, the server's time now reads as plain device time;
        // m_tCurrentServerTime still holds the refused value.
        m_nClockDifference = 0;
        return;
    }
    m_nClockDifference = static_cast<std::int32_t>(difference);
}

// The time must be stored first, since SetTimeDifferentiation takes it from the field. Call this
// as soon as the server's time is received, because any delay before the call is counted into the
// difference.
void ZQUserCommonData::SetCurrentServerTime(Time serverTime) {
    m_tCurrentServerTime = serverTime;
    SetTimeDifferentiation();
}

ZQUserCommonData::Time ZQUserCommonData::GetCurrentDeviceTimeToServerTime() const {
    return Timer::getCurTime() - m_nClockDifference;
}

// The PVP mode selects which party's index is read, so set isPVP before using this or
// SetCurDeckIndex. Without links the index reads 0 and a set is dropped.
int ZQUserCommonData::GetCurDeckIndex() const {
    return m_pLinks ? m_pLinks->compositionDeckIndex(m_nPVPMode != 0) : 0;
}

void ZQUserCommonData::SetCurDeckIndex(int index) {
    if (m_pLinks) m_pLinks->setCompositionDeckIndex(m_nPVPMode != 0, index);
}

// Touches the five counts alone; the message lists and their cursors stay as they are.
void ZQUserCommonData::SetGIMMessageCnt(std::int32_t gift, std::int32_t message, std::int32_t friendNews,
                                        std::int32_t invite, std::int32_t guildInvite) {
    m_stMessageNoti.giftCount = gift;
    m_stMessageNoti.messageCount = message;
    m_stMessageNoti.friendNewsCount = friendNews;
    m_stMessageNoti.inviteCount = invite;
    m_stMessageNoti.guildInviteCount = guildInvite;
}

std::int64_t ZQUserCommonData::GetGIMMessageCnt() const {
    // Casting the first count makes the whole left-to-right sum 64-bit, so five large counts
    // cannot overflow.
    return static_cast<std::int64_t>(m_stMessageNoti.giftCount) + m_stMessageNoti.messageCount +
           m_stMessageNoti.friendNewsCount + m_stMessageNoti.inviteCount + m_stMessageNoti.guildInviteCount;
}

const char* ZQUserCommonData::GetNextActivityMessage() {
    const auto& messages = m_stMessageNoti.activityMessages;
    if (messages.empty()) return nullptr;
    // The cursor names the message to give next; it is a byte, so long lists wrap at 256 too.
    std::size_t index = m_stMessageNoti.activityCursor;
    // SetActivityMessage replaces the list without moving the cursor, so a shorter list can leave
    // it past the end; it then restarts at the first message.
    if (index >= messages.size()) index = 0;
    // With three messages, giving index 2 puts the cursor back to 0.
    m_stMessageNoti.activityCursor = static_cast<std::uint8_t>(index + 1 < messages.size() ? index + 1 : 0);
    return messages[index].c_str();
}

const char* ZQUserCommonData::GetAdminPriorityMessage() {
    // The reset happens even when there is no priority message, so GetNextAdminMessage starts
    // again from its first message after this call.
    m_stMessageNoti.adminCursor = 0;
    const auto& messages = m_stMessageNoti.adminPriorityMessages;
    return messages.empty() ? nullptr : messages.front().c_str();
}

const char* ZQUserCommonData::GetNextAdminMessage() {
    const auto& messages = m_stMessageNoti.adminMessages;
    const std::size_t index = m_stMessageNoti.adminCursor;
    if (index >= messages.size()) return nullptr;
    // Stops one past the last message; a cursor at its byte limit stays there.
    if (m_stMessageNoti.adminCursor < std::numeric_limits<std::uint8_t>::max()) ++m_stMessageNoti.adminCursor;
    return messages[index].c_str();
}

void ZQUserCommonData::ClearNotiNActivityMessage() {
    m_stMessageNoti = _ST_MESSAGENOTI();
}

std::int64_t ZQUserCommonData::gambleBalance(ZQGambleCurrency currency) const {
    switch (currency) {
        case ZQGambleCurrency::SoulStar:
            return GetRazideRadeCount();
        case ZQGambleCurrency::GameMoney:
            return GetGameMoney();
        case ZQGambleCurrency::FriendPoint:
            return GetFriendPoint();
        case ZQGambleCurrency::PvpPoint:
            return GetPVPPoint();
        case ZQGambleCurrency::FreeCoupon:
            return GetFreeCoupon();
        case ZQGambleCurrency::PremiumCoupon:
            return GetPremiumCoupon();
    }
    // Reached for a value that matches no enumerator; setGambleBalance likewise writes nothing for
    // one.
    return 0;
}

// A value of 3,000,000,000 is kept as 2,147,483,647 and a negative one as 0. Going through the
// setters matters for game money, where a large drop is still reported.
void ZQUserCommonData::setGambleBalance(ZQGambleCurrency currency, std::int64_t value) {
    const auto kept = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
    switch (currency) {
        case ZQGambleCurrency::SoulStar:
            SetRazideRadeCount(kept);
            break;
        case ZQGambleCurrency::GameMoney:
            SetGameMoney(kept);
            break;
        case ZQGambleCurrency::FriendPoint:
            SetFriendPoint(kept);
            break;
        case ZQGambleCurrency::PvpPoint:
            SetPVPPoint(kept);
            break;
        case ZQGambleCurrency::FreeCoupon:
            SetFreeCoupon(kept);
            break;
        case ZQGambleCurrency::PremiumCoupon:
            SetPremiumCoupon(kept);
            break;
    }
}

// Looks in m_mapCollection alone, the collection for card type 3; an id absent there answers 0.
std::uint8_t ZQUserCommonData::collectionKind(int cardId) const {
    auto it = m_mapCollection.find(cardId);
    return it == m_mapCollection.end() ? 0 : it->second.kind;
}

void ZQUserCommonData::SetMapCard(const std::vector<_ST_AVATAR>& cards) {
    m_listCards = cards;
    // The list is replaced first, so the links are handed the new cards.
    if (m_pLinks) m_pLinks->ownedCardsReplaced(m_listCards);
}

void ZQUserCommonData::UpdatemapCollection(std::int32_t cardId, std::uint8_t kind) {
    CollectionMap* collection = nullptr;
    // The card type picks the collection. Without links the type is -1 and, as for other unlisted
    // types, no collection is changed.
    switch (m_pLinks ? m_pLinks->cardType(cardId) : -1) {
        case 3:
            collection = &m_mapCollection;
            break;
        case 2:
            collection = &m_mapSecretPlanCollection;
            break;
        case 1:
            collection = &m_mapTreasureCollection;
            break;
        default:
            break;
    }
    if (collection) {
        auto it = collection->find(cardId);
        if (it == collection->end()) {
            _ST_COLLECTION entry;
            entry.cardId = cardId;
            entry.kind = kind;
            // Uses the server's time now, so a wrong device clock does not shift the date once
            // SetCurrentServerTime has recorded the difference.
            entry.firstGetTime = GetCurrentDeviceTimeToServerTime();
            collection->emplace(cardId, entry);
        } else if (it->second.kind == _ST_COLLECTION::kSeen) {
            // Only a seen entry changes, so an obtained card is not lowered by being seen again,
            // and firstGetTime keeps the time of the first entry.
            it->second.kind = kind;
        }
    }
    // Runs for each obtained report, including repeats of a card already collected and cards that
    // belong to no collection.
    if (kind == _ST_COLLECTION::kObtained && m_pLinks) m_pLinks->cardObtained(cardId);
}

void ZQUserCommonData::SetListTreasureMaterialCard(const std::vector<_ST_AVATAR>& cards) {
    m_listTreasureMaterialCards = cards;
    m_mapMaterialCounts.clear();
    // A missing id starts at 0 before the increment: card ids 7, 7 and 9 give counts of 2 and 1.
    // An entry therefore has a count of at least 1, which lets getIsHaveMaterialbyID test presence
    // alone.
    for (const _ST_AVATAR& card : cards) ++m_mapMaterialCounts[card.cardId];
}

bool ZQUserCommonData::getIsHaveMaterialbyID(std::int32_t cardId) const {
    return m_mapMaterialCounts.count(cardId) != 0;
}

std::int32_t ZQUserCommonData::getHaveMaterialCountbyID(std::int32_t cardId) const {
    auto it = m_mapMaterialCounts.find(cardId);
    return it == m_mapMaterialCounts.end() ? 0 : it->second;
}

void ZQUserCommonData::SetListSecretPlan(const std::vector<_ST_AVATAR>& cards) {
    m_listSecretPlans = cards;
    m_mapSecretPlans.clear();
    for (const _ST_AVATAR& card : cards) {
        // Each card adds one to the count and one unique number, so the two agree for every id.
        // RemoveSecretPlan keeps that match.
        _ST_SECRET_PLAN& held = m_mapSecretPlans[card.cardId];
        ++held.count;
        held.uniqueNumbers.push_back(card.uniqueNumber);
    }
}

void ZQUserCommonData::RemoveSecretPlan(std::int32_t cardId, std::int64_t uniqueNumber) {
    auto held = m_mapSecretPlans.find(cardId);
    if (held == m_mapSecretPlans.end()) return;
    auto card = std::find_if(m_listSecretPlans.begin(), m_listSecretPlans.end(), [&](const _ST_AVATAR& c) {
        return c.cardId == cardId && c.uniqueNumber == uniqueNumber;
    });
    auto& numbers = held->second.uniqueNumbers;
    auto number = std::find(numbers.begin(), numbers.end(), uniqueNumber);
    // The list and the index always name the same cards: both lose this one card or neither does.
    if (card == m_listSecretPlans.end() || number == numbers.end()) return;
    m_listSecretPlans.erase(card);
    numbers.erase(number);
    // The entry goes with its last card; left at a count of 0, it would make
    // getIsHaveSecretPlanbyID answer true for a card no longer held.
    if (--held->second.count <= 0) m_mapSecretPlans.erase(held);
}

bool ZQUserCommonData::getIsHaveSecretPlanbyID(std::int32_t cardId) const {
    return m_mapSecretPlans.count(cardId) != 0;
}

std::int32_t ZQUserCommonData::getHaveSecretPlanCountbyID(std::int32_t cardId) const {
    auto it = m_mapSecretPlans.find(cardId);
    return it == m_mapSecretPlans.end() ? 0 : it->second.count;
}

std::vector<std::int64_t> ZQUserCommonData::getSecretPlanUniqueNumbersbyID(std::int32_t cardId) const {
    auto it = m_mapSecretPlans.find(cardId);
    return it == m_mapSecretPlans.end() ? std::vector<std::int64_t>() : it->second.uniqueNumbers;
}

void ZQUserCommonData::setZQTreasureCardOnEnchantbyID(std::int32_t id, std::int32_t value) {
    // Indexing creates the state when the id has none, leaving its other fields at their defaults;
    // the two setters below do the same.
    m_mapTreasureCards[id].onEnchant = value;
}

void ZQUserCommonData::setZQUsingShieldItemCountbyID(std::int32_t id, std::int32_t value) {
    m_mapTreasureCards[id].usingShieldItemCount = value;
}

void ZQUserCommonData::setZQTreasureCardCoolTimebyID(std::int32_t id, std::int32_t value) {
    m_mapTreasureCards[id].coolTime = value;
}

// Uses find rather than indexing, so asking about an unknown id adds no state to the map.
std::int32_t ZQUserCommonData::getZQUsingShieldItemCountbyID(std::int32_t id) const {
    auto it = m_mapTreasureCards.find(id);
    return it == m_mapTreasureCards.end() ? 0 : it->second.usingShieldItemCount;
}

std::int32_t ZQUserCommonData::getZQTreasureCardOnEnchantbyID(std::int32_t id) const {
    auto it = m_mapTreasureCards.find(id);
    return it == m_mapTreasureCards.end() ? 0 : it->second.onEnchant;
}

std::int32_t ZQUserCommonData::getZQTreasureCardCoolTimebyID(std::int32_t id) const {
    auto it = m_mapTreasureCards.find(id);
    return it == m_mapTreasureCards.end() ? 0 : it->second.coolTime;
}

// The end time has no setter by id; it comes in with the whole map through SetMapTreasureCard.
ZQUserCommonData::Time ZQUserCommonData::getZQTreasureCardEndTimebyID(std::int32_t id) const {
    auto it = m_mapTreasureCards.find(id);
    return it == m_mapTreasureCards.end() ? 0 : it->second.endTime;
}

// A stored 0 and a missing id look the same here; HasMapSNSFriendOnGame tells them apart.
std::int32_t ZQUserCommonData::GetMapSNSFriendOnGame(const std::string& userId) const {
    auto it = m_mapSNSFriends.find(userId);
    return it == m_mapSNSFriends.end() ? 0 : it->second;
}
