// The mailbox's rules without the screen: which entries are listed and with what text, the check
// list's number list, the news buttons, the gift texts and ages, what a collected gift credits and
// says (caps included), the collect-all summary and which links open.

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

#include "engine/Log.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/social/MailboxRules.h"

namespace {

using mailboxrules::CheckList;

// The string table stands in as the key in brackets followed by its arguments' formats.
std::string textOf(const std::string& key) {
    // A fixed word marks contents that could not be read, so the tables below can tell that case
    // from a message that is not listed.
    if (key == "MessageContentsError") return "ERROR";
    // The formats have to match the arguments the rules pass, in type and order: here three texts
    // and then a number.
    if (key == "BoastGetSoul") return "%s got %s (%s) +%d";
    if (key == "BoastNewMapClear") return "%s cleared %s +%d";
    // rfind with position 0 looks only at the start of the text, so this is a "starts with" test.
    if (key.rfind("BoastReplyType", 0) == 0) return key + " +%d";
    if (key == "BoastUsingFriend2") return "friend %d";
    if (key == "BoastGuildJoin") return "join %s";
    if (key == "BoastGuildDeport") return "left %s";
    if (key == "BoastGuildDutyAppointment") return "%s is %s";
    if (key.rfind("RewardsType", 0) == 0) return key + " %d";
    if (key == "strGiftShieldErr" || key == "strGiftExpandSlotErr") return key + " %d";
    if (key == "GiftBoxDailyRankingGift") return "daily %d";
    if (key == "GiftBoxSendRazideRade") return "soul %d";
    if (key == "strCardText") return "%d cards";
    // A key without a format comes back unchanged, so an expected text such as
    // "GiftBoxDailyFreeGift" is the key itself.
    return key;
}

mailboxrules::MessageLookups lookups() {
    mailboxrules::MessageLookups l;
    l.text = &textOf;
    // Types 0 to 2 have points; type 2 pays 5 on receipt.
    l.points = {{10, 5, 10}, {20, 10, 20}, {0, 0, 5}};
    l.card = [](int id) -> std::optional<std::pair<std::string, std::string>> {
        // Card 7 is the only one known, so "Mika]]-[[8" takes the path of an unknown card.
        if (id != 7) return std::nullopt;
        return std::make_pair(std::string("Wolf"), std::string("S"));
    };
    l.fieldName = [](int map) -> std::optional<std::string> {
        // Likewise map 3 is the only one with a name, and map 4 gives the error text.
        if (map != 3) return std::nullopt;
        return std::string("Forest");
    };
    l.positionName = [](int position) { return "rank" + std::to_string(position); };
    // The brackets make the filter visible: in the table "hi there" comes back bracketed, while
    // the nicknames inside the formatted messages do not.
    l.filter = [](const std::string& text) { return "[" + text + "]"; };
    return l;
}

// There are two kinds of failure: contents that cannot be read are still listed, with the error
// text, while nullopt keeps the entry out of the list.
TEST(MailboxMessageText, EachTypeHasItsTextAndSomeAreNotListed) {
    const struct {
        int type;
        const char* content;
        std::optional<std::string> shown;
    } cases[] = {
        {0, "hi there", "[hi there]"},
        {2, "Mika]]-[[7", "Mika got Wolf (S) +0"},
        {2, "Mika]]-[[8", "ERROR"},  // a card the table does not know
        {2, "Mika 7", "ERROR"},      // no separator
        {2, "]]-[[7", "ERROR"},      // no nickname
        {6, "Mika]]-[[3", "Mika cleared Forest +0"},
        {6, "Mika]]-[[4", "ERROR"},
        // The number is the one after the last separator.
        {11, "Mika]]-[[9]]-[[2", "BoastReplyType2 +5"},
        {11, "Mika]]-[[5", std::nullopt},  // an answer kind the point table lacks
        {11, "Mika", "ERROR"},
        {12, "]]-[[4", "friend 4"},
        {12, "4", "ERROR"},
        {13, "Mika", "join Mika"},
        {13, "", "ERROR"},
        {14, "Mika]]-[[2", "Mika is rank2"},
        {14, "Mika]]-[[0", "ERROR"},
        {16, "Mika", "left Mika"},
        {1, "x", std::nullopt},
        {5, "x", std::nullopt},
        {7, "x", std::nullopt},
        {10, "x", std::nullopt},
        {15, "x", std::nullopt},
        {17, "x", std::nullopt},
    };
    const auto l = lookups();
    // In the answers of type 11 the number picks the row of the point table: 2 finds {0, 0, 5} and
    // shows +5, while 5 lies past the three rows and is not listed. Type 6 has no row either, yet
    // its message stays and shows +0.
    for (const auto& c : cases) EXPECT_EQ(mailboxrules::messageText(c.content, c.type, l), c.shown) << c.type << " " << c.content;
}

TEST(MailboxNews, TheButtonFollowsThePointTable) {
    // The index is the message type. Types 1 and 2 have the same points, so their different
    // buttons (0 and 109) come from the type alone.
    const std::vector<_ST_MESSAGEINFO> points = {{10, 0, 0}, {0, 5, 0}, {0, 5, 0}, {0, 0, 7}};
    const struct {
        int type, button;
        bool giftIcon;
    } cases[] = {
        {11, 105, true},  // collect
        {9, 107, true},   // not in the table: delete
        {3, 109, true},   // pays on receipt: answer
        {2, 109, false},  // a new card's boast with reply points: answer
        {0, 107, false},  // no points either way: delete
        {1, 0, false},    // reply points only, not a card boast: nothing
    };
    for (const auto& c : cases) {
        // Types 9 and 11 lie past the end of the four rows, so the type has to be checked against
        // the table's size before it is used as an index.
        EXPECT_EQ(mailboxrules::newsButton(c.type, points), c.button) << c.type;
        EXPECT_EQ(mailboxrules::newsShowsGiftIcon(c.type, points), c.giftIcon) << c.type;
    }
}

TEST(MailboxCheckList, TheNumbersGoInSlotOrderJoinedByColons) {
    CheckList checks;
    EXPECT_EQ(checks.numberList(), "");
    EXPECT_FALSE(checks.any());
    // Select all of four, then uncheck the second.
    const int numbers[] = {11, 22, 33, 44};
    // check() takes the slot on the page and the entry's number; the slot decides the order and
    // the number is what gets listed.
    for (std::size_t slot = 0; slot < 4; ++slot) checks.check(slot, numbers[slot]);
    // toggle() returns the new state: false here because slot 1 was checked, true below for slots
    // that were clear.
    EXPECT_FALSE(checks.toggle(1, 22));
    EXPECT_EQ(checks.numberList(), "11:33:44");
    // Checked out of order, listed in slot order.
    checks.clear();
    EXPECT_TRUE(checks.toggle(6, 70));
    EXPECT_TRUE(checks.toggle(2, 30));
    EXPECT_EQ(checks.numberList(), "30:70");
    EXPECT_TRUE(checks.isChecked(6));
    // A slot past the page changes nothing.
    EXPECT_FALSE(checks.toggle(mailboxrules::kPageSize, 5));
    EXPECT_EQ(checks.numberList(), "30:70");
}

TEST(MailboxCheckList, AFullPageListsEachNumberOnce) {
    CheckList checks;
    std::string expected;
    for (std::size_t slot = 0; slot < mailboxrules::kPageSize; ++slot) {
        checks.check(slot, static_cast<int>(slot) + 100);
        // The colon goes before each number but the first, so the list neither starts nor ends
        // with one.
        expected += (slot ? ":" : "") + std::to_string(slot + 100);
    }
    EXPECT_EQ(checks.numberList(), expected);
}

// The number in the text comes from different places: type 14 takes it from the content ("3"),
// type 17 from the parameter (40), and type 21 appends the content to the key. Type 1000 shows the
// content as it was sent.
TEST(MailboxGiftText, EachGiftTypeHasItsTextAndAnUnknownOneIsLogged) {
    const struct {
        int type;
        const char* content;
        int param;
        const char* shown;
    } cases[] = {
        {0, "", 0, "GiftBoxDailyFreeGift"},
        {10, "", 0, "GiftBoxPostOnFrinedWallAskreturn "},
        {14, "3", 0, "daily 3"},
        {17, "", 40, "soul 40"},
        {21, "2", 0, "GiftBoxPackageItem2"},
        {21, "", 0, "GiftBoxPackageItem"},
        {27, "", 0, "GiftBoxDailyMissionRankNClearReward"},
        {1000, "as sent", 0, "as sent"},
    };
    for (const auto& c : cases) EXPECT_EQ(mailboxrules::giftText(c.content, c.type, c.param, &textOf), c.shown) << c.type;
    // The log's history is shared, so it is cleared first; the two entries counted below then
    // belong to types 22 and 31.
    engine::Log::clearHistory();
    EXPECT_EQ(mailboxrules::giftText("x", 22, 0, &textOf), "");
    EXPECT_EQ(mailboxrules::giftText("x", 31, 0, &textOf), "");
    EXPECT_EQ(engine::Log::history().size(), 2u);
}

TEST(MailboxGiftAge, AReceivedGiftGoesAfterFourteenDays) {
    constexpr std::int64_t day = 86400, now = 100 * day;
    // The limit is inclusive: a gift exactly 14 days old is still listed, and one of 15 days is
    // not.
    EXPECT_TRUE(mailboxrules::giftListed(true, now - 14 * day, now));
    EXPECT_FALSE(mailboxrules::giftListed(true, now - 15 * day, now));
    // Age does not matter for a gift not yet received, even with a time before zero as here (100 -
    // 400 days).
    EXPECT_TRUE(mailboxrules::giftListed(false, now - 400 * day, now));
}

// Above the cap the balance stops there and the text names the cap: 29990 + 50 would be 30040 and
// becomes 30000. Reaching it exactly is not an overflow: 3180 + 20 = 3200 keeps the normal text.
TEST(MailboxCollectOne, EachKindCreditsItsBalanceWithinItsCap) {
    const struct {
        int kind;
        std::int64_t held, amount, after;
        const char* shown;
    } cases[] = {
        {2, 1000, 500, 1500, "RewardsType2 500"},
        {9, 29990, 50, 30000, "strGiftShieldErr 30000"},
        {9, 100, 50, 150, "RewardsType9 50"},
        {10, 3190, 20, 3200, "strGiftExpandSlotErr 3200"},
        {10, 3180, 20, 3200, "RewardsType10 20"},
        {0, 10, 5, 15, "RewardsType0 5"},
    };
    for (const auto& c : cases) {
        ZQUserCommonData profile;
        // The same starting value goes into each balance, so a row need not say which one its kind
        // credits.
        profile.SetGameMoney(static_cast<std::int32_t>(c.held));
        profile.SetShieldItem(static_cast<std::int32_t>(c.held));
        // The slot maximum is a std::int16_t, so "held" has to stay at 32767 or below in each row,
        // whatever its kind.
        profile.SetCardSlotMax(static_cast<std::int16_t>(c.held));
        profile.SetRazideRadeCount(static_cast<std::int32_t>(c.held));
        const mailboxrules::Collected got = mailboxrules::collectGift(profile, c.kind, c.amount, &textOf);
        // change is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(got.change) << c.kind;
        EXPECT_EQ(got.change->after, c.after) << c.kind << " " << c.held;
        EXPECT_EQ(got.text, c.shown) << c.kind << " " << c.held;
    }
}

TEST(MailboxCollectOne, AKindAboveTenChangesNothingAndSaysNothing) {
    ZQUserCommonData profile;
    profile.SetGameMoney(70);
    // -1 stands for the other end of the range: a negative kind is turned down like one above ten.
    for (int kind : {11, 13, 99, -1}) {
        const mailboxrules::Collected got = mailboxrules::collectGift(profile, kind, 500, &textOf);
        EXPECT_FALSE(got.change) << kind;
        EXPECT_EQ(got.text, "") << kind;
    }
    EXPECT_EQ(profile.GetGameMoney(), 70);
}

// The reply mixes two sorts of numbers: money and souls are amounts to add (100 + 500 = 600),
// while shields and slots are balances after the gift, so the gift is the difference (60 - 10 =
// 50).
TEST(MailboxCollectAll, TheSummaryListsEachKindOnceInOrder) {
    ZQUserCommonData profile;
    ZQcardInfoData cards;
    profile.SetGameMoney(100);
    profile.SetShieldItem(10);
    profile.SetCardSlotMax(80);
    Json::Value reply;
    reply["slGameMoney"] = 500;
    reply["slSoulCount"] = 3;
    reply["slFriendPoint"] = 0;  // nothing of this kind
    reply["ssShield"] = 60;      // the balance after
    reply["ssAvatarSlotMax"] = 70;  // below the capacity: not a gift
    const mailboxrules::CollectedAll all = mailboxrules::collectAll(profile, cards, reply, &textOf);
    // Souls come before money although they were set after it in the reply: the order is the
    // summary's own.
    EXPECT_EQ(all.summary(), "3 strRazideRadeText, 500 strGameMoneyText, 50 strShieldItemText");
    EXPECT_EQ(profile.GetGameMoney(), 600);
    EXPECT_EQ(profile.GetShieldItem(), 60);
    // A balance below the one held must not lower it: 70 leaves the 80 slots as they are.
    EXPECT_EQ(profile.GetCardSlotMax(), 80);
    // Souls, money and shields each leave a change; the zero friend points and the smaller slot
    // maximum leave none.
    EXPECT_EQ(all.changes.size(), 3u);
}

TEST(MailboxCollectAll, NothingCollectedMakesAnEmptySummary) {
    ZQUserCommonData profile;
    ZQcardInfoData cards;
    Json::Value reply(Json::objectValue);
    // An empty card list has to count as no cards, without a "0 cards" in the summary.
    reply["avatar"] = Json::Value(Json::arrayValue);
    const mailboxrules::CollectedAll all = mailboxrules::collectAll(profile, cards, reply, &textOf);
    EXPECT_EQ(all.summary(), "");
    EXPECT_TRUE(all.changes.empty());
}

TEST(MailboxLink, OnlyWebLinksOfSixCharactersOrMoreOpen) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://a.b/c", true}, {"http://x.y", true},     {"HTTPS://A.B", true}, {"ftp://x/y", false},
        {"javascript:alert(1)", false}, {"http:", false}, {"", false},          {"file:///etc/passwd", false},
    };
    for (const auto& c : cases) EXPECT_EQ(mailboxrules::linkOpens(c.url), c.opens) << c.url;
}

}  // namespace
