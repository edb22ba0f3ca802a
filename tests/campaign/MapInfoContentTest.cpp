// What the map information screen shows and where it leads: the enemy cards (boss stages first,
// each card once, unknown enemies left out), the collected share (0 for a new map or one without
// enemies), how the parameter and the zone open it (back target, direct start, guide, the exchange
// flag), and which story it offers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardTablesFixture.h"
#include "game/zq/data/MapRecords.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/MapInfoContent.h"

namespace {

// Map 5 plays a normal stage 21 (enemies 1, 2 and 9, the last one the enemy table lacks) and a
// boss stage 22 (enemies 3 and 2); map 6 has no stage the table knows. Enemy 1 is card 30,
// enemy 2 card 12, enemy 3 card 20.
class MapInfoEnemies : public cards_test::CardTablesTest {
 protected:
    // The pack has to be in place before the two loads, and the map table gets its card table
    // before it is initialised.
    void SetUp() override {
        CardTablesTest::SetUp();
        writePack({{"ZQ/data/ZQ_EnemyInfo.xml",
                    "<ZQ_EnemyInfo><Info>"
                    "<Enemy EnemyID=\"1\" slAvatarXmlUnique=\"30\"/><Enemy EnemyID=\"2\" slAvatarXmlUnique=\"12\"/>"
                    "<Enemy EnemyID=\"3\" slAvatarXmlUnique=\"20\"/></Info></ZQ_EnemyInfo>"},
                   {"ZQ/data/ZQ_MapInfo.xml",
                    "<ZQ_MapInfo><Info><Map slMapXmlUnique=\"5\" slBattleFieldNum=\"1\" slBattleZoneNum=\"1\""
                    " Stage1=\"21\" Stage2=\"22\"/><Map slMapXmlUnique=\"6\" slBattleFieldNum=\"1\""
                    " slBattleZoneNum=\"1\" Stage1=\"99\"/></Info></ZQ_MapInfo>"},
                   {"ZQ/data/ZQ_StageInfo.xml",
                    "<ZQ_StageInfo><Info>"
                    "<Achievement StageID=\"21\" StageType=\"0\" slBattleEnemy1=\"1\" slBattleEnemy2=\"2\" slBattleEnemy3=\"9\"/>"
                    "<Achievement StageID=\"22\" StageType=\"1\" slBattleEnemy1=\"3\" slBattleEnemy2=\"2\"/>"
                    "</Info></ZQ_StageInfo>"}});
        cards_.initXmData();
        maps_.setCardTable(&cards_);
        maps_.initMapData();
    }

    ZQcardInfoData cards_;
    ZQMapInfoData maps_;
};

TEST_F(MapInfoEnemies, BossStageCardsComeFirstAndEveryCardOnce) {
    // Boss stage 22 gives cards 20 and 12, which come out in ascending order. Stage 21 then adds
    // only 30: its card 12 is already listed, and enemy 9 has no table row to name a card.
    EXPECT_EQ(MapInfoContent::enemyCards(maps_, cards_, maps_.getBattleMapInfobyKey(5)), (std::vector<int>{12, 20, 30}));
    EXPECT_TRUE(MapInfoContent::enemyCards(maps_, cards_, maps_.getBattleMapInfobyKey(6)).empty());
    // No map has the key 404. The lookup's result is passed on unchecked, so enemyCards itself has
    // to cope with an unknown map.
    EXPECT_TRUE(MapInfoContent::enemyCards(maps_, cards_, maps_.getBattleMapInfobyKey(404)).empty());
}

TEST(MapInfoShare, ANewMapOrOneWithoutEnemiesShowsNothingCollected) {
    // The share is collected divided by enemies, such as 2 / 4 = 0.5, with two exceptions. The
    // newest map shows 0 even with 2 of 3 collected, and a map with no enemies shows 0 where the
    // division would have no result.
    const struct {
        const char* name;
        int state, collected;
        std::size_t enemies;
        float share;
    } cases[] = {
        {"a new map with collected enemies", kMapStateNewest, 2, 3, 0.0f},
        {"a map without enemies", kMapStateCleared, 0, 0, 0.0f},
        {"two of four", kMapStateCleared, 2, 4, 0.5f},
        {"all of them", kMapStateAllCollected, 3, 3, 1.0f},
        {"a map not yet open", kMapStateNotCleared, 1, 4, 0.25f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MapInfoContent::collectedShare(c.state, c.collected, c.enemies), c.share) << c.name;
}

TEST(MapInfoOpening, TheParameterAndTheZoneDecideWhereTheScreenLeads) {
    // The parameter has two uses: a screen's name becomes the back target, while "0" asks for a
    // direct start. The exchange zones set their own back target and are the only rows here that
    // ask for the materials flag to be cleared.
    const struct {
        const char* name;
        std::string parameter;
        int zone, newest;
        bool direct, guide;
        const char* back;  // null: the layout's own
        bool clearsFlag;
    } cases[] = {
        {"the guild missions' map with their screen as parameter", "ZQGuild_MenuMissionMiddleDialog.xml", 4001, 5,
         false, false, "ZQGuild_MenuMissionMiddleDialog.xml", false},
        {"an exchange zone's map without parameter", "", 2021, 12, false, false,
         "ZQBattle_ExchangeZoneMiddleDialog.xml", true},
        {"a key exchange zone", "", 2040, 12, false, false, "ZQBattle_ExchangeZoneMiddleDialog.xml", true},
        {"zone 1 opened with 0", "0", 1, 5, true, false, nullptr, false},
        {"zone 1 without parameter at the newest map 5", "", 1, 5, false, true, nullptr, false},
        {"zone 1 without parameter later on", "", 1, 6, false, false, nullptr, false},
        {"zone 2016 is no exchange zone", "", 2016, 12, false, false, nullptr, false},
    };
    for (const auto& c : cases) {
        // The guide needs zone 1, an empty parameter and newest map 5 together. With "0" the same
        // zone and map start directly without it, and at newest map 6 it is gone.
        const MapInfoContent::Opening opening = MapInfoContent::open(c.parameter, c.zone, c.newest);
        EXPECT_EQ(opening.directStart, c.direct) << c.name;
        EXPECT_EQ(opening.guide, c.guide) << c.name;
        // The back target is optional. Both sides put the same placeholder in for an absent one,
        // so a row with null passes only when no target was set.
        EXPECT_EQ(opening.backTarget.value_or("(layout)"), c.back ? c.back : "(layout)") << c.name;
        EXPECT_EQ(opening.clearMaterialsSpent, c.clearsFlag) << c.name;
    }
}

TEST(MapInfoSlots, FullCardSlotsStopTheStartBeforeTheStrategyCardsAreLookedAt) {
    // Slots are full once the count reaches their number, so 100 of 100 and 101 of 100 both stop
    // the start, and 0 of 0 strategy slots counts as full as well. When both kinds are full, the
    // text for the cards is the one shown.
    const struct {
        const char* name;
        std::size_t cards;
        int cardSlots;
        std::size_t strategy;
        int strategySlots;
        const char* text;  // null: room for both
    } cases[] = {
        {"100 cards of 100", 100, 100, 0, 20, "strIsFullCardSlot"},
        {"100 cards of 100 and full strategy slots", 100, 100, 20, 20, "strIsFullCardSlot"},
        {"99 cards: on to the strategy cards, which are full", 99, 100, 20, 20, "strIsFullSecretPlanCardSlot"},
        {"99 cards and 19 strategy cards of 20", 99, 100, 19, 20, nullptr},
        {"more cards than slots", 101, 100, 0, 20, "strIsFullCardSlot"},
        {"no strategy slots at all", 3, 100, 0, 0, "strIsFullSecretPlanCardSlot"},
    };
    for (const auto& c : cases) {
        const char* text = MapInfoContent::fullSlotsText(c.cards, c.cardSlots, c.strategy, c.strategySlots);
        // A null text means there is room. The placeholder on both sides turns the null case into
        // an ordinary text comparison with a readable failure.
        EXPECT_STREQ(text ? text : "(room)", c.text ? c.text : "(room)") << c.name;
    }
}

TEST(MapInfoStory, OnlyTheThreeKindsHaveAScreen) {
    EXPECT_STREQ(MapInfoContent::storyLayout(0), "ZQBattle_ScenarioMiddleDialog.xml");
    EXPECT_STREQ(MapInfoContent::storyLayout(1), "ZQBattle_TalkingMiddleDialog.xml");
    EXPECT_STREQ(MapInfoContent::storyLayout(2), "ZQBattle_FullStoryMiddleDialog.xml");
    // An unknown kind gives null on either side of the range, so a caller has to test the result
    // before opening a screen.
    EXPECT_EQ(MapInfoContent::storyLayout(3), nullptr);
    EXPECT_EQ(MapInfoContent::storyLayout(-1), nullptr);
}

}  // namespace
