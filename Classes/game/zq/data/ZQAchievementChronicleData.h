#pragma once
// The chronicle achievement family (its texts carry a narration and a date).
// Everything but the files is shared (ZQAchievementData).

#include "game/zq/data/ZQAchievementData.h"

class ZQAchievementChronicleData : public ZQAchievementData {
 public:
    static constexpr ZQAchievementFamily kFamily{"achievement_chronicle",
                                                 DataTableFiles::kAchievementChronicle,
                                                 DataTableFiles::kAchievementChronicleTitle, true, true};

    ZQAchievementChronicleData() : ZQAchievementData(kFamily) {}
    ~ZQAchievementChronicleData() override = default;
};
