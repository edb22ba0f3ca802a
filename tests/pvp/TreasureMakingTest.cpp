// The rules of treasure-card making apart from the screen: the open state an opening window gives
// (repeating windows included), the countdown text, the records and states read from a sync
// answer, and the material cards chosen for a making.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "common/JsonParse.h"
#include "game/zq/data/TreasureMaking.h"

namespace {

using treasuremaking::OpenWindow;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
// Midnight of day 1 (any round number will do: the rules count seconds only).
constexpr std::int64_t kDay1 = 1798243200;

// Days count from 1, so at(3, 12, 30) is two whole days, 12 hours and 30 minutes after kDay1:
// 172800 + 43200 + 1800 = 217800 seconds later.
std::int64_t at(int day, int hour, int minute = 0) {
    return kDay1 + (day - 1) * kDay + hour * kHour + minute * 60;
}

}  // namespace

// The rows run openState over a repeating and a single window of card 4001, both 10:00 to 12:00. A
// card that no window names counts as open, even at 15:00 when the listed window is shut.
TEST(TreasureOpenState, AWindowRepeatsByItsPeriodAndCountsTheTimeLeftInTheRepeatThatHoldsNow) {
    // The last number is the repeat period in seconds: 1440 * 60 = 86400, one day. On day 3 the
    // window therefore runs from at(3, 10) to at(3, 12), and 9:00 and 12:30 fall between repeats.
    const OpenWindow daily{4001, at(1, 10), at(1, 12), 1440 * 60};
    // A period of 0 means no repeat, so day 3 at 11:00 is closed here while the daily window is
    // open.
    const OpenWindow once{4001, at(1, 10), at(1, 12), 0};
    const struct {
        const char* what;
        // List order matters when windows overlap. At 10:10 the window from 0:00 is over and
        // passed by; the one from 10:00 to 10:30 holds with 20 minutes left, so a making of 40 is
        // too long although the daily window behind it would leave 110.
        std::vector<OpenWindow> windows;
        int id;
        // Minutes the making takes, compared with what is left of the window. At 11:00 on day 3
        // there are 60 minutes to 12:00, so 60 gives kTooLittleTime and 59 gives kOpen: the making
        // must end before the window does.
        int coolMinutes;
        std::int64_t now;
        int state;
    } cases[] = {
        {"no window of the card", {daily}, 4002, 3, at(3, 15), treasuremaking::kOpen},
        {"inside the first window", {daily}, 4001, 3, at(1, 11), treasuremaking::kOpen},
        {"inside day 3's repeat", {daily}, 4001, 3, at(3, 11), treasuremaking::kOpen},
        {"after day 3's repeat", {daily}, 4001, 3, at(3, 12, 30), treasuremaking::kClosed},
        {"before day 3's repeat", {daily}, 4001, 3, at(3, 9), treasuremaking::kClosed},
        {"a thousand days on", {daily}, 4001, 3, at(1000, 11), treasuremaking::kOpen},
        {"no repeat after its end", {once}, 4001, 3, at(3, 11), treasuremaking::kClosed},
        // 60 minutes left in day 3's repeat.
        {"the making takes just what is left", {daily}, 4001, 60, at(3, 11), treasuremaking::kTooLittleTime},
        {"the making takes a minute less", {daily}, 4001, 59, at(3, 11), treasuremaking::kOpen},
        {"the first window that holds now decides",
         {OpenWindow{4001, at(1, 0), at(1, 1), 0}, OpenWindow{4001, at(1, 10), at(1, 10, 30), 0}, daily},
         4001, 40, at(1, 10, 10), treasuremaking::kTooLittleTime},
        {"the bounds themselves are outside", {once}, 4001, 3, at(1, 12), treasuremaking::kClosed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(treasuremaking::openState(c.windows, c.id, c.coolMinutes, c.now), c.state) << c.what;
}

// 40000 seconds are 11 * 3600 + 6 * 60 + 40, hence 11:06:40. Hours do not wrap into days and may
// grow to three digits, and a countdown already past its end shows zero instead of a negative
// time.
TEST(TreasureCountdown, ShowsHoursMinutesAndSecondsOfLongMakings) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{40000, "11:06:40"}, {302, "00:05:02"}, {0, "00:00:00"}, {-3, "00:00:00"}, {360000, "100:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(treasuremaking::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(TreasureSyncAnswer, RecordsKeepTheFirstOfAnIdAndStatesReadLongMakingsWhole) {
    // Entries that are null or a bare number are passed over in both lists. The second 4001 has
    // another first material, so the check on 6001 below tells which of the two records was kept.
    const Json::Value reply = testing_support::parseJson(R"({
        "xml_TreasureInfo": [
            {"ID": 4001, "Material1": 6001, "Material5": 6005, "CoolTime": 6},
            null, 7,
            {"ID": 4001, "Material1": 6999},
            {"ID": 4002}
        ],
        "treasurecard": [
            {"slTreasureXmlUnique": 4001, "Second": 40000, "ssCoolTimeH": 1, "ssShieldItem": 2},
            {"slTreasureXmlUnique": "4002", "Second": "301", "ssCoolTimeH": 0},
            null
        ]})");
    const std::vector<_ST_TREASURECARD_INFO> records = treasuremaking::readTreasureInfos(reply);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, 4001);
    // The keys count from 1 and the array from 0: Material1 is read into index 0 and Material5
    // into index 4.
    EXPECT_EQ(records[0].materials[0], 6001);
    EXPECT_EQ(records[0].materials[4], 6005);
    EXPECT_EQ(records[0].coolTime, 6);
    // A record without a making time takes a minute.
    EXPECT_EQ(records[1].coolTime, 1);
    EXPECT_TRUE(treasuremaking::readTreasureInfos(testing_support::parseJson(R"({"xml_TreasureInfo": []})")).empty());

    // The second argument is the current time. A state stores its end as now plus the seconds
    // left, so 1000 + 40000 gives 41000.
    const auto states = treasuremaking::readTreasureStates(reply, 1000);
    ASSERT_EQ(states.size(), 2u);
    // 40000 is above 32767, the top of a signed 16-bit number, so a narrower field on the way
    // would show up here.
    EXPECT_EQ(states.at(4001).coolTime, 40000);
    EXPECT_EQ(states.at(4001).endTime, 41000);
    EXPECT_EQ(states.at(4001).onEnchant, 1);
    EXPECT_EQ(states.at(4001).usingShieldItemCount, 2);
    // This entry gives its id and seconds as text ("4002", "301"), and both are read as numbers.
    EXPECT_EQ(states.at(4002).coolTime, 301);
}

TEST(TreasureMaterials, EachMaterialTakesTheLastOwnedCardOfItsIdAndNoneWhenNotOwned) {
    _ST_TREASURECARD_INFO treasure;
    treasure.materials[0] = 6001;
    treasure.materials[1] = 6002;
    treasure.materials[2] = 6003;
    const auto card = [](std::int64_t unique, int id) {
        _ST_AVATAR a;
        a.uniqueNumber = unique;
        a.cardId = id;
        return a;
    };
    // Unique numbers beyond 32 bits stay whole.
    const std::vector<_ST_AVATAR> owned = {card(5000000001LL, 6001), card(12, 6003), card(5000000002LL, 6001),
                                           card(13, 6999)};
    // Card 6001 is owned twice and the later one wins, 6002 is not owned and leaves 0, and 6003
    // gives 12. The owned 6999 is no material of this treasure and changes nothing.
    const std::array<long long, 5> chosen = treasuremaking::chooseMaterials(treasure, owned);
    const std::array<long long, 5> expected = {5000000002LL, 0, 12, 0, 0};
    EXPECT_EQ(chosen, expected);
}

// The doubling works on the characters 150, not on whole numbers: in "1500 points" the first three
// digits become 300 and the last 0 stays, which gives 3000. A second 150 in the same text is left
// as it is.
TEST(TreasureEvent, DoublesOnlyTheFirst150OfTheHistoryAndNeedsANonEmptyAnnouncement) {
    const struct {
        const char* history;
        const char* shown;
    } texts[] = {{"Wins 150 gold, then 150 more", "Wins 300 gold, then 150 more"},
                 {"1500 points", "3000 points"},
                 {"no number", "no number"},
                 {"", ""}};
    for (const auto& t : texts) EXPECT_EQ(treasuremaking::eventHistory(t.history), t.shown) << t.history;

    // The key alone does not switch the event on. An empty list, an empty text and null count as
    // off just like a missing key, while a list with an entry or a non-empty text counts as on.
    const struct {
        const char* reply;
        bool on;
    } replies[] = {{R"({})", false},
                   {R"({"aTreasureCompleteEventInfo": []})", false},
                   {R"({"aTreasureCompleteEventInfo": ""})", false},
                   {R"({"aTreasureCompleteEventInfo": null})", false},
                   {R"({"aTreasureCompleteEventInfo": [{"slTreasureXmlUnique": 4001}]})", true},
                   {R"({"aTreasureCompleteEventInfo": "on"})", true}};
    for (const auto& r : replies) EXPECT_EQ(treasuremaking::eventOn(testing_support::parseJson(r.reply)), r.on) << r.reply;
}

// The second and third rows differ in their last id alone, so 6230 sends the event and 6227, 6228
// and 6229 together do not. In the first row 6226 is enough by itself.
TEST(TreasureEvent, TheAnalyticsEventFollowsTheMaterialCardIds) {
    const struct {
        std::array<int, 5> materials;
        bool sends;
    } cases[] = {{{6226, 0, 0, 0, 0}, true},
                 {{6001, 6227, 6228, 6229, 6230}, true},
                 {{6001, 6227, 6228, 6229, 6231}, false},
                 {{6001, 6002, 6003, 6004, 6005}, false}};
    for (const auto& c : cases) {
        _ST_TREASURECARD_INFO treasure;
        for (int i = 0; i < 5; ++i) treasure.materials[i] = c.materials[static_cast<std::size_t>(i)];
        EXPECT_EQ(treasuremaking::sendsTreasureEvent(treasure), c.sends) << c.materials[0] << " " << c.materials[1];
    }
}

// When buying, the limit is 99 whether 0 or 500 shields are owned; when placing, it is the number
// owned. The count starts at 1 in both modes.
TEST(TreasureShields, ThePopupCountsFromOneToItsModesLimit) {
    using treasuremaking::ShieldCount;
    const struct {
        int mode;
        int owned;
        int maximum;
    } cases[] = {{ShieldCount::kBuy, 0, 99}, {ShieldCount::kBuy, 500, 99}, {ShieldCount::kPlace, 3, 3},
                 {ShieldCount::kPlace, 1, 1}};
    for (const auto& c : cases) {
        ShieldCount shields = ShieldCount::forMode(c.mode, c.owned);
        EXPECT_EQ(shields.count, 1);
        EXPECT_FALSE(shields.canLower());
        shields.lower();
        EXPECT_EQ(shields.count, 1);
        // 200 raises go well past the largest limit of 99, so the count must stop by itself and
        // not rely on the caller asking canRaise first.
        for (int i = 0; i < 200; ++i) shields.raise();
        EXPECT_EQ(shields.count, c.maximum) << c.mode << " " << c.owned;
        EXPECT_FALSE(shields.canRaise());
        // With a limit of 1 the count is at its lowest and its highest at once, so neither
        // direction is possible.
        EXPECT_EQ(shields.canLower(), c.maximum > 1);
    }
}

TEST(TreasureRemakeWait, CountsFromTheLastCompletionAndEndsWithItsWait) {
    const Json::Value reply = testing_support::parseJson(R"({"aLastestTreasureCompleteTime": [
        {"slTreasureXmlUnique": 4001, "dtLastestMadeTime": "2026-12-27 10:00:00"},
        {"slTreasureXmlUnique": 4002, "dtLastestMadeTime": "not a time"}, null]})");
    const std::map<std::int32_t, std::int64_t> last = treasuremaking::readLastCompletions(reply);
    ASSERT_EQ(last.count(4001), 1u);
    EXPECT_EQ(last.count(4002), 0u) << "a time that does not read is no completion";
    // The cases are offsets from the time as it was read, so they hold whatever time zone the
    // reader applies to the text.
    const std::int64_t made = last.at(4001);
    _ST_TREASURECARD_INFO card;
    card.id = 4001;
    // The wait is in minutes: 90 gives 5400 seconds, so 60 seconds after the completion 5340, or
    // 89 * 60, are left.
    card.nextEnableTime = 90;
    _ST_TREASURECARD_INFO other = card;
    other.id = 4002;
    _ST_TREASURECARD_INFO noWait = card;
    noWait.nextEnableTime = 0;
    const struct {
        const _ST_TREASURECARD_INFO* card;
        std::int64_t now;
        std::int64_t left;
    } cases[] = {
        {&card, made + 60, 89 * 60},  // the wait is counted from the completion
        {&card, made + 90 * 60 - 1, 1},
        {&card, made + 90 * 60, 0},  // over exactly at its end
        {&card, made + 200 * 60, 0},
        {&other, made, 0},   // no completion known
        {&noWait, made, 0},  // no wait
    };
    for (const auto& c : cases)
        EXPECT_EQ(treasuremaking::remakeWaitLeft(*c.card, last, c.now), c.left) << c.card->id << " at +" << c.now - made;
}

// Rows are tried in order and the search ends at the first one taken, even when that row starts no
// guide. No row taken gives -1 with guide 0.
TEST(TreasureGuide, TheFirstOfTheFourRowsReadyToMakeOrCollectIsTakenAndItsStateChoosesTheGuide) {
    using treasuremaking::GuideRow;
    const GuideRow idle{true, treasuremaking::kOpen, true, false, false};
    const GuideRow ready{true, treasuremaking::kOpen, true, true, true};
    const GuideRow making{true, treasuremaking::kOpen, true, true, false};
    // This row, shortTime and locked each differ from idle in one value, and each of those values
    // is enough for the row to be passed over.
    const GuideRow missing{true, treasuremaking::kOpen, false, false, false};
    const GuideRow shortTime{true, treasuremaking::kTooLittleTime, true, false, false};
    const GuideRow locked{false, treasuremaking::kOpen, true, false, false};
    const struct {
        std::vector<GuideRow> rows;
        // A guide already done does not make the search go on to another row: the same row is
        // returned, with guide 0.
        bool makeDone;
        bool collectDone;
        int row;
        int guide;
    } cases[] = {
        {{idle}, false, false, 0, treasuremaking::kMakeGuide},
        {{missing, shortTime, locked, ready}, false, false, 3, treasuremaking::kCollectGuide},
        {{missing, shortTime, locked, missing, idle}, false, false, -1, 0},  // the fifth row is not looked at
        {{making, idle}, false, false, 0, 0},                                // the first one taken starts nothing
        {{idle}, true, false, 0, 0},
        {{ready}, false, true, 0, 0},
        {{}, false, false, -1, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const treasuremaking::GuidePick pick = treasuremaking::pickGuide(cases[i].rows, cases[i].makeDone, cases[i].collectDone);
        EXPECT_EQ(pick.row, cases[i].row) << "case " << i;
        EXPECT_EQ(pick.guide, cases[i].guide) << "case " << i;
    }
}
