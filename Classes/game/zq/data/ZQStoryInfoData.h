#pragma once
// The story scenes shown around the campaign maps, and the player's viewed marks.
//
// Stories come from "ZQ/data/ZQ_StoryInfo.xml" (rows the children of "ZQ_StoryInfo"). They are
// kept in file order, by map id (the last story of a map in the file wins), and by map id again
// in one table per action type 0, 1 and 2 (the stories told before and after a map's battle, and
// the full stories).
//
// The viewed marks are one digit per story id ("0": not viewed) in the local store's text
// "ViewStory": 500 zeros when the store has none, written at once. A story id past the end of the
// marks (500 and more, with the first marks) reads as not viewed, and marking it changes nothing.
//
// A story's archive name becomes a file name when the story is fetched; a name that is not a
// plain relative path (SafePath) is dropped when the table is read, so that story has no archive.
// GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class AbsUserGameData;

struct _ST_STORY_SOUND_INFO {
    std::string src;        // "src"
    double playTime = 0.0;  // "playTime", seconds from the story's start
};

struct _ST_STORY_INFO {
    static constexpr int kConditions = 4;

    std::int32_t storyId = 0;                             // "ID"
    std::int32_t mapId = 0;                               // "mapID"
    std::int32_t conditions[kConditions] = {0, 0, 0, 0};  // the first four of "ConditionID"
    std::int32_t storyType = 0;                           // "storyType": 0 scenario, 1 talk, 2 full story
    std::int32_t actionType = 0;                          // "actionType"
    std::string bgImage;                                  // "bgImage", localised ("0": none)
    std::string textImage;                                // "textImg", localised
    std::string bgSound;                                  // "bgSound" ("0": none)
    std::string zipFile;                                  // "zipFile": the story's archive (empty: none)
    std::string source;                                   // not in the file
    std::vector<_ST_STORY_SOUND_INFO> sounds;             // the row's child elements
};

class ZQStoryInfoData {
 public:
    static constexpr int kActionTypes = 3;
    static constexpr int kViewMarks = 500;
    static constexpr const char* kViewStoryKey = "ViewStory";

    ZQStoryInfoData();
    virtual ~ZQStoryInfoData();

    // The local store the viewed marks live in (not owned; null: the marks are kept in memory
    // only).
    void setLocalStore(AbsUserGameData* store) { m_pStore = store; }

    // Empties every story table, reads the file (an unreadable file leaves them empty), then
    // loads the viewed marks.
    void initXmlData();

    // A copy of the story of the map; the empty record when the map has none.
    _ST_STORY_INFO getStoryInfobyID(int mapId) const;
    // The stories by map id, and those of one action type (empty for another type).
    const std::map<int, _ST_STORY_INFO>& getStoryInfoTable() const { return m_mapStoryByMap; }
    const std::map<int, _ST_STORY_INFO>& getStoryInfoTable(int actionType) const;
    const std::vector<_ST_STORY_INFO>& getStoryInfoList() const { return m_vecStory; }

    bool getIsViewThisStoryByID(int storyId) const;
    // Marks the story viewed and writes every mark to the store.
    void setViewThisStoryByID(int storyId);

 private:
    void loadViewMarks();

    std::vector<_ST_STORY_INFO> m_vecStory;
    std::map<int, _ST_STORY_INFO> m_mapStoryByMap;
    std::map<int, _ST_STORY_INFO> m_mapStoryByAction[kActionTypes];
    std::map<int, _ST_STORY_INFO> m_emptyTable;
    std::string m_strViewMarks;
    AbsUserGameData* m_pStore = nullptr;
};
