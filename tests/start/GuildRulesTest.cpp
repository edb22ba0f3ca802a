// The guild screens' own rules: the order-book countdown in closed form, what the no-guild
// screen does with each check result, which guild web page may open, and who may leave.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/zq/ui/guild/GuildCheckAnswer.h"
#include "game/zq/ui/guild/GuildOrderBookCountdown.h"
#include "game/zq/ui/guild/GuildWebPage.h"
#include "game/zq/ui/guild/ZQGuildMenuAllianceMenuMiddleDialog.h"

namespace {

// Checks the rules as plain calls with values in and a result out, with no screen, layout or
// network set up. Most tests walk a table in which each row holds the inputs and the expected
// result. The loops use non-fatal checks with a label, so one failing row is named and the rows
// after it still run. The tests share only the two time constants below and can run in any order.
constexpr std::int64_t kHour = 3600;
// This is exactly 61375 periods of eight hours, so kBase % (8 * kHour) is 0 and the never-used row
// expects a full 28800 seconds.
constexpr std::int64_t kBase = 1767600000;  // a server time

// The remain is the period less the time since the last use modulo the period. Three periods and
// 10 seconds leave 28800 - 10 = 28790. Exactly one period gives 28800 and not 0, since the count
// has moved on to the next book. A period of 0 and a last use in the future both give no value.
TEST(GuildOrderBookCountdown, CountsToTheNextRecoveryAfterNow) {
    struct Case {
        const char* what;
        std::int64_t now, lastUse, period;
        std::optional<std::int64_t> remain;
    };
    const Case cases[] = {
        {"just used", kBase, kBase, 8 * kHour, 8 * kHour},
        {"one second after use", kBase + 1, kBase, 8 * kHour, 8 * kHour - 1},
        {"a book came on the dot", kBase + 8 * kHour, kBase, 8 * kHour, 8 * kHour},
        {"three periods and a bit later", kBase + 3 * 8 * kHour + 10, kBase, 8 * kHour, 8 * kHour - 10},
        {"never used (date 0) counts from 0 like any date", kBase, 0, 8 * kHour, 8 * kHour - kBase % (8 * kHour)},
        {"recovery hours 0: no countdown", kBase, kBase - 100, 0, std::nullopt},
        {"a last use ahead of now", kBase, kBase + 5, 8 * kHour, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guildorderbook::secondsToNext(c.now, c.lastUse, c.period), c.remain) << c.what;
}

// 3725 is 3600 + 2 * 60 + 5. Hours do not roll over into days, so 90059 seconds stay 25 hours, 0
// minutes and 59 seconds.
TEST(GuildOrderBookCountdown, SplitsTheRemainIntoHoursMinutesAndSeconds) {
    const guildorderbook::Clock clock = guildorderbook::split(3725);
    EXPECT_EQ(clock.hours, 1);
    EXPECT_EQ(clock.minutes, 2);
    EXPECT_EQ(clock.seconds, 5);
    const guildorderbook::Clock day = guildorderbook::split(25 * kHour + 59);
    EXPECT_EQ(day.hours, 25);
    EXPECT_EQ(day.minutes, 0);
    EXPECT_EQ(day.seconds, 59);
}

// The same result can mean different things for the two checks: 10004 says already joined for
// Create but nothing for Join, and 10008 the reverse. Results outside the known ones, such as 0
// and -1, lead to Nothing.
TEST(GuildCheckAnswer, EachResultLeadsWhereTheCheckSays) {
    using guildcheck::Answer;
    using guildcheck::Check;
    // The button is compared even when no message is shown, so answers of kind GoOn and Nothing
    // must keep 105. Only the already-joined message uses 107.
    struct Case {
        Check check;
        std::int64_t result;
        Answer::Kind kind;
        const char* key;
        bool level;
        int button;
    };
    const Case cases[] = {
        {Check::Create, 1, Answer::Kind::GoOn, "", false, 105},
        {Check::Join, 1, Answer::Kind::GoOn, "", false, 105},
        {Check::Create, 10012, Answer::Kind::Message, "strGuildCreateError24Hour", false, 105},
        {Check::Join, 10012, Answer::Kind::Message, "strGuildJoinError24Hour", false, 105},
        {Check::Create, 10002, Answer::Kind::Message, "strGuildCreateError", true, 105},
        {Check::Join, 10002, Answer::Kind::Message, "strGuildJoinError", true, 105},
        {Check::Create, 10003, Answer::Kind::Message, "strUseRazideRadeError", false, 105},
        {Check::Join, 10003, Answer::Kind::Nothing, "", false, 105},
        {Check::Create, 10004, Answer::Kind::Message, "strGuildAlreadyJoin", false, 107},
        {Check::Join, 10004, Answer::Kind::Nothing, "", false, 105},
        {Check::Create, 10008, Answer::Kind::Nothing, "", false, 105},
        {Check::Join, 10008, Answer::Kind::Message, "strGuildAlreadyJoin", false, 107},
        {Check::Create, 0, Answer::Kind::Nothing, "", false, 105},
        {Check::Join, -1, Answer::Kind::Nothing, "", false, 105},
    };
    for (const Case& c : cases) {
        const Answer answer = guildcheck::answerOf(c.check, c.result);
        const std::string what = (c.check == Check::Create ? "create " : "join ") + std::to_string(c.result);
        EXPECT_EQ(answer.kind, c.kind) << what;
        EXPECT_EQ(answer.key, c.key) << what;
        EXPECT_EQ(answer.withLevelLimit, c.level) << what;
        EXPECT_EQ(answer.buttonId, c.button) << what;
    }
}

TEST(GuildWebPage, OpensOnlyHttpsPagesAtAListedHost) {
    // The entries are separated by a comma and a space, so the second host matches only if the
    // space is skipped.
    const char* hosts = "guild.example, board.example";
    struct Case {
        const char* base;
        std::optional<std::string> page;
    };
    // Hosts compare without regard to case, yet the page keeps the base as written. The match is
    // on the whole host, so a listed name followed by more labels is refused, as are a user part
    // and a base that already has a query.
    const Case cases[] = {
        {"https://guild.example/board", "https://guild.example/board?slPlayerUniqueNumber=10001&slGuildUniqueNumber=7&ssSecurityKey=4242"},
        {"https://BOARD.example/b", "https://BOARD.example/b?slPlayerUniqueNumber=10001&slGuildUniqueNumber=7&ssSecurityKey=4242"},
        {"http://guild.example/board", std::nullopt},
        {"https://evil.example/board", std::nullopt},
        {"https://guild.example.evil.example/", std::nullopt},
        {"https://user@guild.example/board", std::nullopt},
        {"https://guild.example/board?ssSecurityKey=1", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(guildwebpage::address(c.base, 10001, 7, 4242, hosts), c.page) << c.base;
    EXPECT_EQ(guildwebpage::address("https://guild.example/board", 1, 1, 1, ""), std::nullopt) << "an empty list";
}

// War is decided first: a master alone at war gets AtWar, not MasterAlone. War values 1 and 2
// block leaving, while 3 does not. The member count matters only for position 1, where 1 means
// nobody else is left.
TEST(GuildLeaveRule, NobodyLeavesAtWarAndAMasterOnlyAlone) {
    using Rule = ZQGuildMenuAllianceMenuMiddleDialog::LeaveRule;
    struct Case {
        int position, war, members;
        Rule rule;
    };
    const Case cases[] = {
        {6, 0, 12, Rule::Member},         {2, 0, 12, Rule::Member},     {1, 0, 12, Rule::MasterWithMembers},
        {1, 0, 1, Rule::MasterAlone},     {6, 1, 12, Rule::AtWar},      {6, 2, 12, Rule::AtWar},
        {1, 1, 1, Rule::AtWar},           {1, 3, 2, Rule::MasterWithMembers},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQGuildMenuAllianceMenuMiddleDialog::leaveRuleOf(c.position, c.war, c.members), c.rule)
            << "position " << c.position << " war " << c.war << " members " << c.members;
}

}  // namespace
