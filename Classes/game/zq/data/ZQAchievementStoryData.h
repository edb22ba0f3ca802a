#pragma once
// The story achievement family.
// Everything but the files is shared (ZQAchievementData).

#include "game/zq/data/ZQAchievementData.h"

class ZQAchievementStoryData : public ZQAchievementData {
 public:
    static constexpr ZQAchievementFamily kFamily{"achievement_story", DataTableFiles::kAchievementStory,
                                                 DataTableFiles::kAchievementStoryTitle, false, false};

    ZQAchievementStoryData() : ZQAchievementData(kFamily) {}
    ~ZQAchievementStoryData() override = default;
};
