// The card replies: owned character cards and their places in the two parties, hidden and
// material cards, the three collections, the history-library marks, and the new-card marks and
// count.
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "platform/Timer.h"

namespace {

// The six bytes are the card's places in three PVE decks and three PVP decks; 0 means not placed
// and any other value is slot + 1. One non-zero byte is enough, so a card standing in an inactive
// deck counts as used too, and updateHistoryMarks passes over it.
bool inAnyParty(const _ST_AVATAR& card) {
    for (int i = 0; i < 3; ++i) {
        if (card.pveParty[i] != 0 || card.pvpParty[i] != 0) return true;
    }
    return false;
}

// The cards of a reply's "avatar" list, null elements skipped. A unique number met a second
// time is a copy of a card already listed, not another card: the later copy is left out so that
// no card is counted, placed or sold twice.
std::vector<_ST_AVATAR> readCardList(const Json::Value& list, const char* traceName) {
    std::vector<_ST_AVATAR> cards;
    std::set<std::int64_t> seen;
    int duplicates = 0;
    for (const Json::Value& element : JsonRead::array(list)) {
        // Not only null but any element that is no object is skipped here, before its fields are
        // read.
        if (!element.isObject()) continue;
        _ST_AVATAR card;
        card.uniqueNumber = JsonRead::int64(element, "sl64AvatarUniqueNumber");
        card.cardId = JsonRead::integer(element, "slAvatarXmlUnique");
        card.exp = JsonRead::integer(element, "slAvatarExp");
        card.leader = JsonRead::uint8(element, "ucAvatarLeader");
        card.overLevel = JsonRead::uint8(element, "ucOverLevelAvatar");
        card.overSkill = JsonRead::uint8(element, "ucOverLevelSkill");
        card.pveParty[0] = JsonRead::uint8(element, "ucAvatarParty");
        card.pveParty[1] = JsonRead::uint8(element, "ucAvatarParty2");
        card.pveParty[2] = JsonRead::uint8(element, "ucAvatarParty3");
        card.pvpParty[0] = JsonRead::uint8(element, "ucPVPAvatarParty");
        card.pvpParty[1] = JsonRead::uint8(element, "ucPVPAvatarParty2");
        card.pvpParty[2] = JsonRead::uint8(element, "ucPVPAvatarParty3");
        // A unique number of 0 is never entered in the set: it stands for a missing or mistyped
        // value, and tracking it would fold all such cards into one. The insert itself is the
        // test, so the first copy wins. Numbers 7, 0, 7, 0 give three cards (7, 0, 0) and one
        // duplicate.
        if (card.uniqueNumber != 0 && !seen.insert(card.uniqueNumber).second) {
            ++duplicates;
            continue;
        }
        cards.push_back(card);
    }
    if (duplicates > 0) engine::trace::emit("duplicate_cards_dropped", {{"reply", traceName}, {"count", duplicates}});
    return cards;
}

std::vector<_ST_AVATAR> readCards(const Json::Value& reply, const char* traceName) {
    return readCardList(JsonRead::member(reply, "avatar"), traceName);
}

// SaveSoulSlotVisit writes under this key and GetLastSoulSlotVisit reads it back, so both must use
// the same one.
constexpr const char* kLastSoulSlotVisitKey = "rlLastTimeVisitSoulSlot";

// A decimal number stored as text in the local store; 0 when absent or not a number.
std::int64_t storedNumber(const char* text) {
    if (!text) return 0;
    std::int64_t value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    // Parsing stops at the first character that is not part of a whole number, and the rest is not
    // looked at. That is what lets the "%f" text of SaveSoulSlotVisit be read: "1700000000.000000"
    // gives 1700000000. An empty text, a leading space or a value too big for 64 bits sets the
    // error code and ends as 0.
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

// Reads the active deck indices from the profile, so they must be stored there before any card is
// placed. The card is taken by reference because its element is filled in here; a caller that
// keeps a copy has to take it after this call.
bool ZQUserGameData::placeCard(_ST_AVATAR& card) {
    const _ST_ZQ_CARD_INFO& info = m_CardInfoData.getZQcardInfobyID(card.cardId);
    // The table answers an unknown id with an entry whose cardId is -1. Testing it first means a
    // refused card leaves both parties as they were.
    if (info.cardId == -1) return false;
    card.element = static_cast<std::uint8_t>(info.element & 0xff);
    // The active deck index counts from 1 and the byte array from 0, with index 0 meaning no
    // active deck. With active deck 2 and bytes {0, 4, 0}, bytes[1] is 4 and the card becomes team
    // member 3.
    const auto place = [&card](ZQTeamData& party, int activeDeck, const std::uint8_t* bytes) {
        // Party bytes hold slot + 1; the team and the decks refuse a member or slot out of range.
        if (activeDeck >= 1 && activeDeck <= ZQTeamData::kDeckCount && bytes[activeDeck - 1] != 0)
            party.SetTeamMember(bytes[activeDeck - 1] - 1, card, -1);
        // The decks are filled whichever one is active, so a card can enter several of them. Here
        // deck counts from 0, in step with the bytes.
        for (int deck = 0; deck < ZQTeamData::kDeckCount; ++deck)
            if (bytes[deck] != 0) party.SetUnitCards(deck, bytes[deck] - 1, card);
    };
    place(m_TeamData, m_UserCommonData.GetActivatedDeckIndex(), card.pveParty);
    place(m_PVPTeamData, m_UserCommonData.GetActivatedPVPDeckIndex(), card.pvpParty);
    return true;
}

// The three maps are built aside and then replace the stored ones whole, so a card absent from the
// reply leaves its collection, and a reply without "collection" empties all three.
void ZQUserGameData::setLoadcollectioninfo(const Json::Value& reply) {
    ZQUserCommonData::CollectionMap characters;
    ZQUserCommonData::CollectionMap treasures;
    ZQUserCommonData::CollectionMap hidden;
    for (const Json::Value& element : JsonRead::array(reply, "collection")) {
        if (!element.isObject()) continue;
        _ST_COLLECTION entry;
        entry.cardId = JsonRead::integer(element, "slAvatarXmlUnique");
        entry.kind = JsonRead::uint8(element, "ucType");
        entry.firstGetTime = Timer::convertString2time_t(JsonRead::text(element, "dtFirstGet"));
        switch (ZQcardInfoData::getCardTypebyID(entry.cardId)) {
            case ZQcardInfoData::kCardKindCharacter:
                // The map is keyed by card id: when a card is listed twice, the later row
                // overwrites the earlier one.
                characters[entry.cardId] = entry;
                break;
            case ZQcardInfoData::kCardKindTreasure:
                treasures[entry.cardId] = entry;
                break;
            case ZQcardInfoData::kCardKindStrategy:
                hidden[entry.cardId] = entry;
                break;
            // Cards of other kinds belong to none of the three collections and are passed over
            // without being counted.
            default:
                break;
        }
    }
    m_UserCommonData.SetmapCollection(characters);
    m_UserCommonData.SetmapTreasureCollection(treasures);
    m_UserCommonData.SetmapSecretPlanCollection(hidden);
    engine::trace::emit("collection_loaded", {{"characters", characters.size()},
                                              {"treasures", treasures.size()},
                                              {"hidden", hidden.size()}});
}

void ZQUserGameData::setLoadavatarinfo(const Json::Value& reply) {
    std::vector<_ST_AVATAR> owned;
    std::vector<_ST_AVATAR> hidden;
    std::vector<_ST_AVATAR> materials;
    int dropped = 0;
    for (_ST_AVATAR& card : readCards(reply, "loadavatarinfo")) {
        switch (ZQcardInfoData::getCardTypebyID(card.cardId)) {
            case ZQcardInfoData::kCardKindCharacter:
                // A character card the card table does not know cannot be shown or played.
                if (placeCard(card)) {
                    // Copied only after placeCard has filled in the element, so the owned list
                    // holds it as well.
                    owned.push_back(card);
                } else {
                    ++dropped;
                }
                break;
            case ZQcardInfoData::kCardKindStrategy:
                hidden.push_back(card);
                break;
            case ZQcardInfoData::kCardKindMaterial:
                materials.push_back(card);
                break;
            default:
                ++dropped;
                break;
        }
    }
    m_UserCommonData.SetMapCard(owned);
    m_UserCommonData.SetListSecretPlan(hidden);
    m_UserCommonData.SetListTreasureMaterialCard(materials);
    // The bond skill is read after the loop, so the trace shows the value for the team with the
    // new cards placed.
    engine::trace::emit("cards_loaded", {{"cards", owned.size()},
                                         {"hidden", hidden.size()},
                                         {"materials", materials.size()},
                                         {"dropped", dropped},
                                         {"bond_skill", m_TeamData.GetMyBondSkill()}});
}

// The deck indices come first because placeCard reads them from the profile for every card; placed
// earlier, the cards would form the team of the previously active deck.
void ZQUserGameData::setLoadCardData(const Json::Value& reply) {
    const Json::Value& info = JsonRead::object(reply, "userinfo");
    const auto deck = [&info](const char* key) {
        const std::int32_t index = JsonRead::integer(info, key);
        // The range is checked on the full 32-bit value before narrowing: 65537 cast straight to
        // 16 bits would become deck 1, while here it becomes 0, no active deck.
        return static_cast<std::int16_t>(index >= 0 && index <= ZQTeamData::kDeckCount ? index : 0);
    };
    const std::int16_t active = deck("ssActivePartySlotID");
    const std::int16_t activePVP = deck("ssActivePVPPartySlotID");
    m_TeamData.setCompositionDeckIndex(static_cast<std::uint8_t>(active));
    m_PVPTeamData.setCompositionDeckIndex(static_cast<std::uint8_t>(activePVP));
    m_UserCommonData.SetActivatedDeckIndex(active);
    m_UserCommonData.SetActivatedPVPDeckIndex(activePVP);

    std::vector<_ST_AVATAR> owned;
    // The only filter is whether the card table knows the id; the card kind is not looked at, and
    // cards left out are not counted in the trace.
    for (_ST_AVATAR& card : readCards(reply, "card_data"))
        if (placeCard(card)) owned.push_back(card);
    m_UserCommonData.SetMapCard(owned);
    engine::trace::emit("cards_loaded", {{"cards", owned.size()}});
}

int ZQUserGameData::setFirstSelectCards(const Json::Value& rows) {
    std::vector<_ST_AVATAR> owned;
    for (_ST_AVATAR& card : readCardList(rows, "firstselect_avatar")) {
        // A card the table does not know cannot be shown or played: it is left out.
        if (m_CardInfoData.getZQcardInfobyID(card.cardId).cardId == -1) continue;
        m_UserCommonData.UpdatemapCollection(card.cardId, 3);
        owned.push_back(card);
    }
    // The owned list has to be stored before InitTeamArray, which rebuilds the parties from the
    // profile and not from the local vector.
    m_UserCommonData.SetMapCard(owned);
    InitTeamArray();
    engine::trace::emit("cards_loaded", {{"cards", owned.size()}});
    return static_cast<int>(owned.size());
}

void ZQUserGameData::setLoadSecretPlanCardData(const Json::Value& reply) {
    std::vector<_ST_AVATAR> hidden;
    for (const _ST_AVATAR& card : readCards(reply, "secret_plan_cards"))
        if (ZQcardInfoData::getCardTypebyID(card.cardId) == ZQcardInfoData::kCardKindStrategy)
            hidden.push_back(card);
    m_UserCommonData.SetListSecretPlan(hidden);
    engine::trace::emit("hidden_cards_loaded", {{"hidden", hidden.size()}});
}

void ZQUserGameData::setTreasureMaterialCards(const Json::Value& list) {
    // No kind check is made: whatever the list names becomes the material cards, after the same
    // removal of repeated unique numbers as for the other card lists. An empty list clears them.
    m_UserCommonData.SetListTreasureMaterialCard(readCardList(list, "materialcard"));
}

// Works in two passes because several owned copies share one history entry. All marks are cleared
// first and raised afterwards; in a single pass a later copy would wipe the mark an earlier one
// had just earned. Entries of cards not in the list keep their marks.
void ZQUserGameData::updateHistoryMarks(const std::vector<_ST_AVATAR>& cards, bool resetRegistered) {
    // Marks: 0 none, 1 owned outside every party below its highest level, 2 owned outside every
    // party at its highest level (ready to register), 3 registered.
    ZQcardInfoData& table = m_CardInfoData;
    for (const _ST_AVATAR& card : cards) {
        if (!table.hasHistoryCardbyXmlunique(card.cardId)) continue;
        if (resetRegistered || table.getHistoryCardType(card.cardId) != 3) table.setHistoryCardType(card.cardId, 0);
    }
    for (const _ST_AVATAR& card : cards) {
        if (!table.hasHistoryCardbyXmlunique(card.cardId) || inAnyParty(card)) continue;
        // The mark is read again for each copy, so the result does not depend on their order: a
        // low copy then a full one gives 1, then 2; a full copy then a low one gives 2 and stays
        // there.
        const int mark = table.getHistoryCardType(card.cardId);
        // A copy at its highest level is never lowered by another copy below it.
        if (mark == 3 || mark == 2) continue;
        const _ST_ZQ_CARD_INFO& info = table.getZQcardInfobyID(card.cardId);
        const int level = table.getCardLevelbyEXP(card.exp, info.levelTable);
        // The level is worked out from the experience at each call. With a highest level of 50,
        // level 49 gives mark 1 and level 50 gives mark 2.
        table.setHistoryCardType(card.cardId, level < info.levelMax ? 1 : 2);
    }
}

void ZQUserGameData::setLoadHistoryLibraryInfo(const Json::Value& reply) {
    // Registered marks of owned cards are cleared too, since the loop below sets them again from
    // the reply. It has to run before that loop, or it would undo the registrations.
    updateHistoryMarks(m_UserCommonData.GetMapCard(), true);
    int registered = 0;
    for (const Json::Value& element : JsonRead::array(reply, "historylibrarydata")) {
        const std::int32_t cardId = JsonRead::integer(element, "slAvatarXmlUnique");
        if (!element.isObject() || !m_CardInfoData.hasHistoryCardbyXmlunique(cardId)) continue;
        m_CardInfoData.setHistoryCardType(cardId, 3);
        ++registered;
    }
    // The ready count is taken after the registrations, so a card that went from 2 to 3 above is
    // no longer in it.
    engine::trace::emit("history_loaded", {{"registered", registered}, {"ready", GetNewHistoryCount()}});
}

// Both parties are emptied before placing, since placeCard only adds; a card that is no longer
// owned would otherwise keep its slot. Cards the table does not know are simply not placed.
void ZQUserGameData::InitTeamArray() {
    m_TeamData.initUnitCards();
    m_PVPTeamData.initUnitCards();
    for (_ST_AVATAR& card : m_UserCommonData.GetMapCard()) placeCard(card);
    InitChangeTeamData();
}

void ZQUserGameData::InitChangeTeamData() {
    // Both parties get their change list from this one copy, so they start from the same cards.
    const std::vector<_ST_AVATAR> owned = m_UserCommonData.GetMapCard();
    m_TeamData.SetChangeCardList(owned);
    m_PVPTeamData.SetChangeCardList(owned);
    m_CardInfoData.initTeamChangeSortCardList();
    m_TeamData.initComposition();
    m_PVPTeamData.initComposition();
}

void ZQUserGameData::ReadZQNewAvatarsData() {
    const char* stored = getCharValue("NewAvatar");
    // A null from the store, as before any marks were saved, becomes an empty text, which the
    // padding below turns into all '0'.
    m_strNewAvatars = stored ? stored : "";
    // Every card id below kNewAvatarMarks has its character, however short the stored text.
    if (m_strNewAvatars.size() < static_cast<std::size_t>(kNewAvatarMarks))
        m_strNewAvatars.resize(static_cast<std::size_t>(kNewAvatarMarks), '0');
    for (const auto& [cardId, entry] : m_UserCommonData.GetmapCollection()) {
        const std::string kind = std::to_string(entry.kind);
        // Only the first digit is kept because each card has a single character: kind 3 is stored
        // as '3', and a kind of 12 would be stored as '1'.
        setZQNewCardData(cardId, kind[0]);
    }
    // Written back on every call, so the padding and the digits taken from the collection reach
    // the store together.
    SaveZQNewAvatarsData();
}

void ZQUserGameData::SaveZQNewAvatarsData() {
    setCharValue("NewAvatar", m_strNewAvatars);
}

// Changes the text in memory only; SaveZQNewAvatarsData must follow for the mark to last. The size
// is checked besides the id range because the text is empty until it is loaded, and
// setNewAvatarMarks accepts one of any length.
void ZQUserGameData::setZQNewCardData(int cardId, char mark) {
    if (cardId < 0 || cardId >= kNewAvatarMarks || static_cast<std::size_t>(cardId) >= m_strNewAvatars.size())
        return;
    m_strNewAvatars[static_cast<std::size_t>(cardId)] = mark;
}

bool ZQUserGameData::isZQNewCardData(int cardId) const {
    if (cardId < 0 || cardId >= kNewAvatarMarks || static_cast<std::size_t>(cardId) >= m_strNewAvatars.size())
        return false;
    // '0' is the padding character, so a card that never received a kind digit reads as new.
    return m_strNewAvatars[static_cast<std::size_t>(cardId)] == '0';
}

// The last visit is read once, so all cards are compared with the same moment. Two copies of one
// new card count as 2, because the loop runs over owned cards and not over collection entries.
void ZQUserGameData::UpdateNewCardCount() {
    const std::int64_t lastVisit = GetLastSoulSlotVisit();
    std::int32_t count = 0;
    for (const _ST_AVATAR& card : m_UserCommonData.GetMapCard())
        if (IsNewCardSince(card.cardId, lastVisit)) ++count;
    m_UserCommonData.SetNewCardCount(count);
}

std::int64_t ZQUserGameData::GetLastSoulSlotVisit() {
    return storedNumber(getCharValue(kLastSoulSlotVisitKey));
}

bool ZQUserGameData::IsNewCardSince(int cardId, std::int64_t lastVisit) const {
    // The map is held in a local variable so that the iterator stays valid until the comparison.
    // With a last visit of 0, every entry with a positive first-get time is new.
    const ZQUserCommonData::CollectionMap collection = m_UserCommonData.GetmapCollection();
    auto it = collection.find(cardId);
    return it != collection.end() && it->second.firstGetTime > lastVisit;
}

void ZQUserGameData::SaveSoulSlotVisit() {
    // Server time is used because the value is later compared with the collection's first-get
    // times, which come from the server's replies; the plain device clock could be ahead or
    // behind.
    const double now = static_cast<double>(m_UserCommonData.GetCurrentDeviceTimeToServerTime());
    setCharValue(kLastSoulSlotVisitKey, SafeFormat::format("%f", now));
}

// Counts history entries and not owned copies, so three full copies of one card add 1. The marks
// are only as fresh as the last updateHistoryMarks run.
int ZQUserGameData::GetNewHistoryCount() const {
    int count = 0;
    for (int country = 0; country < ZQcardInfoData::kCountryCount; ++country)
        for (const auto& [id, entry] : m_CardInfoData.getHistoryCardbyCountry(country))
            if (entry.state == 2) ++count;
    return count;
}
