// Achievements: reading a family's rows and localised texts, the display order, and the card
// gains and resets that move the player's progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapsFixture.h"
#include "game/zq/data/AchievementRecord.h"
#include "game/zq/data/ZQAchievementChronicleData.h"
#include "game/zq/data/ZQAchievementIdiomData.h"
#include "game/zq/data/ZQAchievementPairedCardData.h"
#include "game/zq/data/ZQAchievementStoryData.h"

namespace {

using maps_test::TablesTest;

// Builds a record in a chosen state of progress without going through card gains. Only the count
// is set and the collected flags are left alone, which is enough for the share and the order, but
// not for tests that look at single slots.
_ST_ACHIEVEMENT withCards(const std::string& cards, int collected, bool rewarded = false) {
    _ST_ACHIEVEMENT a;
    a.setData("t", cards, "item", 0, 0, 0, 0, 0);
    a.collectedCount = collected;
    a.rewarded = rewarded ? 1 : 0;
    return a;
}

TEST_F(TablesTest, RequiredCardsStopCountingAtTheFirstZero) {
    struct Case {
        const char* cards;
        std::vector<int> required;
        int count;
    };
    // All five slots are filled from the text, but the count runs only up to the first 0. So
    // "10:20:0:30" stores the 30 yet requires two cards, a sixth number is dropped, and "x:8"
    // requires none because the unreadable first part becomes 0.
    const Case cases[] = {
        {"10:20:0:30", {10, 20, 0, 30, 0}, 2},
        {"1:2:3:4:5:6", {1, 2, 3, 4, 5}, 5},
        {"", {0, 0, 0, 0, 0}, 0},
        {"7", {7, 0, 0, 0, 0}, 1},
        {"x:8", {0, 8, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        _ST_ACHIEVEMENT a;
        a.setData("title", c.cards, "dragon", 0, 0, 0, 0, 0);
        EXPECT_EQ(std::vector<int>(a.requiredCards, a.requiredCards + 5), c.required) << c.cards;
        EXPECT_EQ(a.requiredCount, c.count) << c.cards;
    }
}

TEST_F(TablesTest, RewardTextsGiveTheirKindsAndOnlyItemRewardsKeepTheirId) {
    struct Case {
        const char* text;
        int kind;
        int id;
    };
    // The match is exact, including case: "Blue" is not "blue". Whatever is not one of the three
    // known words, even an empty text, counts as kind 3, the only kind that keeps the id of 77;
    // the others set it to 0.
    const Case cases[] = {{"dragon", 0, 0}, {"red", 8, 0}, {"blue", 4, 0},
                          {"card", 3, 77},  {"", 3, 77},   {"Blue", 3, 77}};
    for (const Case& c : cases) {
        _ST_ACHIEVEMENT a;
        a.setData("t", "1", c.text, 77, 2, 5, 0, 0);
        EXPECT_EQ(a.rewardKind, c.kind) << c.text;
        EXPECT_EQ(a.rewardId, c.id) << c.text;
        EXPECT_EQ(a.rewardCount, 2);
        EXPECT_EQ(a.points, 5);
    }
}

TEST_F(TablesTest, AnAchievementRequiringNoCardHasAShareOfZero) {
    // With nothing required the share would be 0 divided by 0. The result must be a plain 0,
    // because the display order compares shares and a NaN would break the sort.
    _ST_ACHIEVEMENT none = withCards("0", 0);
    EXPECT_EQ(none.requiredCount, 0);
    EXPECT_FLOAT_EQ(none.share(), 0.0f);
    EXPECT_FLOAT_EQ(withCards("1:2", 1).share(), 0.5f);
    EXPECT_FLOAT_EQ(withCards("1:2:3:4:5", 5).share(), 1.0f);
}

TEST_F(TablesTest, DisplayOrderPutsClaimableFirstRewardedLastAndTheRestByShare) {
    // id → achievement, in table (id) order.
    std::vector<std::pair<int, _ST_ACHIEVEMENT>> table = {
        {1, withCards("1:2:3:4", 1)},        // 0.25
        {2, withCards("1:2", 2, true)},      // complete, rewarded
        {3, withCards("1:2:3:4", 3)},        // 0.75
        {4, withCards("1:2", 2)},            // claimable
        {5, withCards("1:2:3:4", 1)},        // 0.25, after 1 (stable)
        {6, withCards("1:2:3:4", 0, true)},  // rewarded
        {7, withCards("1:2:3", 3)},          // claimable, after 4 (stable)
    };
    std::vector<_ST_ACHIEVEMENT> list;
    for (auto& [id, a] : table) {
        // The type plays no part in the expected order, so it can carry the table id through the
        // sort.
        a.type = id;  // remember the id through the sort
        list.push_back(a);
    }
    // The sort relies on the record's own less-than operator. It has to be stable, because entries
    // that rank equally must stay in table order, such as 1 and 5 with a share of 0.25 each.
    std::stable_sort(list.begin(), list.end());
    std::vector<int> order;
    for (const _ST_ACHIEVEMENT& a : list) order.push_back(a.type);
    // 4 and 7 are complete and not yet rewarded, so they lead. Then come 3 with 0.75 and 1 and 5
    // with 0.25. Entry 2 is complete too, but its reward has been taken, so it goes to the end
    // with 6.
    EXPECT_EQ(order, (std::vector<int>{4, 7, 3, 1, 5, 2, 6}));
}

// Five rows of which two survive: the row with ID 0 and the row without an ID are dropped, and id
// 2 appears twice with different card lists and reward counts, so a test can see which of them was
// kept.
const char* const kChronicleRows =
    "<Achievement>"
    "<A ID=\"1\" type=\"2\" title=\"raw\" slCards=\"10:20:30\" rewardType=\"card\" rewardID=\"900\""
    " rewardCount=\"1\" point=\"15\" AchievementInit_MaterialInfo=\"4:5:6\" borndate=\"1200\"/>"
    "<A ID=\"2\" slCards=\"10:10\" rewardType=\"red\" rewardID=\"900\" rewardCount=\"3\"/>"
    "<A ID=\"0\" slCards=\"1\"/>"
    "<A slCards=\"1\"/>"
    "<A ID=\"2\" slCards=\"10:10:40\" rewardType=\"red\" rewardCount=\"4\"/>"
    "</Achievement>";

// Id 2 has no title, and id 9 has no row in the data, so the texts can be checked for both a
// partial and an unmatched entry.
const char* const kChronicleTitles =
    "<Achievement>"
    "<T ID=\"1\" title=\"First\" description=\"Three cards.\" narration=\"Long ago.\"/>"
    "<T ID=\"2\" description=\"Twins.\"/>"
    "<T ID=\"9\" title=\"Nobody\"/>"
    "</Achievement>";

TEST_F(TablesTest, AFamilyReadsItsRowsAndLocalisedTextsAndALaterRowReplacesAnEarlierOne) {
    writePack({{"ZQ/data/AchievementChronicle.xml", kChronicleRows}});
    writeFile("ZQ/en/data/AchievementChronicleTitle.xml", kChronicleTitles);
    ZQAchievementChronicleData chronicle;
    chronicle.initXmlData();

    ASSERT_EQ(chronicle.getAchievement().size(), 2u) << "rows without a non-zero ID are skipped";
    const _ST_ACHIEVEMENT* first = chronicle.getAchievementData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, 2);
    EXPECT_EQ(first->id, 1) << "the record carries its own id";
    EXPECT_EQ(first->title, "First");
    EXPECT_EQ(first->description, "Three cards.");
    EXPECT_EQ(first->narration, "Long ago.");
    EXPECT_EQ(first->bornDate, "1200");
    EXPECT_EQ(first->requiredCount, 3);
    EXPECT_EQ(first->rewardKind, 3);
    EXPECT_EQ(first->rewardId, 900);
    // The material text "4:5:6" is split at the colons into separate fields; the first and the
    // last are checked.
    EXPECT_EQ(first->firstMaterialValue, 4);
    EXPECT_EQ(first->thirdMaterialValue, 6);
    EXPECT_EQ(first->points, 15);

    const _ST_ACHIEVEMENT* second = chronicle.getAchievementData(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->requiredCount, 3) << "the later row of id 2";
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->rewardCount, 4);
    EXPECT_EQ(second->title, "") << "a localised row without a title keeps the data file's";
    EXPECT_EQ(second->description, "Twins.");
    // A localised text only adds to a row that already exists. It never creates an achievement.
    EXPECT_EQ(chronicle.getAchievementData(9), nullptr);
}

TEST_F(TablesTest, FamiliesWithoutNarrationIgnoreIt) {
    // The same rows and texts as for the chronicle, read by another family, so the difference lies
    // in the family's reader and not in the data. The birth date is ignored along with the
    // narration.
    writePack({{"ZQ/data/AchievementIdiom.xml", kChronicleRows}});
    writeFile("ZQ/en/data/AchievementIdiomTitle.xml", kChronicleTitles);
    ZQAchievementIdiomData idiom;
    idiom.initXmlData();
    ASSERT_NE(idiom.getAchievementData(1), nullptr);
    EXPECT_EQ(idiom.getAchievementData(1)->narration, "");
    EXPECT_EQ(idiom.getAchievementData(1)->bornDate, "");
    EXPECT_EQ(idiom.getAchievementData(1)->title, "First");
}

TEST_F(TablesTest, UnreadableAchievementFilesLeaveTheTableEmptyOrTheRawTitles) {
    writePack({{"ZQ/data/AchievementStory.xml", kChronicleRows}});
    ZQAchievementStoryData story;
    story.initXmlData();
    ASSERT_EQ(story.getAchievement().size(), 2u);
    // Without a title file the title from the data row stays, while the description, which the
    // data rows do not carry, is empty.
    EXPECT_EQ(story.getAchievementData(1)->title, "raw");
    EXPECT_EQ(story.getAchievementData(1)->description, "");

    ZQAchievementPairedCardData paired;
    paired.initXmlData();
    EXPECT_TRUE(paired.getAchievement().empty());
    // The list starts with three entries to show that the call replaces the caller's content
    // instead of appending to it.
    std::vector<_ST_ACHIEVEMENT> list(3);
    paired.getAchievementData(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(unreadableFiles().size(), 3u) << "story titles, paired rows, paired titles";
}

TEST_F(TablesTest, GainingCardsFillsOneSlotPerAchievementAndCountsTheClaimableOnes) {
    writePack({{"ZQ/data/AchievementChronicle.xml",
                "<Achievement>"
                "<A ID=\"1\" slCards=\"10:20\"/>"
                "<A ID=\"2\" slCards=\"10:10\"/>"
                "<A ID=\"3\" slCards=\"30:0:10\"/>"
                "</Achievement>"}});
    ZQAchievementChronicleData table;
    table.initXmlData();

    EXPECT_EQ(table.updateAchievement(0, 2), 0) << "no card";
    // A gain returns the number of claimable achievements, not the number of slots it filled. Here
    // card 10 fills a slot in achievements 1 and 2, but neither is complete, so the result is 0.
    EXPECT_EQ(table.updateAchievement(10, 2), 0);
    EXPECT_EQ(table.getAchievementData(1)->collectedCount, 1);
    EXPECT_EQ(table.getAchievementData(2)->collectedCount, 1) << "one slot per gain";
    EXPECT_EQ(table.getAchievementData(2)->collectedFlags[1], 0);
    EXPECT_EQ(table.getAchievementData(3)->collectedCount, 0) << "cards past the first 0 are not required";

    EXPECT_EQ(table.updateAchievement(10, 2), 1) << "the second copy completes achievement 2";
    // Card 20 is the last one that achievement 1 lacks. Together with achievement 2 that makes two
    // claimable ones.
    EXPECT_EQ(table.updateAchievement(20, 1), 2);
    EXPECT_EQ(table.updateAchievement(10, 2), 2) << "nothing left to fill";
    EXPECT_EQ(table.getAchievementData(2)->collectedCount, 2);
    EXPECT_EQ(table.updateAchievement(30, 0), 2) << "a not-collected flag changes nothing";
    EXPECT_EQ(table.getAchievementData(3)->collectedCount, 0);

    // The slot in achievement 1 for card 10 was gained with a flag of 2 and the one for card 20
    // with 1. After this call both read 1, so collected cards stay collected and only the
    // distinction goes.
    table.ClearNewAchievement();
    EXPECT_EQ(table.getAchievementData(1)->collectedFlags[0], 1);
    EXPECT_EQ(table.getAchievementData(1)->collectedFlags[1], 1);

    table.getAchievementData(1)->rewarded = 1;
    // Called without a card, it only recounts. Achievement 1 is now rewarded, so achievement 2 is
    // the one left to claim.
    EXPECT_EQ(table.updateAchievement(), 1);
    // Resets the progress and the reward mark of this id alone; the unknown id 42 is ignored.
    // Achievement 2 keeps its two cards until clearAchievement resets the whole table.
    table.initAchievementData(1);
    table.initAchievementData(42);
    EXPECT_EQ(table.getAchievementData(1)->collectedCount, 0);
    EXPECT_EQ(table.getAchievementData(1)->rewarded, 0);
    EXPECT_EQ(table.getAchievementData(2)->collectedCount, 2);
    table.clearAchievement();
    EXPECT_EQ(table.getAchievementData(2)->collectedCount, 0);
    EXPECT_EQ(table.getAchievementData(2)->collectedFlags[0], 0);
}

}  // namespace
