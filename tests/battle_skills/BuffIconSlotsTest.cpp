// The buff icon slots: handing out tags, expiry codes and which icons go at a turn step.

#include <gtest/gtest.h>

#include <vector>

#include "game/zq/ui/battle/core/BuffIconSlots.h"

namespace {

constexpr int kAlways = -2;
constexpr int kStage = -1;

}  // namespace

// The icons all have a count of 3 and a value of their own, so the rule against adding twice can't
// be what returns 0: the slots are simply full. Tags start at 1, which leaves 0 free to mean no
// slot.
TEST(BuffIconSlots, NineTagsThenZero) {
    BuffIconSlots slots;
    slots.InitIconTag();
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(slots.MakeBuffIconTag(3, 2, false, 10000 + i, 0, 0, 1), i);
    EXPECT_EQ(slots.MakeBuffIconTag(3, 2, false, 20000, 0, 0, 1), 0) << "a tenth icon finds no slot";
    slots.RemoveIconTag(4);
    EXPECT_EQ(slots.MakeBuffIconTag(3, 2, false, 20000, 0, 0, 1), 4) << "a freed slot is reused";
}

// The second call is refused although its kind differs from the first one's, so the kind plays no
// part in the comparison between these two.
TEST(BuffIconSlots, AlwaysAndStageIconsAreNotAddedTwice) {
    BuffIconSlots slots;
    slots.InitIconTag();
    EXPECT_EQ(slots.MakeBuffIconTag(kAlways, 0, false, 10001, 2, 0, 1), 1);
    EXPECT_EQ(slots.MakeBuffIconTag(kStage, 0, false, 10001, 2, 0, 1), 0) << "same side, value and owner";
    EXPECT_EQ(slots.MakeBuffIconTag(kStage, 0, true, 10001, 2, 0, 1), 2) << "other side";
    EXPECT_EQ(slots.MakeBuffIconTag(3, 1, false, 10001, 2, 0, 1), 3) << "a count is always added";
}

TEST(BuffIconSlots, CodesByRetention) {
    struct Case {
        int kind;
        int amount;
        int stage;
        int turn;
        int code;
    };
    // The stage part and the turn part are added: stage 2 gives 2 + 2 = 4, and amount 3 at turn 7
    // gives (3 + 7) * 1024.
    const Case cases[] = {
        {kAlways, 5, 2, 7, 2},
        {kStage, 0, 2, 7, 4},                  // s + 2
        {kStage, 3, 2, 7, 4 + 10 * 1024},      // and the turn it runs out
        {kStage, -1, 2, 7, 1},
        {3, 2, 0, 7, 9 * 1024},                // a count: (amount + turn) * 1024
        {0, 0, 0, 7, 1},
    };
    for (const Case& c : cases) {
        // New slots for each case: value, side and owner stay the same, so shared slots would
        // refuse later always and stage icons as duplicates.
        BuffIconSlots slots;
        slots.InitIconTag();
        const int tag = slots.MakeBuffIconTag(c.kind, c.amount, false, 1, 0, c.stage, c.turn);
        EXPECT_EQ(slots.code(tag), c.code) << c.kind << ":" << c.amount;
    }
}

TEST(BuffIconSlots, UpdateIconRemovesByStageAndTurnForOneSide) {
    BuffIconSlots slots;
    slots.InitIconTag();
    // The code is 0 + 2 = 2, the same as an always icon's, so the stage rule can't tell the two
    // apart.
    const int stageZero = slots.MakeBuffIconTag(kStage, 0, false, 1, 0, 0, 1);
    const int stageOne = slots.MakeBuffIconTag(kStage, 0, false, 2, 0, 1, 1);
    const int counted = slots.MakeBuffIconTag(3, 2, false, 3, 0, 0, 1);  // goes at turn 3
    const int enemyCounted = slots.MakeBuffIconTag(3, 2, true, 4, 0, 0, 1);
    EXPECT_EQ(slots.UpdateIcon(false, 1, 2), (std::vector<int>{}));
    // The same icon comes back from the next call, so UpdateIcon reports what is due and leaves
    // the slot taken.
    EXPECT_EQ(slots.UpdateIcon(false, 1, 3), (std::vector<int>{counted}));
    EXPECT_EQ(slots.UpdateIcon(false, 5, 3), (std::vector<int>{stageOne, counted}))
        << "a stage 0 icon is never removed by the stage rule";
    EXPECT_EQ(slots.UpdateIcon(true, 5, 3), (std::vector<int>{enemyCounted}));
    (void)stageZero;
}

TEST(BuffIconSlots, RebuiltSlotsTakeTheirCodeFromTurnsLeft) {
    BuffIconSlots slots;
    slots.InitIconTag();
    slots.SetBuffIconTag(5, kStage, 2, true, 7, 1, 4, 3);
    EXPECT_EQ(slots.code(5), 6 * 1024 + 5);
    EXPECT_EQ(slots.record(5)->side, 2);
    slots.SetBuffIconTag(6, kStage, -1, false, 7, 1, 4, 3);
    EXPECT_EQ(slots.code(6), 1);
    slots.SetBuffIconTag(7, kStage, 0, false, 7, 1, 4, 3);
    EXPECT_EQ(slots.code(7), 5);
    slots.SetBuffIconTag(0, kAlways, 0, false, 7, 1, 4, 3);
    slots.SetBuffIconTag(10, kAlways, 0, false, 7, 1, 4, 3);
    EXPECT_EQ(slots.code(0), 0) << "slot 0 and slots past 9 are never written";
}
