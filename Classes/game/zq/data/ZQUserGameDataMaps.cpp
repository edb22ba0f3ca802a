// The map and achievement replies: cleared maps, waiting, event and special maps, every
// achievement's progress, and the new-achievement counters of the main menu.
#include <map>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// Event windows, special map windows and waiting ends all get their times here, so a change in how
// a date text is parsed moves the three together.
Timer::Time dateOf(const Json::Value& object, const char* key) {
    return Timer::convertString2time_t(JsonRead::text(object, key));
}

}  // namespace

// The reply counts as the full list of clears: it is gathered in a local vector and handed over in
// one call, with no merging here into what an earlier reply brought.
void ZQUserGameData::setLoadmapclear(const Json::Value& reply) {
    std::vector<_ST_MAPCLEAR> clears;
    for (const Json::Value& element : JsonRead::array(reply, "mapclear")) {
        // Entries that are not objects are passed over before a field is read, so one malformed
        // entry does not cost the rest of the list.
        if (!element.isObject()) continue;
        _ST_MAPCLEAR clear;
        clear.mapId = JsonRead::integer(element, "slMapXmlUnique");
        clear.clearCount = JsonRead::int16(element, "ssMapClearCount");
        clear.perfectRewardTaken = JsonRead::uint8(element, "ucMapPerfectReward");
        clears.push_back(clear);
    }
    m_UserCommonData.SetListMapClear(clears);
    engine::trace::emit("map_clears_loaded", {{"maps", clears.size()}});
}

void ZQUserGameData::setLoadEventMap(const Json::Value& reply) {
    std::map<std::int32_t, std::vector<_ST_EVENTMAP>> events;
    for (const Json::Value& element : JsonRead::array(reply, "mapevent")) {
        if (!element.isObject()) continue;
        _ST_EVENTMAP event;
        event.mapId = JsonRead::integer(element, "slMapXmlUnique");
        event.bonusType = JsonRead::integer(element, "ssBonusType");
        event.startTime = dateOf(element, "dtStartDate");
        event.endTime = dateOf(element, "dtEndDate");
        // Grouping by map id keeps repeated events of one map, in reply order: entries for maps 5,
        // 7 and 5 give key 5 two events and key 7 one.
        events[event.mapId].push_back(event);
    }
    m_UserCommonData.SetMapEventMaps(events);
}

// Special maps stay a flat list, unlike the event maps, so two openings of the same map remain two
// separate entries.
void ZQUserGameData::setLoadSpecialMap(const Json::Value& reply) {
    std::vector<_ST_SPECIALMAP> specials;
    for (const Json::Value& element : JsonRead::array(reply, "mapopeninfo")) {
        if (!element.isObject()) continue;
        _ST_SPECIALMAP special;
        special.mapId = JsonRead::integer(element, "slMapXmlUnique");
        special.startTime = dateOf(element, "dtStartDate");
        special.endTime = dateOf(element, "dtEndDate");
        special.durationHours = JsonRead::integer(element, "slDurationHour");
        special.nextOpenHours = JsonRead::integer(element, "slNextOpenHour");
        special.enabled = JsonRead::integer(element, "ucEnable");
        specials.push_back(special);
    }
    m_UserCommonData.SetListSpecialMap(specials);
}

// The event and special lists are handed over on each call, even when they come out empty; the
// waiting list is handed over only when the reply has entries for it.
void ZQUserGameData::setLoadmapinfo(const Json::Value& reply) {
    setLoadEventMap(reply);
    setLoadSpecialMap(reply);
    // Each waiting map carries its own end time, so a reply without the list keeps the old one.
    const Json::Value& used = JsonRead::array(reply, "mapusedinfo");
    // The test looks at the raw array, so an array holding nothing but non-objects still passes
    // and stores an empty waiting list.
    if (!used.empty()) {
        std::vector<_ST_MAPUSED> waiting;
        for (const Json::Value& element : used) {
            if (!element.isObject()) continue;
            _ST_MAPUSED map;
            map.mapId = JsonRead::integer(element, "slMapXmlID");
            map.waitEndTime = dateOf(element, "dtMapUseWaitEndDate");
            waiting.push_back(map);
        }
        m_UserCommonData.SetListMapUsed(waiting);
    }
    m_MapInfoData.initMapData();
    // Sizes are read back from the stored data, not from the reply, so waiting_maps reports the
    // kept list when the reply brought none.
    engine::trace::emit("map_info_loaded", {{"event_maps", m_UserCommonData.GetMapEventMaps().size()},
                                            {"special_maps", m_UserCommonData.GetListSpecialMap().size()},
                                            {"waiting_maps", m_UserCommonData.GetListMapUsed().size()},
                                            {"newest_map", m_MapInfoData.getNewMapID()}});
}

// The index has the same meaning here as in m_arrNewAchievement, so the two must change together.
// Index 0 and any value outside 1 to 3 fall to the paired cards, which gives every caller a valid
// reference.
ZQAchievementData& ZQUserGameData::achievementFamily(int counterIndex) {
    switch (counterIndex) {
        case 1:
            return m_AchievementStoryData;
        case 2:
            return m_AchievementIdiomData;
        case 3:
            return m_AchievementChronicleData;
        default:
            return m_AchievementPairedCardData;
    }
}

void ZQUserGameData::setLoadachievementinfo(const Json::Value& reply) {
    // Clearing has to come before the entries are read; done after the loop it would undo the
    // progress just loaded.
    for (int family = 0; family < kAchievementFamilies; ++family) achievementFamily(family).clearAchievement();

    // The two tables run in parallel: position k names a card here and its check flag in kChecks.
    // The loop below goes up to kMaxCards, so raising that constant means extending both tables.
    static const char* const kCards[] = {"slAvatarXmlUnique1", "slAvatarXmlUnique2", "slAvatarXmlUnique3",
                                         "slAvatarXmlUnique4", "slAvatarXmlUnique5"};
    static const char* const kChecks[] = {"ucCheckAvatar1", "ucCheckAvatar2", "ucCheckAvatar3", "ucCheckAvatar4",
                                          "ucCheckAvatar5"};
    int loaded = 0;
    int unknown = 0;
    for (const Json::Value& element : JsonRead::array(reply, "achievement")) {
        if (!element.isObject()) continue;
        // Kinds 1 paired card, 2 story, 3 idiom; every other kind is a chronicle.
        const int type = JsonRead::integer(element, "ucAchieveType");
        // Kind 1 becomes family 0, kind 2 family 1 and kind 3 family 2, while 0, 4 or 9 become
        // family 3.
        const int family = type >= 1 && type <= 3 ? type - 1 : 3;
        _ST_ACHIEVEMENT* achievement =
            achievementFamily(family).getAchievementData(JsonRead::integer(element, "slAchievementID"));
        // An id its family does not know is counted and skipped, so the trace shows how far the
        // reply and the local achievement tables disagree.
        if (!achievement) {
            ++unknown;
            continue;
        }
        for (int k = 0; k < _ST_ACHIEVEMENT::kMaxCards; ++k) {
            const int flag = JsonRead::integer(element, kChecks[k]) != 0 ? _ST_ACHIEVEMENT::kCollected
                                                                           : _ST_ACHIEVEMENT::kNotCollected;
            achievement->gainCard(JsonRead::integer(element, kCards[k]), flag);
        }
        // The reply's completion mark wins over the single cards: with requiredCount 5 and only
        // three flags set, the count still becomes 5.
        if (JsonRead::integer(element, "ucCompleteAchieve") != 0) {
            achievement->collectedCount = achievement->requiredCount;
        } else {
            int collected = 0;
            // Counts the flags now held by the achievement, not those of the reply, and every
            // value except kNotCollected adds one, kCollectedNew included.
            for (std::int32_t flag : achievement->collectedFlags)
                if (flag != _ST_ACHIEVEMENT::kNotCollected) ++collected;
            achievement->collectedCount = collected;
        }
        achievement->rewarded = JsonRead::integer(element, "ucRewardAchieve") != 0 ? 1 : 0;
        ++loaded;
    }
    // Must run after the loop and before the trace, because it adds the cards of the collection
    // and recomputes the counters that the trace reads.
    updateAchievementAtCollection();
    engine::trace::emit("achievements_loaded", {{"achievements", loaded},
                                                {"unknown", unknown},
                                                {"new_paired_card", GetNewAchievement(0)},
                                                {"new_story", GetNewAchievement(1)},
                                                {"new_idiom", GetNewAchievement(2)},
                                                {"new_chronicle", GetNewAchievement(3)},
                                                {"new_total", m_nNewAchievementTotal}});
}

// Marks the card in each family but leaves the menu counters alone; they follow only once
// UpdateNewAchievementCount(true) or ClearNewAchievement recounts.
void ZQUserGameData::updateAchievement(int cardId) {
    for (int family = 0; family < kAchievementFamilies; ++family)
        achievementFamily(family).updateAchievement(cardId, _ST_ACHIEVEMENT::kCollectedNew);
}

// Cards already in the collection are marked kCollected, not kCollectedNew as a fresh gain is. The
// collection has to be loaded beforehand, since entries missing from it, or of a kind other than
// kObtained, add nothing.
void ZQUserGameData::updateAchievementAtCollection() {
    for (const auto& [cardId, entry] : m_UserCommonData.GetmapCollection()) {
        if (entry.kind != _ST_COLLECTION::kObtained) continue;
        for (int family = 0; family < kAchievementFamilies; ++family)
            achievementFamily(family).updateAchievement(cardId, _ST_ACHIEVEMENT::kCollected);
    }
    UpdateNewAchievementCount(true);
}

// With refresh set, each family is recounted first; without it, only the total is added up again
// from the stored counters. Counters 2, 0, 1, 0 give a total of 3.
void ZQUserGameData::UpdateNewAchievementCount(bool refresh) {
    if (refresh) {
        for (int family = 0; family < kAchievementFamilies; ++family)
            m_arrNewAchievement[static_cast<std::size_t>(family)] = achievementFamily(family).updateAchievement();
    }
    m_nNewAchievementTotal = 0;
    for (std::int32_t count : m_arrNewAchievement) m_nNewAchievementTotal += count;
}

// Recounts one family and stores the result instead of writing a plain zero, then renews the total
// without touching the other families. Index 7, like 0, means the paired cards.
void ZQUserGameData::ClearNewAchievement(int index) {
    const int family = index >= 1 && index <= 3 ? index : 0;
    m_arrNewAchievement[static_cast<std::size_t>(family)] = achievementFamily(family).updateAchievement();
    UpdateNewAchievementCount(false);
}
