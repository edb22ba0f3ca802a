// The world map's social rules: friends placed by map with shared ranks around the player, the
// icons a zone shows, the ranking tabs and their states, rows numbered with shared ranks, the
// display names of reply rows, the reward tables' row counts and the reset countdown's text.

#include <gtest/gtest.h>

#include <json/json.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "game/zq/ui/campaign/WorldMapRanking.h"

namespace {

using worldmapranking::Category;

// The picture address is built from the id, so the address on a placed friend shows which social
// entry it was matched with.
_ST_SNSFRIENDONGAME socialFriend(const std::string& id, const std::string& nickname) {
    _ST_SNSFRIENDONGAME person;
    person.userId = id;
    person.nickname = nickname;
    person.profileImageUrl = "https://pictures.example/" + id + ".png";
    return person;
}

// Reduces the placed friends to their ranks in list order, so one comparison covers both order and
// rank.
std::vector<int> ranks(const std::vector<_ST_SNSFRIENDONMAP>& placed) {
    std::vector<int> out;
    for (const auto& person : placed) out.push_back(person.rank);
    return out;
}

TEST(FriendsOnTheMap, ShareRanksByMapAndCountThePlayerOnlyOnceAMapIsCleared) {
    // The entries come highest map first, with two equal maps, a null and a stranger among them.
    // sl64UID is what gets matched with the social friend's userId.
    const Json::Value list = testing_support::parseJson(
        R"([{"sl64UID": "1", "slPlayerUniqueNumber": 11, "slMapXmlUnique": 30},
            {"sl64UID": "2", "slPlayerUniqueNumber": 12, "slMapXmlUnique": 30},
            null,
            {"sl64UID": "9", "slPlayerUniqueNumber": 19, "slMapXmlUnique": 28},
            {"sl64UID": "3", "slPlayerUniqueNumber": 13, "slMapXmlUnique": 20}])");
    // "9" is nobody the player knows on the social network: not placed, and takes no place.
    const std::vector<_ST_SNSFRIENDONGAME> social = {socialFriend("1", "A"), socialFriend("2", "B"),
                                                     socialFriend("3", "C")};
    // A rank is one more than the number of people on a higher map, the player included once a map
    // is cleared. With the player on 25, the two friends on 30 share rank 1, the player is third
    // and the friend on 20 gets 4. On 30 the player joins the tie, so the next rank is still 4. At
    // 0 or -1 the player is left out and the last friend gets 3.
    const struct {
        const char* name;
        int highestCleared;
        std::vector<int> ranks;
    } cases[] = {
        {"the player on 25 takes place 3", 25, {1, 1, 4}},
        {"the player on 30 shares rank 1", 30, {1, 1, 4}},
        {"the player beyond everyone", 40, {2, 2, 4}},
        {"no map cleared", 0, {1, 1, 3}},
        {"none cleared (-1)", -1, {1, 1, 3}},
    };
    for (const auto& c : cases) {
        const std::vector<_ST_SNSFRIENDONMAP> placed = worldmapranking::placeFriends(list, social, c.highestCleared);
        EXPECT_EQ(ranks(placed), c.ranks) << c.name;
    }
    // A placed friend is put together from both sources: nickname and picture from the social
    // list, player number and map from the reply.
    const std::vector<_ST_SNSFRIENDONMAP> placed = worldmapranking::placeFriends(list, social, 25);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[2].nickname, "C");
    EXPECT_EQ(placed[2].pictureUrl, "https://pictures.example/3.png");
    EXPECT_EQ(placed[2].playerUniqueNumber, 13);
    EXPECT_EQ(placed[2].mapId, 20);
    // A reply that is not an array places nobody.
    EXPECT_TRUE(worldmapranking::placeFriends(Json::Value("not a list"), social, 25).empty());
}

TEST(FriendsOnTheMap, AZoneShowsAtMostThreeIconsAndClosesAfterMoreThanOne) {
    // The icons shown are the friends capped at three. The closing slot equals the number shown
    // once there are two or more, and is -1 for none or one, where there is nothing to close.
    const struct {
        int friends, shown, closing;
    } cases[] = {{0, 0, -1}, {1, 1, -1}, {2, 2, 2}, {3, 3, 3}, {4, 3, 3}, {9, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(worldmapranking::shownIcons(c.friends), c.shown) << c.friends;
        EXPECT_EQ(worldmapranking::closingSlot(c.friends), c.closing) << c.friends;
    }
}

TEST(RankingTabs, EachTabMovesToItsCategoryCode) {
    // The code is made of the three category values as decimal digits: {2, 1, 0} reads as 210 and
    // {0, 1, 1} as 11. Tabs are applied from left to right and build on each other, so 108 gives
    // 310, 112 then gives 320 and 115 gives 322. A main tab also sets the lower digits: 108 starts
    // at 310 and 117 at 522.
    const struct {
        std::vector<int> tabs;
        int code;
    } cases[] = {
        {{105}, 0},           {{106}, 100},        {{107}, 200},        {{108}, 310},
        {{109}, 410},         {{105, 111}, 10},    {{105, 111, 114}, 11}, {{107, 111}, 210},
        {{108, 112}, 320},    {{108, 112, 115}, 322}, {{108, 110}, 300}, {{117}, 522},
        {{117, 119}, 511},    {{117, 119, 118}, 522}, {{108, 113}, 310},
    };
    for (const auto& c : cases) {
        // A fresh category for each case keeps the tabs of one case from leaking into the next.
        Category category;
        for (int tab : c.tabs) EXPECT_TRUE(worldmapranking::applyTab(category, tab)) << tab;
        EXPECT_EQ(category.code(), c.code) << c.tabs.back();
    }
    // 104 and 120 lie just outside the known tabs and 116 is a gap between them. The start is 210
    // and not the default, so a rejected tab that changed or reset the category would show.
    for (int tab : {104, 116, 120, 0, -1}) {
        Category category{2, 1, 0};
        EXPECT_FALSE(worldmapranking::applyTab(category, tab)) << tab;
        EXPECT_EQ(category.code(), 210) << tab;
    }
}

TEST(RankingTabs, TheResetCountdownRunsOnlyOnARunningPeriod) {
    // This week to the previous week stops it; back to this week it runs again.
    Category category;
    // The steps share one category and each depends on the one before, so a failed move ends the
    // test.
    ASSERT_TRUE(worldmapranking::applyTab(category, 111));
    EXPECT_TRUE(worldmapranking::countdownRuns(category));
    ASSERT_TRUE(worldmapranking::applyTab(category, 114));
    EXPECT_FALSE(worldmapranking::countdownRuns(category));
    EXPECT_FALSE(worldmapranking::countdownShows(category));
    ASSERT_TRUE(worldmapranking::applyTab(category, 113));
    EXPECT_TRUE(worldmapranking::countdownRuns(category));
    // The first digit pair 0, 0 has no running period, so its countdown stands still.
    EXPECT_FALSE(worldmapranking::countdownRuns(Category{0, 0, 0}));
    EXPECT_FALSE(worldmapranking::countdownShows(Category{5, 2, 2}));
}

// Writes the visible tabs in order, with a star on selected ones and a space after each. Hidden
// tabs leave no trace, so one text comparison checks visibility, selection and order together.
std::string visibleTabs(const Category& category) {
    std::string out;
    for (const auto& state : worldmapranking::tabStates(category)) {
        if (!state.visible) continue;
        out += std::to_string(state.tab) + (state.selected ? "* " : " ");
    }
    return out;
}

TEST(RankingTabs, TheTabsShownAndSelectedFollowTheCategory) {
    // The middle value selects among 110, 111 and 112, and the last among 113, 114 and 115. At
    // middle value 0 no period tabs appear; at 1 the choice is 113 or 114, at 2 it is 113 or 115.
    // Main tab 117 has its own pair instead: {5, 2, 2} selects 118 and {5, 1, 1} selects 119.
    const struct {
        Category category;
        const char* tabs;
    } cases[] = {
        {{0, 0, 0}, "105* 106 107 108 109 110* 111 117 "},
        {{0, 1, 0}, "105* 106 107 108 109 110 111* 113* 114 117 "},
        {{1, 0, 0}, "105 106* 107 108 109 110* 117 "},
        {{2, 1, 1}, "105 106 107* 108 109 110 111* 113 114* 117 "},
        {{3, 1, 0}, "105 106 107 108* 109 111* 112 113* 114 117 "},
        {{4, 2, 2}, "105 106 107 108 109* 111 112* 113 115* 117 "},
        {{5, 2, 2}, "105 106 107 108 109 117* 118* 119 "},
        {{5, 1, 1}, "105 106 107 108 109 117* 118 119* "},
    };
    for (const auto& c : cases) EXPECT_EQ(visibleTabs(c.category), c.tabs) << c.category.code();
}

// The player number records the starting position, which makes the order of equal values visible.
// Sorted, the values are 50, 40, 40, 10, 0. The two 40s keep positions 0 and 3 in that order and
// share rank 2, and the 10 takes rank 4 because three rows stand above it.
TEST(RankingRows, AreSortedHighestFirstAndEqualValuesShareARankInReplyOrder) {
    std::vector<_ST_SNSFRIENDRANKING> rows(5);
    const int values[] = {40, 10, 50, 40, 0};
    for (int i = 0; i < 5; ++i) {
        rows[static_cast<std::size_t>(i)].rankValue = values[i];
        rows[static_cast<std::size_t>(i)].playerUniqueNumber = i;
    }
    worldmapranking::numberRows(rows);
    std::vector<int> order, numbered;
    for (const auto& row : rows) {
        order.push_back(row.playerUniqueNumber);
        numbered.push_back(row.rank);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 3, 1, 4}));
    EXPECT_EQ(numbered, (std::vector<int>{1, 2, 2, 4, 5}));
}

TEST(RankingRows, DisplayNamesFollowTheLoginTypeThePictureFlagAndFriendship) {
    using worldmapranking::NameShown;
    // A missing or zero login type is a guest, whatever the name and flag say. Otherwise the name
    // shows if the picture flag is 1 or the row is a social friend's. A missing name or "NONAME"
    // shows nothing. With the flag closed or absent, types 1 and 3 give Secret while type 2 gives
    // Nothing.
    const struct {
        const char* row;
        bool socialFriend;
        NameShown shown;
    } cases[] = {
        {R"({"ssLoginType": 0, "wstrUserName": "Kim", "ucUserPictureOpen": 1})", false, NameShown::Guest},
        {R"({"wstrUserName": "Kim", "ucUserPictureOpen": 1})", false, NameShown::Guest},
        {R"({"ssLoginType": 3, "wstrUserName": "Kim", "ucUserPictureOpen": 1})", false, NameShown::UserName},
        {R"({"ssLoginType": 3, "wstrUserName": "Kim", "ucUserPictureOpen": 0})", true, NameShown::UserName},
        {R"({"ssLoginType": 3, "wstrUserName": "NONAME", "ucUserPictureOpen": 1})", false, NameShown::Nothing},
        {R"({"ssLoginType": 3, "ucUserPictureOpen": 1})", false, NameShown::Nothing},
        {R"({"ssLoginType": 1, "wstrUserName": "Kim", "ucUserPictureOpen": 0})", false, NameShown::Secret},
        {R"({"ssLoginType": 3, "wstrUserName": "Kim"})", false, NameShown::Secret},
        {R"({"ssLoginType": 2, "wstrUserName": "Kim", "ucUserPictureOpen": 0})", false, NameShown::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worldmapranking::nameShown(testing_support::parseJson(c.row), c.socialFriend), c.shown) << c.row;
}

// These functions take the finished code, not a Category, so the digits pick the answer: 0
// describes cleared maps as such, while 11 describes them over a span.
TEST(RankingRows, OwnValuesAndDescriptionsByCode) {
    using worldmapranking::Description;
    EXPECT_EQ(worldmapranking::descriptionOf(0), Description::ClearedMaps);
    EXPECT_EQ(worldmapranking::descriptionOf(11), Description::ClearedMapsSpan);
    EXPECT_EQ(worldmapranking::descriptionOf(100), Description::Count);
    EXPECT_EQ(worldmapranking::descriptionOf(211), Description::AchievementsSpan);
    EXPECT_EQ(worldmapranking::descriptionOf(422), Description::Pvp);
    EXPECT_EQ(worldmapranking::descriptionOf(511), Description::None);
    // An empty list is a valid answer, so a caller must check the size before it reads a key.
    EXPECT_TRUE(worldmapranking::ownValueKeys(100).empty());
    EXPECT_EQ(worldmapranking::ownValueKeys(522).size(), 3u);
    // Position matters in the key list: the second key for code 11 is the end of the span. The key
    // is made a string so that its text is compared.
    EXPECT_EQ(std::string(worldmapranking::ownValueKeys(11)[1]), "slClearMapWeekEnd_PreWeek");
    EXPECT_TRUE(worldmapranking::usesPvpParty(310));
    EXPECT_TRUE(worldmapranking::usesPvpParty(511));
    EXPECT_FALSE(worldmapranking::usesPvpParty(210));
}

TEST(RankingRewards, TheRowsShownAreTheCountButNeverMoreThanTheTableHolds) {
    // The result is the smaller of the count attribute and the number of reward elements, with a
    // missing or negative count taken as 0. In the last case count is 4, but the other element is
    // not a reward, so 1 row remains.
    const struct {
        const char* document;
        int rows;
    } cases[] = {
        {R"(<ZQ_RankingReward count="2"><reward id="1"/><reward id="2"/><reward id="3"/></ZQ_RankingReward>)", 2},
        {R"(<ZQ_RankingReward count="5"><reward id="1"/><reward id="2"/></ZQ_RankingReward>)", 2},
        {R"(<ZQ_RankingReward count="-3"><reward id="1"/></ZQ_RankingReward>)", 0},
        {R"(<ZQ_RankingReward><reward id="1"/></ZQ_RankingReward>)", 0},
        {R"(<ZQ_RankingReward count="4"><other/><reward id="1"/></ZQ_RankingReward>)", 1},
    };
    for (const auto& c : cases) {
        // The elements belong to the document, so it must live as long as its root or any row is
        // used.
        TiXmlDocument document;
        document.Parse(c.document);
        EXPECT_EQ(worldmapranking::rewardRows(document.RootElement()), c.rows) << c.document;
    }
    EXPECT_EQ(worldmapranking::rewardRows(nullptr), 0);
    TiXmlDocument document;
    document.Parse(R"(<ZQ_RankingReward count="9"><reward id="1"/><reward id="3"/></ZQ_RankingReward>)");
    // Rows are found by position from 0, not by id: row 1 is the second reward, whose id is 3. An
    // index of 2 or -1 has no row and gives null.
    const TiXmlElement* second = worldmapranking::rewardRow(document.RootElement(), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Attribute("id"), "3");
    EXPECT_EQ(worldmapranking::rewardRow(document.RootElement(), 2), nullptr);
    EXPECT_EQ(worldmapranking::rewardRow(document.RootElement(), -1), nullptr);
}

TEST(RankingCountdown, ShowsDaysHoursAndMinutesThroughTheFormats) {
    // 266400 seconds are 3 days (259200) and 2 hours (7200). The 61 seconds on top give 1 minute,
    // and the odd second is dropped. The three parts are joined with single spaces.
    EXPECT_EQ(worldmapranking::countdownText(266400 + 61, "%dd", "%d h", "%d min"), "3d 2 h 1 min");
    // Less than a minute rounds down to zero, and parts that are zero are still written.
    EXPECT_EQ(worldmapranking::countdownText(59, "%dd", "%d h", "%d min"), "0d 0 h 0 min");
    // A format that does not take one number is shown as it is.
    EXPECT_EQ(worldmapranking::countdownText(90000, "%s days", "%d h", "min"), "%s days 1 h min");
}

}  // namespace
