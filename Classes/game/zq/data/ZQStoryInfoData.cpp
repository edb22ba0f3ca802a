/*
 * Loads the story rows and keeps copies of them in file order, by map id, and by action type and
 * map id, together with a string holding one viewed mark per story. initXmlData rebuilds the
 * tables first and then loads the marks, from the store if one is set. Story lookups take a map
 * id, whereas the marks are indexed by story id. Each new mark is written to the string and then
 * the whole string goes to the store; without a store the marks last only in memory.
 */
#include "game/zq/data/ZQStoryInfoData.h"

#include "engine/Trace.h"
#include "game/zq/data/AbsUserGameData.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "manager/StringManager.h"
#include "platform/SafePath.h"

namespace {

using X = MasterTableXml;

_ST_STORY_INFO readStory(pugi::xml_node row) {
    StringManager* strings = StringManager::getStringManager();
    _ST_STORY_INFO story;
    story.storyId = X::integer(row, "ID");
    story.mapId = X::integer(row, "mapID");
    X::integers(row, "ConditionID", story.conditions, _ST_STORY_INFO::kConditions);
    story.storyType = X::integer(row, "storyType");
    story.actionType = X::integer(row, "actionType");
    story.bgImage = strings->localizePath(X::text(row, "bgImage"));
    // Localized only when present, so a story without a text image keeps an empty path.
    if (X::has(row, "textImg")) story.textImage = strings->localizePath(X::text(row, "textImg"));
    story.bgSound = X::text(row, "bgSound");
    story.zipFile = X::text(row, "zipFile");
    // The empty test comes first so that a story without an archive is not reported as refused. A
    // refused name is blanked, but the story itself stays in the tables.
    if (!story.zipFile.empty() && !SafePath::isSafeRelative(story.zipFile)) {
        engine::trace::emit("data_name_refused",
                            {{"table", "story_info"}, {"id", story.storyId}, {"name", story.zipFile}});
        story.zipFile.clear();
    }
    // The children of the story's own element are its sounds, kept in file order.
    X::forEachRow(row, [&](pugi::xml_node sound) {
        story.sounds.push_back({X::text(sound, "src"), X::realNumber(sound, "playTime")});
    });
    return story;
}

}  // namespace

ZQStoryInfoData::ZQStoryInfoData() = default;
ZQStoryInfoData::~ZQStoryInfoData() = default;

void ZQStoryInfoData::initXmlData() {
    m_vecStory.clear();
    m_mapStoryByMap.clear();
    for (auto& table : m_mapStoryByAction) table.clear();

    auto document = X::open(DataTableFiles::kStoryInfo);
    X::forEachRow(X::element(document.get(), "ZQ_StoryInfo"), [&](pugi::xml_node row) {
        _ST_STORY_INFO story = readStory(row);
        m_vecStory.push_back(story);
        // A later story of the same map replaces the earlier one here, while m_vecStory keeps
        // both. If their action types differ, each also stays reachable through its own action
        // table.
        m_mapStoryByMap[story.mapId] = story;
        // Guards the array index; a story with an action type outside the range is still found
        // through the other two containers.
        if (story.actionType >= 0 && story.actionType < kActionTypes)
            m_mapStoryByAction[story.actionType][story.mapId] = story;
    });
    DataTableFiles::reportLoaded("story_info", DataTableFiles::kStoryInfo, m_vecStory.size());
    loadViewMarks();
}

void ZQStoryInfoData::loadViewMarks() {
    const char* stored = m_pStore ? m_pStore->getCharValue(kViewStoryKey) : nullptr;
    if (stored) {
        // The stored text is taken at its own length, which then sets the range of story ids that
        // the two mark methods accept.
        m_strViewMarks = stored;
        return;
    }
    m_strViewMarks.assign(kViewMarks, '0');
    // Saved at once, so that the next load finds a full set of marks.
    if (m_pStore) m_pStore->setCharValue(kViewStoryKey, m_strViewMarks);
}

// The key is the map id, despite the method's name. An unknown map gives a default record.
_ST_STORY_INFO ZQStoryInfoData::getStoryInfobyID(int mapId) const {
    auto it = m_mapStoryByMap.find(mapId);
    return it != m_mapStoryByMap.end() ? it->second : _ST_STORY_INFO();
}

const std::map<int, _ST_STORY_INFO>& ZQStoryInfoData::getStoryInfoTable(int actionType) const {
    // Returning a reference to the empty member lets a caller iterate over the result without
    // checking the type first.
    if (actionType < 0 || actionType >= kActionTypes) return m_emptyTable;
    return m_mapStoryByAction[actionType];
}

bool ZQStoryInfoData::getIsViewThisStoryByID(int storyId) const {
    if (storyId < 0 || static_cast<std::size_t>(storyId) >= m_strViewMarks.size()) return false;
    // Any character but '0' counts as viewed: with marks "0010" only story 2 is.
    return m_strViewMarks[static_cast<std::size_t>(storyId)] != '0';
}

void ZQStoryInfoData::setViewThisStoryByID(int storyId) {
    if (storyId < 0 || static_cast<std::size_t>(storyId) >= m_strViewMarks.size()) return;
    m_strViewMarks[static_cast<std::size_t>(storyId)] = '1';
    // Runs after the change in memory, so the saved text includes the new mark.
    if (m_pStore) m_pStore->setCharValue(kViewStoryKey, m_strViewMarks);
    engine::trace::emit("story_viewed", {{"story", storyId}});
}
