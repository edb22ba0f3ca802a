// The reinforcement choice's list: a friend-list reply read in display order (free friends,
// recommended players, system friends up to three, friends in use), what each row is with the
// page rows, and the friend points an entry earns.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "game/zq/ui/campaign/ReinforcementList.h"

namespace {

using Kind = ReinforcementList::Row::Kind;

// Makes one reply entry whose name and avatar number follow from number: 7 gives "friend7" and
// "9007". The avatar number goes in as text, the player number as a number. The point flag and PVP
// experience are not zero, so a test can see where the reader clears them.
Json::Value friendEntry(int number, bool inUse) {
    Json::Value f(Json::objectValue);
    f["slPlayerUniqueNumber"] = number;
    f["wstrNickName"] = "friend" + std::to_string(number);
    f["sl64AvatarUniqueNumber"] = std::to_string(9000 + number);
    f["slAvatarXmlUnique"] = 5;
    f["ucUseFlag"] = inUse ? 1 : 0;
    f["ucPointFlag"] = 1;
    f["slPVPExp"] = 40;
    return f;
}

// Numbers friends from 1 and recommended players from 101, so playerUniqueNumber alone tells which
// array a shown entry came from. inUse holds friend numbers, not array positions: {1, 3} marks
// friend1 and friend3.
Json::Value reply(int friends, int recommended, std::vector<int> inUse = {}) {
    Json::Value r(Json::objectValue);
    r["friend"] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= friends; ++i)
        r["friend"].append(friendEntry(i, std::find(inUse.begin(), inUse.end(), i) != inUse.end()));
    r["recommend"] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= recommended; ++i) {
        // Recommended entries are made in use, with a point flag and PVP experience, so the zeros
        // expected later can only come from the reader's own clearing.
        Json::Value f = friendEntry(100 + i, true);
        f["ucPointFlag"] = 1;
        r["recommend"].append(f);
    }
    return r;
}

// The name ends in a space because the reader puts a number straight after it, as in "Wanderer 3".
// The card's id 6 and experience 77 come back as avatarXmlUnique and avatarExp of a system friend.
ReinforcementList::Sources sources() {
    ReinforcementList::Sources s;
    s.systemName = "Wanderer ";
    s.systemCard = [] {
        _ST_AVATAR card;
        card.cardId = 6;
        card.exp = 77;
        return card;
    };
    return s;
}

TEST(ReinforcementListRead, AFullPageShowsFiftyFriendsTheRecommendedAndOneSystemFriend) {
    // 50 of the 51 friends are shown, then 2 recommended players, then 1 system friend, which
    // brings the last two groups to three: 50 + 2 + 1 = 53.
    const ReinforcementList::Page page = ReinforcementList::read(reply(51, 2), sources());
    ASSERT_EQ(page.shown.size(), 53u);
    EXPECT_TRUE(page.more);
    // This counts the friends received, so it is one more than the 50 shown.
    EXPECT_EQ(page.friendCount, 51u);
    EXPECT_EQ(page.shown[49].playerUniqueNumber, 50) << "the 51st friend only tells of a next page";
    EXPECT_EQ(page.shown[50].playerUniqueNumber, 101);
    EXPECT_EQ(page.shown[51].playerUniqueNumber, 102);
    const _ST_FRIEND& system = page.shown[52];
    // The number is the place among the three, not a count of system friends: with two recommended
    // players ahead, the single system friend is number 3.
    EXPECT_EQ(system.nickName, "Wanderer 3");
    EXPECT_EQ(system.playerUniqueNumber, 0);
    EXPECT_EQ(system.avatarUniqueNumber, 0);
    EXPECT_EQ(system.avatarXmlUnique, 6);
    EXPECT_EQ(system.avatarExp, 77);
    // Recommended players are never in use, owe no points and carry no PVP level.
    for (int i = 50; i < 53; ++i) {
        EXPECT_EQ(page.shown[static_cast<std::size_t>(i)].friendType, ReinforcementList::kRecommended) << i;
        EXPECT_EQ(page.shown[static_cast<std::size_t>(i)].useFlag, 0) << i;
        EXPECT_EQ(page.shown[static_cast<std::size_t>(i)].pointFlag, 0) << i;
        EXPECT_EQ(page.shown[static_cast<std::size_t>(i)].pvpExp, 0) << i;
    }
    // Page 0 has 53 entries and a next-page row, 54 in all. A later page adds the previous-page
    // row and comes to 55.
    EXPECT_EQ(ReinforcementList::rows(0, page.more, page.shown.size()), 54);
    EXPECT_EQ(ReinforcementList::rows(1, page.more, page.shown.size()), 55);
}

TEST(ReinforcementListRead, FriendsInUseComeLastAndNullEntriesArePassedOver) {
    // Friends 1 and 3 are in use. The null and the plain text added below are not objects and must
    // neither take a row nor stop the reading.
    Json::Value r = reply(4, 0, {1, 3});
    r["friend"].append(Json::Value());
    r["friend"].append("not a friend");
    r["recommend"].append(Json::Value());
    const ReinforcementList::Page page = ReinforcementList::read(r, sources());
    std::vector<std::string> names;
    for (const _ST_FRIEND& f : page.shown) names.push_back(f.nickName);
    // Without recommended players all three system friends appear, numbered 1 to 3, and stand
    // ahead of the friends in use.
    EXPECT_EQ(names, (std::vector<std::string>{"friend2", "friend4", "Wanderer 1", "Wanderer 2", "Wanderer 3",
                                               "friend1", "friend3"}));
    EXPECT_FALSE(page.more);
    // The reply has no slGetFriendPoint, and the missing figure stays apart from a figure of zero.
    EXPECT_FALSE(page.friendPoints.has_value());
    EXPECT_EQ(page.shown.back().friendType, ReinforcementList::kFriend);
}

TEST(ReinforcementListRead, AnEmptyFirstPageShowsOnlyTheRecommendedAndSystemFriends) {
    Json::Value r = reply(0, 3);
    // The figure is given as text and must still be read as the number 12.
    r["slGetFriendPoint"] = "12";
    const ReinforcementList::Page page = ReinforcementList::read(r, sources());
    // Three recommended players fill the three places, so no system friend is added.
    ASSERT_EQ(page.shown.size(), 3u);
    EXPECT_EQ(page.shown[2].playerUniqueNumber, 103);
    EXPECT_EQ(page.friendPoints.value_or(-1), 12);
    // A reply without the arrays at all reads as an empty page.
    EXPECT_EQ(ReinforcementList::read(Json::Value(Json::objectValue), sources()).shown.size(), 3u);
}

TEST(ReinforcementListRows, PageRowsLeadAndCloseTheList) {
    // entry is an index into the shown entries, or -1 for a row that holds none. On page 0 row and
    // entry agree; on later pages the previous-page row shifts entries by one. With 53 entries on
    // page 2 and more to come, row 0 is Previous, rows 1 to 53 are entries 0 to 52, and row 54 is
    // Next.
    const struct {
        const char* name;
        int row, page;
        bool more;
        std::size_t entries;
        Kind kind;
        int entry;
    } cases[] = {
        {"the first page's first row", 0, 0, true, 53, Kind::Entry, 0},
        {"the first page's last entry", 52, 0, true, 53, Kind::Entry, 52},
        {"the next-page row", 53, 0, true, 53, Kind::Next, -1},
        {"past the list", 54, 0, true, 53, Kind::None, -1},
        {"a later page starts with the previous row", 0, 1, false, 9, Kind::Previous, -1},
        {"its entries move down a row", 1, 1, false, 9, Kind::Entry, 0},
        {"its last entry", 9, 1, false, 9, Kind::Entry, 8},
        {"no next row without more pages", 10, 1, false, 9, Kind::None, -1},
        {"a middle page has both", 54, 2, true, 53, Kind::Next, -1},
        {"a negative row", -1, 0, false, 3, Kind::None, -1},
    };
    for (const auto& c : cases) {
        const ReinforcementList::Row row = ReinforcementList::rowAt(c.row, c.page, c.more, c.entries);
        EXPECT_EQ(row.kind, c.kind) << c.name;
        EXPECT_EQ(row.entry, c.entry) << c.name;
    }
}

TEST(ReinforcementListPoints, TheCardsLevelsDecideOnTheDeviceAndTheServerElsewhere) {
    // This local hides the function of the same name. Its avatar number is set to 11 because an
    // entry with 0 counts as a system friend, which earns nothing.
    _ST_FRIEND friendEntry;
    friendEntry.avatarUniqueNumber = 11;
    _ST_FRIEND recommended = friendEntry;
    recommended.friendType = ReinforcementList::kRecommended;
    _ST_FRIEND spent = friendEntry;
    spent.pointFlag = 1;
    _ST_FRIEND system = recommended;
    system.avatarUniqueNumber = 0;
    // For publishers 0 and 1 the levels decide, and the server figure of 99 is there to show that
    // it is ignored. For publisher 2 the server figure counts and the levels do not. A recommended
    // player gets half, rounded down: 15 gives 7 and 9 gives 4. A negative figure ends as 0.
    const struct {
        const char* name;
        const _ST_FRIEND& entry;
        int publisher, own, level, server, points;
    } cases[] = {
        {"leader level 30, friend level 20", friendEntry, 1, 30, 20, 99, 15},
        {"a recommended player", recommended, 1, 30, 20, 99, 7},
        {"friend level 60", friendEntry, 1, 30, 60, 99, 0},
        {"the maker's edition too", friendEntry, 0, 30, 21, 99, 14},
        {"points spent today", spent, 1, 30, 20, 99, 0},
        {"a system friend", system, 1, 30, 1, 99, 0},
        {"another edition takes the server's", friendEntry, 2, 30, 60, 8, 8},
        {"and halves it for a recommended player", recommended, 2, 30, 60, 9, 4},
        {"a negative server figure", friendEntry, 2, 30, 20, -3, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReinforcementList::friendPoints(c.entry, c.publisher, c.own, c.level, c.server), c.points) << c.name;
}

}  // namespace
