// The zone map list's rules over a small campaign: which map a row shows (the tutorial zone last
// first when it holds all four of its maps), which special maps are open, the running event of a
// map, what entering costs during a half-cost event and what the stamina allows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapsFixture.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQMapPlayerSource.h"
#include "game/zq/ui/campaign/ZoneMapList.h"

namespace {

using maps_test::TablesTest;

// One map of the table under test. A previous of 0 means the map has no prerequisite; otherwise it
// is the id of the map to be cleared first.
struct MapRow {
    int id;
    int field;
    int zone;
    int previous;
};

// Builds the table text in the order of the rows given, which the list tests rely on when they
// expect table order. The next map is written as 0 for every row.
std::string mapInfoXml(const std::vector<MapRow>& rows) {
    std::string xml = "<ZQ_MapInfo><Info>";
    for (const MapRow& row : rows)
        xml += "<Map slMapXmlUnique=\"" + std::to_string(row.id) + "\" slBattleFieldNum=\"" +
               std::to_string(row.field) + "\" slBattleZoneNum=\"" + std::to_string(row.zone) +
               "\" slPreBattleZoneNum=\"" + std::to_string(row.previous) + "\" slNextBattleZoneNum=\"0\"/>";
    return xml + "</Info></ZQ_MapInfo>";
}

_ST_MAPCLEAR clearOf(int mapId) {
    _ST_MAPCLEAR clear;
    clear.mapId = mapId;
    clear.clearCount = 1;
    return clear;
}

// Stands in for the player's progress. It hands out a copy of the clears a test has put in, and
// answers 0 for the collection kind of any map.
class Clears : public ZQMapPlayerSource {
 public:
    std::vector<_ST_MAPCLEAR> clears;
    std::vector<_ST_MAPCLEAR> mapClears() const override { return clears; }
    std::uint8_t collectionKind(int) const override { return 0; }
};

// The rules take the current time as an argument, so every start and end below is set relative to
// this fixed moment and no real clock is involved.
constexpr std::int64_t kNow = maps_test::kTenOClock;

_ST_SPECIALMAP special(int mapId, std::int64_t start, std::int64_t end, int enabled = 1) {
    _ST_SPECIALMAP s;
    s.mapId = mapId;
    s.startTime = start;
    s.endTime = end;
    s.enabled = enabled;
    return s;
}

// The kind ends up in bonusType. Kind 3 is the one that halves the entry cost; the other numbers
// only need to differ from it.
_ST_EVENTMAP event(int mapId, int kind, std::int64_t start, std::int64_t end) {
    _ST_EVENTMAP e;
    e.mapId = mapId;
    e.bonusType = kind;
    e.startTime = start;
    e.endTime = end;
    return e;
}

// The table is given a pointer to player_, so player_ is declared first: members are destroyed in
// reverse order and the table goes before the object it points to.
class ZoneList : public TablesTest {
 protected:
    // The tutorial maps, zone 1's maps 5 and 6, the ranking zone and two special zones.
    void load(const std::vector<MapRow>& rows, const std::vector<int>& cleared) {
        // Clears are added to those already there, and they are in place before the table is
        // initialised with this player as its source.
        for (int id : cleared) player_.clears.push_back(clearOf(id));
        writePack({{"ZQ/data/ZQ_MapInfo.xml", mapInfoXml(rows)},
                   {"ZQ/data/ZQ_StageInfo.xml", "<ZQ_StageInfo><Info/></ZQ_StageInfo>"}});
        table_.setPlayerSource(&player_);
        table_.initMapData();
    }

    // Walks the list as a screen would, asking for the count and then for each row. A row without
    // a map is recorded as 0, so a gap shows up in the comparison instead of being dereferenced.
    std::vector<int> rowsOf(int field, int zone, const std::vector<int>& specials = {}) const {
        std::vector<int> ids;
        const int rows = ZoneMapList::rowCount(table_, field, zone, specials);
        for (int row = 0; row < rows; ++row) {
            const _ST_BATTLEMAP_INFO* map = ZoneMapList::mapAtRow(table_, field, zone, specials, row);
            ids.push_back(map ? map->mapId : 0);
        }
        return ids;
    }

    Clears player_;
    ZQMapInfoData table_;
};

// The columns are id, field, zone and prerequisite. In zone 1, map 5 waits for the first tutorial
// map and map 6 waits for map 5.
const std::vector<MapRow> kTutorialMaps = {
    {50001, 1, 0, 0}, {50002, 1, 0, 50001}, {50003, 1, 0, 50002}, {50004, 1, 0, 50003},
    {5, 1, 1, 50001},  {6, 1, 1, 5},
};

// Only 50001 is cleared, yet the tutorial zone lists all four maps, including 50004 whose
// prerequisite is still open. Zone 1 does filter: map 5 appears, while map 6 stays out until 5 is
// cleared.
TEST_F(ZoneList, TheTutorialZoneListsItsFourMapsLastFirstAndAnyOtherCountInOrder) {
    load(kTutorialMaps, {50001});
    EXPECT_EQ(rowsOf(1, 0), (std::vector<int>{50004, 50003, 50002, 50001}));
    EXPECT_EQ(rowsOf(1, 1), (std::vector<int>{5}));
    // Past the last row, and a row before the first, show nothing.
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 1, 0, {}, 4), nullptr);
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 1, 0, {}, -1), nullptr);
}

// The reversed order depends on the count being four. With three maps the table order stays, and
// 50003 is listed although 50002 has not been cleared.
TEST_F(ZoneList, ATutorialZoneOfThreeMapsIsNeverReversed) {
    load({{50001, 1, 0, 0}, {50002, 1, 0, 50001}, {50003, 1, 0, 50002}, {5, 1, 1, 50001}}, {50001});
    EXPECT_EQ(rowsOf(1, 0), (std::vector<int>{50001, 50002, 50003}));
}

// Row 0 is asked for even where the zone has no rows, and a negative zone number is tried too;
// both must give null rather than reach into an empty list.
TEST_F(ZoneList, AZoneTheTableLacksAndAMapOfIdZeroGiveNoRow) {
    load(kTutorialMaps, {50001});
    EXPECT_EQ(ZoneMapList::rowCount(table_, 1, 7, {}), 0);
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 1, 7, {}, 0), nullptr);
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 1, -3, {}, 0), nullptr);
    // A special list naming id 0, or an id the table does not hold.
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 201, 2001, {0, 99999}, 0), nullptr);
    // A row in a special zone picks an id from the list passed in, and that id is then looked up
    // in the table. Row 1 exists in the list, but 99999 has no map behind it.
    EXPECT_EQ(ZoneMapList::mapAtRow(table_, 201, 2001, {0, 99999}, 1), nullptr);
}

// Zone 2001 covers each prerequisite situation: none (10001 and 10004), cleared (10002 needs 5)
// and not cleared (10003 needs 10001). Map 20001 sits in the ranking zone and needs 6, which this
// table does not hold.
const std::vector<MapRow> kSpecialMaps = {
    {50001, 1, 0, 0},         {5, 1, 1, 50001},         {10001, 201, 2001, 0}, {10002, 201, 2001, 5},
    {10003, 201, 2001, 10001}, {10004, 201, 2001, 0},   {20001, 101, 1001, 6},
};

TEST_F(ZoneList, SpecialMapsListOnlyTheOpenOnesWhosePrerequisiteIsClearedOutsideTheRankingZone) {
    load(kSpecialMaps, {50001, 5});
    // Every window surrounds the current moment, so time excludes none of them and only the
    // enabled flag and the prerequisites decide.
    const std::vector<_ST_SPECIALMAP> specials = {
        special(10001, kNow - 60, kNow + 60),   special(10002, kNow - 60, kNow + 60),
        special(10003, kNow - 60, kNow + 60),   special(10004, kNow - 60, kNow + 60, 0),
        special(20001, kNow - 60, kNow + 60),
    };
    const std::vector<_ST_MAPCLEAR> clears = player_.clears;
    // 10003's prerequisite 10001 is not cleared; 10004 is not enabled.
    const std::vector<int> open = ZoneMapList::openSpecialMaps(table_, 2001, clears, specials, kNow);
    EXPECT_EQ(open, (std::vector<int>{10001, 10002}));
    // The open ids serve as the row list of the special zone, so the rows must come back in the
    // same order with none lost.
    EXPECT_EQ(rowsOf(201, 2001, open), open);
    // The ranking zone lists its map though its prerequisite 6 is not cleared.
    EXPECT_EQ(ZoneMapList::openSpecialMaps(table_, 1001, clears, specials, kNow), (std::vector<int>{20001}));
    // The tutorial zone and a zone the table lacks have none.
    EXPECT_TRUE(ZoneMapList::openSpecialMaps(table_, 0, clears, specials, kNow).empty());
    // No map of the table belongs to zone 2099, so the open entries passed in add nothing to it.
    EXPECT_TRUE(ZoneMapList::openSpecialMaps(table_, 2099, clears, specials, kNow).empty());
}

// Both ends are excluded: an entry starting or ending exactly now is closed, while one second on
// either side is enough to open it. The enabled flag must equal 1, so 2 is closed as well, and the
// entry must name the map asked about.
TEST(ZoneSpecialMap, IsOpenOnlyStrictlyBetweenItsStartAndEndWhileEnabled) {
    const struct {
        const char* name;
        _ST_SPECIALMAP entry;
        bool open;
    } cases[] = {
        {"inside", special(10001, kNow - 1, kNow + 1), true},
        {"at its start", special(10001, kNow, kNow + 60), false},
        {"at its end", special(10001, kNow - 60, kNow), false},
        {"before", special(10001, kNow + 1, kNow + 60), false},
        {"after", special(10001, kNow - 60, kNow - 1), false},
        {"not enabled", special(10001, kNow - 60, kNow + 60, 0), false},
        {"a flag other than 1", special(10001, kNow - 60, kNow + 60, 2), false},
        {"another map's entry", special(10002, kNow - 60, kNow + 60), false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZoneMapList::isOpenSpecialMap({c.entry}, 10001, kNow), c.open) << c.name;
    // One open entry among closed ones is enough.
    EXPECT_TRUE(ZoneMapList::isOpenSpecialMap({special(10001, kNow, kNow + 9), special(10001, kNow - 9, kNow + 9)},
                                              10001, kNow));
}

// Halving rounds up: 9 costs 5, 7 costs 4 and 8 costs 4. Too little stamina has two outcomes. With
// 4 of 50 and a cost of 5 the player is Short and could recover enough; with a maximum of 4 the
// cost can never be met, which gives AboveMaximum.
TEST(ZoneEntryCost, AHalfCostEventTakesTheOddPointUpwardsAndTheStaminaDecides) {
    using Stamina = ZoneMapList::Stamina;
    const struct {
        const char* name;
        int cost;
        std::vector<_ST_EVENTMAP> events;
        int stamina, maximum;
        int needs;
        Stamina verdict;
    } cases[] = {
        {"cost 9 halved, 5 points", 9, {event(5, 3, kNow - 60, kNow + 60)}, 5, 50, 5, Stamina::Enough},
        {"cost 9 halved, 4 of 4", 9, {event(5, 3, kNow - 60, kNow + 60)}, 4, 4, 5, Stamina::AboveMaximum},
        {"cost 9 halved, 4 of 50", 9, {event(5, 3, kNow - 60, kNow + 60)}, 4, 50, 5, Stamina::Short},
        {"cost 7 halved", 7, {event(5, 3, kNow - 60, kNow + 60)}, 4, 50, 4, Stamina::Enough},
        {"cost 8 halved", 8, {event(5, 3, kNow - 60, kNow + 60)}, 3, 50, 4, Stamina::Short},
        {"another kind halves nothing", 9, {event(5, 1, kNow - 60, kNow + 60)}, 5, 50, 9, Stamina::Short},
        {"an ended event halves nothing", 9, {event(5, 3, kNow - 60, kNow)}, 9, 50, 9, Stamina::Enough},
        {"the first running kind-3 event counts", 9,
         {event(5, 1, kNow - 60, kNow + 60), event(5, 3, kNow + 10, kNow + 60), event(5, 3, kNow - 1, kNow + 1)},
         5, 50, 5, Stamina::Enough},
        {"no stamina for a free map is enough", 0, {}, 0, 0, 0, Stamina::Enough},
    };
    for (const auto& c : cases) {
        _ST_BATTLEMAP_INFO map;
        map.mapId = 5;
        map.enterEnergy = c.cost;
        // Events are grouped under the id of their map, here 5, the same id as the map being
        // entered.
        const ZoneMapList::EventTable table = {{5, c.events}};
        const int cost = ZoneMapList::enterCost(map, table, kNow);
        EXPECT_EQ(cost, c.needs) << c.name;
        // Uses the cost that was just computed instead of the expected one, so the two rules are
        // tested in the sequence an entry needs them.
        EXPECT_EQ(ZoneMapList::checkStamina(c.stamina, c.maximum, cost), c.verdict) << c.name;
    }
    // An event of another map leaves the cost whole.
    _ST_BATTLEMAP_INFO other;
    other.mapId = 6;
    other.enterEnergy = 9;
    EXPECT_EQ(ZoneMapList::enterCost(other, {{5, {event(5, 3, kNow - 60, kNow + 60)}}}, kNow), 9);
}

// The first event has ended and is passed over, so the second one, of kind 1, is shown even though
// a running kind 3 follows. The cost rule searches for kind 3 only, so a map may show one event
// while another halves its cost.
TEST(ZoneEvent, TheFirstRunningEventOfTheMapIsShownWhateverItsKind) {
    const ZoneMapList::EventTable table = {
        {5, {event(5, 2, kNow - 60, kNow - 1), event(5, 1, kNow - 60, kNow + 60), event(5, 3, kNow - 60, kNow + 60)}}};
    const _ST_EVENTMAP* running = ZoneMapList::runningEvent(table, 5, kNow);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->bonusType, 1);
    EXPECT_EQ(ZoneMapList::runningEvent(table, 6, kNow), nullptr);
    // An unknown kind is still an event; the cost is halved only by kind 3.
    const ZoneMapList::EventTable unknown = {{5, {event(5, 42, kNow - 60, kNow + 60)}}};
    ASSERT_NE(ZoneMapList::runningEvent(unknown, 5, kNow), nullptr);
    // The optional last argument limits the search to one kind. Without it any running event is
    // found, even one of kind 42.
    EXPECT_EQ(ZoneMapList::runningEvent(unknown, 5, kNow, ZoneMapList::kHalfCostEvent), nullptr);
}

}  // namespace
