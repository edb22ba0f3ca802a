#pragma once
// The paired-card achievement family (its texts carry a narration).
// Everything but the files is shared (ZQAchievementData).

#include "game/zq/data/ZQAchievementData.h"

class ZQAchievementPairedCardData : public ZQAchievementData {
 public:
    static constexpr ZQAchievementFamily kFamily{"achievement_paired_card",
                                                 DataTableFiles::kAchievementPairedCard,
                                                 DataTableFiles::kAchievementPairedCardTitle, true, false};

    ZQAchievementPairedCardData() : ZQAchievementData(kFamily) {}
    ~ZQAchievementPairedCardData() override = default;
};
