#pragma once
// The idiom achievement family.
// Everything but the files is shared (ZQAchievementData).

#include "game/zq/data/ZQAchievementData.h"

class ZQAchievementIdiomData : public ZQAchievementData {
 public:
    static constexpr ZQAchievementFamily kFamily{"achievement_idiom", DataTableFiles::kAchievementIdiom,
                                                 DataTableFiles::kAchievementIdiomTitle, false, false};

    ZQAchievementIdiomData() : ZQAchievementData(kFamily) {}
    ~ZQAchievementIdiomData() override = default;
};
