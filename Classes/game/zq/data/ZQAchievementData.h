#pragma once
// The one implementation of the four achievement families (chronicle, idiom, story and paired
// card): the master rows of a family's data file with their localised texts, and the player's
// progress, which the data-load reply fills and card gains update. The families differ only in
// their files and in which localised texts they carry (ZQAchievementFamily).
//
// The table is ordered by achievement id; a later row of an id replaces an earlier one. Lives by
// value in the game data aggregate (through the family classes). GL thread only.

#include <map>
#include <vector>

#include "game/zq/data/AchievementRecord.h"
#include "game/zq/data/DataTableFiles.h"

struct ZQAchievementFamily {
    const char* name;      // for the trace
    DataTableFile data;    // the rows (resource pack)
    DataTableFile titles;  // the localised texts
    bool hasNarration;     // the localised file's "narration" is read
    bool hasBornDate;      // the data file's "borndate" is read
};

class ZQAchievementData {
 public:
    explicit ZQAchievementData(const ZQAchievementFamily& family) : m_family(family) {}
    virtual ~ZQAchievementData();

    // Empties the table and reads the family's data file (rows without a non-zero "ID" are
    // skipped), then the localised texts of the rows it holds. An unreadable data file leaves the
    // table empty; an unreadable title file leaves the data file's titles and empty descriptions.
    void initXmlData();

    // The table itself (the data-load reply fills the progress through it).
    std::map<int, _ST_ACHIEVEMENT>& getAchievement() { return m_mapAchievement; }
    const std::map<int, _ST_ACHIEVEMENT>& getAchievement() const { return m_mapAchievement; }
    // The record of id; null when there is none.
    _ST_ACHIEVEMENT* getAchievementData(int id);
    // Clears list and fills it with copies of every record in display order.
    void getAchievementData(std::vector<_ST_ACHIEVEMENT>& list) const;

    // A card was gained: every achievement takes it in one slot at most (see gainCard). Returns
    // the number of claimable achievements afterwards; a card id below 1 changes nothing and
    // returns 0.
    int updateAchievement(int cardId, int flag);
    // The number of claimable (complete, not rewarded) achievements.
    int updateAchievement() const;
    // Every collected-and-new flag becomes collected.
    void ClearNewAchievement();
    // Every achievement's progress back to nothing collected and not rewarded.
    void clearAchievement();
    // The same for one achievement (after a paid reset); nothing for an id not in the table.
    void initAchievementData(int id);

    // The achievement the family's screens show (0: none): the family list sets it when a row
    // opens, and it stays after the screens close so a return shows the same achievement.
    int getSelectedAchievementID() const { return m_selectedAchievementID; }
    void setSelectedAchievementID(int id) { m_selectedAchievementID = id; }

 private:
    ZQAchievementFamily m_family;
    std::map<int, _ST_ACHIEVEMENT> m_mapAchievement;
    int m_selectedAchievementID = 0;
};
