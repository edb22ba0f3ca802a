/*
 * Loads one achievement family into a map by id and keeps the player's progress inside the same
 * records. The data file creates the records and the title file then only amends them, so the two
 * passes cannot be swapped. Card gains run through every record, and the claimable count is
 * recounted on each call rather than stored. Because loading empties the map, progress has to be
 * filled in after initXmlData, and record pointers handed out earlier are no longer valid.
 */
#include "game/zq/data/ZQAchievementData.h"

#include <algorithm>

#include "game/zq/data/MasterTableXml.h"

namespace {

using X = MasterTableXml;

_ST_ACHIEVEMENT readRow(pugi::xml_node row, bool bornDate) {
    _ST_ACHIEVEMENT achievement;
    achievement.type = X::integer(row, "type");
    // Starts as zeros; only the first and third numbers are passed on to setData.
    std::int32_t materials[3] = {0, 0, 0};
    X::integers(row, "AchievementInit_MaterialInfo", materials, 3);
    achievement.setData(X::text(row, "title"), X::text(row, "slCards"), X::text(row, "rewardType"),
                        X::integer(row, "rewardID"), X::integer(row, "rewardCount"), X::integer(row, "point"),
                        materials[0], materials[2]);
    if (bornDate) achievement.bornDate = X::text(row, "borndate");
    return achievement;
}

}  // namespace

ZQAchievementData::~ZQAchievementData() = default;

void ZQAchievementData::initXmlData() {
    m_mapAchievement.clear();
    auto data = X::open(m_family.data);
    X::forEachRow(X::element(data.get(), "Achievement"), [&](pugi::xml_node row) {
        const int id = X::integer(row, "ID");
        if (id == 0) return;
        _ST_ACHIEVEMENT& achievement = m_mapAchievement[id];
        // The whole record is replaced, so the id has to be set afterwards: readRow does not fill
        // it.
        achievement = readRow(row, m_family.hasBornDate);
        achievement.id = id;
    });

    auto titles = X::open(m_family.titles);
    X::forEachRow(X::element(titles.get(), "Achievement"), [&](pugi::xml_node row) {
        auto it = m_mapAchievement.find(X::integer(row, "ID"));
        // A text row without a data row is dropped, so the title file never adds an achievement.
        if (it == m_mapAchievement.end()) return;
        _ST_ACHIEVEMENT& achievement = it->second;
        // A row without a title keeps the one from the data file, while the description is
        // overwritten in either case.
        if (X::has(row, "title")) achievement.title = X::text(row, "title");
        achievement.description = X::text(row, "description");
        if (m_family.hasNarration) achievement.narration = X::text(row, "narration");
    });
    DataTableFiles::reportLoaded(m_family.name, m_family.data, m_mapAchievement.size());
}

_ST_ACHIEVEMENT* ZQAchievementData::getAchievementData(int id) {
    auto it = m_mapAchievement.find(id);
    return it != m_mapAchievement.end() ? &it->second : nullptr;
}

void ZQAchievementData::getAchievementData(std::vector<_ST_ACHIEVEMENT>& list) const {
    list.clear();
    list.reserve(m_mapAchievement.size());
    for (const auto& entry : m_mapAchievement) list.push_back(entry.second);
    // The map yields ascending ids and the sort is stable, so records that compare equal stay in
    // id order.
    std::stable_sort(list.begin(), list.end());
}

int ZQAchievementData::updateAchievement(int cardId, int flag) {
    if (cardId < 1) return 0;
    // Every record is offered the card before counting, since one card may belong to several
    // achievements.
    for (auto& entry : m_mapAchievement) entry.second.gainCard(cardId, flag);
    return updateAchievement();
}

int ZQAchievementData::updateAchievement() const {
    return static_cast<int>(std::count_if(m_mapAchievement.begin(), m_mapAchievement.end(),
                                          [](const auto& entry) { return entry.second.isClaimable(); }));
}

void ZQAchievementData::ClearNewAchievement() {
    for (auto& entry : m_mapAchievement) entry.second.clearNew();
}

void ZQAchievementData::clearAchievement() {
    for (auto& entry : m_mapAchievement) entry.second.clearProgress();
}

void ZQAchievementData::initAchievementData(int id) {
    auto it = m_mapAchievement.find(id);
    if (it != m_mapAchievement.end()) it->second.clearProgress();
}
