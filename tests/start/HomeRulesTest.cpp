// The home screen's pure rules: where a daily-bonus row goes, the notice text's line repair, how
// long ago a history entry reads, the stored name of a banner picture and the reading of a history
// entry whose keys may be missing.

#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/JsonParse.h"
#include "common/TimeZoneGuard.h"
#include "game/zq/ui/home/PvpHistoryEntry.h"
#include "game/zq/ui/home/ZQMainMiddleDialog.h"
#include "platform/Timer.h"

namespace {

// The four indices are the first and last of each group, where an error of one would show. The
// expected tags fit a count by fifteens: group tag (index / 15 + 1) * 1000 and cell tag (index %
// 15 + 1) * 1000. Index 14 gives 1000 and 15000, index 15 moves on to 2000 and starts again at
// cell 1000.
TEST(HomeRules, BonusRowsFillTwoGroupsOfFifteenCells) {
    const struct {
        int index;
        int group;
        int cell;
    } cases[] = {{0, 1000, 1000}, {14, 1000, 15000}, {15, 2000, 1000}, {29, 2000, 15000}};
    for (const auto& c : cases) {
        const homerules::BonusCell where = homerules::bonusCell(c.index);
        EXPECT_EQ(where.groupTag, c.group) << c.index;
        EXPECT_EQ(where.cellTag, c.cell) << c.index;
    }
}

// A space goes between a line feed and a carriage return that directly follows it; other text
// stays as it is. In "\n\n\r\r" just the middle two characters form such a pair, so one space is
// added. The row with two pairs shows that the scan carries on behind an inserted space and still
// finds the second pair.
TEST(HomeRules, NoticeRepairGoesOnAfterWhatItInserted) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\n\rb", "a\n \rb"},
        {"\n\r\n\r", "\n \r\n \r"},
        {"\n\n\r\r", "\n\n \r\r"},
        {"plain\ntext\r", "plain\ntext\r"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(homerules::repairNoticeLines(c.in), c.out) << c.in;
}

// The result has three meanings: -1 for an earlier time on the same calendar day, a positive
// number of days, and 0 for now or later. Whole days of 24 hours are counted, so 30 hours give 1
// and 50 hours give 2, but an earlier date never gives 0: yesterday 18:00 is 15 hours back and
// still reads as 1.
TEST(HomeRules, HistoryDatesReadTodayDaysBeforeOrNothing) {
    // Declared before the first date text is converted and kept to the end of the test, so that
    // now and the dates in the table are converted under the same guard.
    testing_support::TimeZoneGuard zone;
    const Timer::Time now = Timer::convertString2time_t("2026-01-05 09:00:00");
    const struct {
        const char* date;
        int days;
    } cases[] = {
        {"2026-01-05 08:00:00", -1},  // today
        {"2026-01-04 18:00:00", 1},   // yesterday, less than a day ago: one day
        {"2026-01-02 09:00:00", 3},
        {"2026-01-04 03:00:00", 1},   // 30 hours ago
        {"2026-01-03 07:00:00", 2},   // 50 hours ago
        {"2026-01-05 09:00:00", 0},   // now: nothing
        {"2026-01-06 09:00:00", 0},   // the future: nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(homerules::historyDaysAgo(Timer::convertString2time_t(c.date), now), c.days) << c.date;
}

// The name is the text after the last slash with "ZQ/" put in front. A query stays part of it, as
// in "ZQ/b.png?x=1". Where nothing usable remains, after a closing slash, for ".." or for an empty
// address, the result is the empty string and not a bare "ZQ/", so a caller can test for it.
TEST(HomeRules, BannerPicturesAreStoredUnderPlainNamesOnly) {
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"http://127.0.0.1:8000/ZQ/Image/banner/b.png", "ZQ/b.png"},
        {"http://127.0.0.1:8000/b.png?x=1", "ZQ/b.png?x=1"},
        {"http://127.0.0.1:8000/banner/", ""},
        {"http://127.0.0.1:8000/banner/..", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZQMainMiddleDialog::bannerFileName(c.url), c.name) << c.url;
}

TEST(HomeRules, HistoryEntriesReadWhatTheyHold) {
    testing_support::TimeZoneGuard zone;
    const Json::Value full = testing_support::parseJson(
        R"({"slEnemyPlayerUniqueNumber": 7, "ssPVPType": 3, "ssActionType": 2, "slActionData": 41,
            "dtDate": "2026-01-04 18:30:00", "ssTournamentWinCount": 5, "ssSinglecombatWinCount": 9,
            "slMinAttack": 10, "slMaxAttack": 20, "ucUserPictureOpen": 0, "wstrUserURL": "http://x/p.png",
            "AvatarInfo": {"wstrNickName": "Jun", "slAvatarXmlUnique": 2, "sl64UID": "881"}})");
    // The second argument answers whether a social id belongs to a friend. Here it says no to any
    // id, and ucUserPictureOpen is 0, so the picture address has to be dropped.
    const _ST_PVP_HISTORY closed = _ST_PVP_HISTORY::read(full, [](const std::string&) { return false; });
    EXPECT_EQ(closed.enemy.playerUniqueNumber, 7);
    EXPECT_TRUE(closed.tournament());
    EXPECT_EQ(closed.enemy.wins, 5) << "a tournament entry reads the tournament counts";
    EXPECT_EQ(closed.enemy.nickName, "Jun");
    EXPECT_EQ(closed.enemy.leaderCardId, 2);
    EXPECT_EQ(closed.date, Timer::convertString2time_t("2026-01-04 18:30:00"));
    EXPECT_EQ(closed.enemy.pictureURL, "") << "a closed picture of a stranger is not kept";
    // The same entry is read again and just the answer for id "881" changes, so the kept picture
    // can come from nothing but the friend check. The id is the sl64UID text inside AvatarInfo.
    const _ST_PVP_HISTORY known = _ST_PVP_HISTORY::read(full, [](const std::string& id) { return id == "881"; });
    EXPECT_EQ(known.enemy.pictureURL, "http://x/p.png") << "a friend's picture is kept";

    // Four shapes that lack the keys: an empty object, an AvatarInfo that is a number, a null
    // document and an array. JsonCpp fails when a key is looked up in a number or an array, so
    // read has to look at the kind of value first. The predicate is null too, so these entries
    // must be read without calling it.
    for (const char* text : {"{}", R"({"AvatarInfo": 3})", "null", "[1]"}) {
        const _ST_PVP_HISTORY empty = _ST_PVP_HISTORY::read(testing_support::parseJson(text), nullptr);
        EXPECT_EQ(empty.enemy.nickName, "") << text;
        EXPECT_EQ(empty.pvpType, 0) << text;
        EXPECT_EQ(empty.date, 0) << text;
    }
}

// Publisher 0 hides the shortcut even for login type 3, and publisher 2 shows it even for type 0.
// The login type decides for publisher 1 alone, where 3 shows the shortcut and 0 or 1 greys it.
TEST(HomeRules, InvitationsDependOnPublisherAndSignIn) {
    using homerules::Shortcut;
    const struct {
        int publisher;
        int loginType;
        Shortcut shows;
    } cases[] = {
        {0, 3, Shortcut::Hidden}, {0, 0, Shortcut::Hidden},  // no invitations at all
        {1, 0, Shortcut::Greyed}, {1, 1, Shortcut::Greyed},  // a guest or another sign-in
        {1, 3, Shortcut::Shown},  {2, 0, Shortcut::Shown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(homerules::invitationShortcut(c.publisher, c.loginType), c.shows)
            << "publisher " << c.publisher << ", login type " << c.loginType;
}

// Types 3 and 4 start at button 105, types 1 and 2 at 107, and action 2 adds one. The icon is 204
// for types 1 and 3, and 205 for 2 and 4. Type 3 with action 2 therefore gives button 106 and icon
// 204.
TEST(HomeRules, HistoryOutcomesPickTheirButtonsIconsAndMarks) {
    const struct {
        int pvpType;
        int actionType;
        int button;
        int icon;
    } rows[] = {
        {1, 1, 107, 204}, {1, 2, 108, 204}, {2, 1, 107, 205}, {2, 2, 108, 205},
        {3, 1, 105, 204}, {3, 2, 106, 204}, {4, 1, 105, 205}, {4, 2, 106, 205},
    };
    for (const auto& c : rows) {
        EXPECT_EQ(homerules::historyOutcomeButton(c.pvpType, c.actionType), c.button) << c.pvpType << "/" << c.actionType;
        EXPECT_EQ(homerules::historyKindIcon(c.pvpType), c.icon) << c.pvpType;
    }

    // With a positive material id that the table knows, the mark runs from 202 by type and then by
    // action: type 4 with action 2 is 202 + 2 + 1 = 205. A negative id, a zero or a card not found
    // gives 206 whatever the outcome was.
    const struct {
        int pvpType;
        int actionType;
        int actionData;
        bool cardFound;
        int mark;
    } details[] = {
        {3, 1, 6001, true, 202}, {3, 2, 6001, true, 203},
        {4, 1, 6001, true, 204}, {4, 2, 6001, true, 205},
        {4, 2, -6001, true, 206},  // lost, nothing taken
        {3, 1, 6001, false, 206},  // a material the table lacks
        {4, 1, 0, true, 206},      // no material at all
    };
    for (const auto& c : details)
        EXPECT_EQ(homerules::tournamentDetailMark(c.pvpType, c.actionType, c.actionData, c.cardFound), c.mark)
            << c.pvpType << "/" << c.actionType << "/" << c.actionData << "/" << c.cardFound;
}

}  // namespace
