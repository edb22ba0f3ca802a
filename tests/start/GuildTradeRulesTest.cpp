// The guild trade house, upgrade and exchange house decisions as tables: the list a won card joins
// by its id, the barter kind a menu row names, a facility row's step, cost and button, and an
// exchange row's time left on the server clock, its button and the war states that refuse a buff.

#include <gtest/gtest.h>

#include <limits>

#include "game/zq/ui/guild/GuildBarter.h"
#include "game/zq/ui/guild/GuildExchangeRules.h"
#include "game/zq/ui/guild/GuildUpgradeRules.h"

namespace {

using guildbarter::CardList;

// Calls the decision functions behind the guild's trade screens directly and compares their
// results with tables, without a menu or a server; the current time is passed in as a plain
// number. Small builders make the upgrade and trade records and leave every field they do not set
// at its default. Most tables stand on both sides of a limit, so a changed comparison fails a row.
// Card ids, for example, run from 1 to 2000 for Normal and from 2001 to 4000 for SecretPlan, then
// join no list until 6001 starts TreasureMaterial.
TEST(GuildTradeRules, AWonCardJoinsTheListOfItsIdRange) {
    const struct {
        int card;
        CardList list;
    } cases[] = {{1, CardList::Normal},          {2000, CardList::Normal},           {2001, CardList::SecretPlan},
                 {4000, CardList::SecretPlan},   {4001, CardList::None},             {6000, CardList::None},
                 {6001, CardList::TreasureMaterial}, {0, CardList::None},            {-5, CardList::None}};
    for (const auto& c : cases) EXPECT_EQ(guildbarter::cardListOf(c.card), c.list) << c.card;
}

// The whole text has to be a number from 0 to 255. A trailing letter, a leading space, a sign, 256
// and a number too long for an integer all give 0, which is also the true answer for "0", so a
// caller cannot tell a bad parameter from kind zero.
TEST(GuildTradeRules, TheBarterKindIsTheMenuRowAndAnythingElseIsKindZero) {
    const struct {
        const char* parameter;
        int kind;
    } cases[] = {{"2", 2}, {"0", 0}, {"255", 255}, {"256", 0}, {"", 0}, {"-1", 0}, {"2a", 0}, {" 2", 0},
                 {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(guildbarter::barterKindOf(c.parameter), c.kind) << c.parameter;
}

// Only the level and the price are set; a test that needs other conditions writes them into the
// item itself.
_ST_GUILDUPGRADEITEM step(int level, int cost) {
    _ST_GUILDUPGRADEITEM item;
    item.level = level;
    item.conditionGoods = cost;
    return item;
}

_ST_GUILDUPGRADE upgradeOf(std::vector<_ST_GUILDUPGRADEITEM> levels) {
    _ST_GUILDUPGRADE upgrade;
    upgrade.id = 3;
    upgrade.levels = std::move(levels);
    return upgrade;
}

// Three things are kept apart: whether the price is short, whether the button is shown and whether
// it can be pressed. Positions 1 and 2 see the button; positions 3 and 6 do not, even with 9000
// goods against a cost of 6000. Goods equal to the cost are enough, and 5999 leaves the button
// visible but off.
TEST(GuildTradeRules, AFacilityCanBeRaisedWhenTheGoodsCoverTheCostAndOnlyByMasters) {
    const _ST_GUILDUPGRADE upgrade = upgradeOf({step(1, 3000), step(2, 6000)});
    const guildupgrade::Levels levels{2, 2, 1, 1, 1};
    const struct {
        int goods;
        int position;
        bool costShort;
        bool shown;
        bool enabled;
    } cases[] = {{6000, 1, false, true, true},  {5999, 1, true, true, false}, {6000, 2, false, true, true},
                 {6000, 3, false, false, false}, {9000, 6, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.goods << " " << c.position);
        const guildupgrade::Row row = guildupgrade::rowOf(upgrade, 1, levels, c.goods, c.position);
        EXPECT_FALSE(row.atMax);
        EXPECT_EQ(row.item.level, 2) << "level 1 takes the step to level 2";
        EXPECT_EQ(row.cost, 6000);
        EXPECT_EQ(row.costShort, c.costShort);
        EXPECT_EQ(row.showButton, c.shown);
        EXPECT_EQ(row.buttonEnabled, c.enabled);
    }
}

// Goods and position would allow any upgrade here, so only the missing next step can switch the
// button off. Level 7 lies beyond the table and is treated like the last level, 2.
TEST(GuildTradeRules, TheLastLevelAndAnUpgradeWithoutRowsHaveNoCostAndNoButton) {
    const guildupgrade::Levels levels{2, 2, 2, 1, 1};
    const _ST_GUILDUPGRADE two = upgradeOf({step(1, 3000), step(2, 6000)});
    for (int level : {2, 7}) {
        const guildupgrade::Row row = guildupgrade::rowOf(two, level, levels, 100000, 1);
        EXPECT_TRUE(row.hasRows);
        EXPECT_TRUE(row.atMax) << level;
        EXPECT_EQ(row.item.level, 2) << "the last row stands for the maximum";
        EXPECT_FALSE(row.buttonEnabled);
        EXPECT_EQ(row.cost, 0);
    }
    // An upgrade without rows also counts as being at its maximum; hasRows is what tells the two
    // apart, and row.item stands for no real step then.
    const guildupgrade::Row none = guildupgrade::rowOf(upgradeOf({}), 1, levels, 100000, 1);
    EXPECT_FALSE(none.hasRows);
    EXPECT_TRUE(none.atMax);
    EXPECT_FALSE(none.buttonEnabled);
}

TEST(GuildTradeRules, AStepsConditionsAreListedInOrderAndAllMustBeMet) {
    // The cost of 100 is matched exactly by the goods passed below, and the position is 1, so the
    // levels alone decide the button.
    _ST_GUILDUPGRADEITEM item = step(2, 100);
    item.conditionBarter = 2;
    item.conditionCastle = 3;
    item.guildLevelCondition = 1;
    const _ST_GUILDUPGRADE upgrade = upgradeOf({step(1, 0), item});
    // The first level is the guild's, the fourth the barter's and the fifth the castle's. Each
    // failing case lowers one of them to one below its condition of 1, 2 or 3.
    const struct {
        guildupgrade::Levels levels;
        bool met;
    } cases[] = {{{1, 0, 0, 2, 3}, true}, {{1, 0, 0, 1, 3}, false}, {{1, 0, 0, 2, 2}, false}, {{0, 0, 0, 2, 3}, false}};
    for (const auto& c : cases) {
        const guildupgrade::Row row = guildupgrade::rowOf(upgrade, 1, c.levels, 100, 1);
        // Has to stop the test on a wrong count, as the lines below index the list.
        ASSERT_EQ(row.conditions.size(), 3u);
        EXPECT_EQ(row.conditions[0].first, "strUpgrade1");
        EXPECT_EQ(row.conditions[1], (std::pair<std::string, int>{"strUpgrade4", 2}));
        EXPECT_EQ(row.conditions[2], (std::pair<std::string, int>{"strUpgrade7", 3}));
        EXPECT_EQ(row.conditionsMet, c.met);
        EXPECT_EQ(row.buttonEnabled, c.met);
    }
}

// The end time is absolute, on the same clock as the now passed to the rules; -1 marks a trade
// never made.
nsExchangeHouse::_TRADE trade(int material, int reward, std::int64_t endTime) {
    nsExchangeHouse::_TRADE t;
    t.materials[0].type = material;
    t.materials[0].count = 2000;
    t.rewardType = reward;
    t.availableAgainTime = endTime;
    t.available = 1;
    return t;
}

// Time left is the end minus now, and the button needs it below zero: an end equal to now gives 0
// and is still off, one second later it gives -1 and is on.
TEST(GuildTradeRules, ARowsButtonWakesTheSecondAfterItsEndTimeOnTheServerClock) {
    using guildexchange::Button;
    constexpr std::int64_t now = 1'800'000'000;
    const guildexchange::WarBuffs none;
    const struct {
        std::int64_t end;
        std::int64_t left;
        Button button;
    } cases[] = {{now + 5, 5, Button::Off}, {now, 0, Button::Off}, {now - 1, -1, Button::On}};
    for (const auto& c : cases) {
        const nsExchangeHouse::_TRADE t = trade(guildexchange::kGuildGoods, 1, c.end);
        EXPECT_EQ(guildexchange::secondsLeft(t, now), c.left);
        EXPECT_EQ(guildexchange::buttonOf(t, nsExchangeHouse::kGuildExchangeHouse, none, 1, now), c.button) << c.left;
    }
    EXPECT_LT(guildexchange::secondsLeft(trade(12, 1, -1), now), 0) << "a trade never made is ready";
}

// The end time of -1 lies before the now of 100, so no cool time interferes and each row is off
// for the one reason it tests. Materials 0, 12 and 13 are the ones accepted; the condition of
// level 2 fails at level 1 and passes at level 2.
TEST(GuildTradeRules, ARowIsOffForAnUnknownMaterialATradeHouseTooLowOrATradeNotDoable) {
    using guildexchange::Button;
    const guildexchange::WarBuffs none;
    for (int material : {0, 12, 13})
        EXPECT_EQ(guildexchange::buttonOf(trade(material, 1, -1), 2, none, 1, 100), Button::On) << material;
    for (int material : {1, 2, 11, 14, 75})
        EXPECT_EQ(guildexchange::buttonOf(trade(material, 1, -1), 2, none, 1, 100), Button::Off) << material;
    nsExchangeHouse::_TRADE high = trade(13, 1, -1);
    high.barterLevelCondition = 2;
    EXPECT_EQ(guildexchange::buttonOf(high, 2, none, 1, 100), Button::Off);
    EXPECT_EQ(guildexchange::buttonOf(high, 2, none, 2, 100), Button::On);
    nsExchangeHouse::_TRADE undoable = trade(13, 1, -1);
    undoable.available = 0;
    EXPECT_EQ(guildexchange::buttonOf(undoable, 2, none, 1, 100), Button::Off);
}

// Rewards 82, 83 and 84 each look at their own entry of the war buffs, first to third, so 82 stays
// on while only the other two run. Rewards 80 and 81 go by the end time: ahead of now they are
// running, at exactly now merely off, and one second past it on again.
TEST(GuildTradeRules, ABuffOfAKindAlreadyRunningShowsItsMarkInsteadOfTheButton) {
    using guildexchange::Button;
    constexpr std::int64_t now = 5000;
    const struct {
        int reward;
        guildexchange::WarBuffs buffs;
        std::int64_t end;
        Button button;
    } cases[] = {{82, {1, 0, 0}, -1, Button::Running}, {82, {0, 1, 1}, -1, Button::On},
                 {83, {0, 1, 0}, -1, Button::Running}, {84, {0, 0, 2}, -1, Button::Running},
                 {80, {}, now + 60, Button::Running},  {81, {}, now, Button::Off},
                 {81, {}, now - 1, Button::On}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        EXPECT_EQ(guildexchange::buttonOf(trade(13, c.reward, c.end), nsExchangeHouse::kGuildBuffExchange, c.buffs, 1, now),
                  c.button);
    }
    // The goods list has no running mark.
    EXPECT_EQ(guildexchange::buttonOf(trade(13, 82, -1), nsExchangeHouse::kGuildExchangeHouse, {1, 0, 0}, 1, now),
              Button::On);
}

// Only 1 and 2 refuse. Status 3 does not, so a check for anything but zero would be wrong.
TEST(GuildTradeRules, ABuffIsRefusedWhileTheGuildAttacksOrDefends) {
    EXPECT_FALSE(guildexchange::buffRefusedAt(0));
    EXPECT_TRUE(guildexchange::buffRefusedAt(1));
    EXPECT_TRUE(guildexchange::buffRefusedAt(2));
    EXPECT_FALSE(guildexchange::buffRefusedAt(3)) << "the status of no war known";
}

// Materials 0, 12 and 13 take the first, second and third balance. Any other type here reads as 0,
// so it can never cover a price above zero.
TEST(GuildTradeRules, AMaterialIsPaidFromItsOwnBalance) {
    const guildexchange::Balances balances{7, 12, 13000};
    EXPECT_EQ(guildexchange::balanceOf(0, balances), 7);
    EXPECT_EQ(guildexchange::balanceOf(12, balances), 12);
    EXPECT_EQ(guildexchange::balanceOf(13, balances), 13000);
    EXPECT_EQ(guildexchange::balanceOf(2, balances), 0);
}

}  // namespace
