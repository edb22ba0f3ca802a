#pragma once
// The daily login bonus table ("ZQ/data/DailyLoginBonusInfo.xml", rows the children of
// "DailyLoginBonusInfo"): for each day of the run, the reward kind and its parameter. An
// attribute missing from a row keeps the value of the row before it (0 for the first row).
// GL thread only.

#include <cstdint>
#include <vector>

struct DailyLoginBonusRow {
    std::int32_t day = 0;         // "slDays"
    std::int32_t rewardType = 0;  // "ucType"
    std::int32_t parameter = 0;   // "slParam"
};

class ZQDailyLoginBonusInfoData {
 public:
    ZQDailyLoginBonusInfoData();
    virtual ~ZQDailyLoginBonusInfoData();

    // Empties the list and reads the file (an unreadable file leaves it empty).
    void initXmlData();
    std::vector<DailyLoginBonusRow> getDailyLoginBonusInfolist() const { return m_vecBonus; }

 private:
    std::vector<DailyLoginBonusRow> m_vecBonus;
};
