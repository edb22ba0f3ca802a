// The invitation screen's pure rules: which social friends are invitable, what a page of them
// shows, the popup of each platform answer to an invitation and the reward message.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/JsonParse.h"
#include "game/zq/ui/home/SnsInviteRules.h"
#include "game/zq/ui/home/ZQJHVMainSNSInviteMiddleDialog.h"

namespace {

// Each test hands plain data to a free function of snsinvite, or to a helper of the dialog class
// called without an instance, and compares what comes back, so no screen, menu or network is
// needed. Replies are written as JSON text and parsed first, while lookups the rules depend on, a
// friend's state or a text by its key, go in as lambdas over local maps. The tests share only this
// builder, whose friends have a supported device unless told otherwise, and can run in any order.
_ST_SNSFRIENDONGAME friendOf(const std::string& id, bool supported = true) {
    _ST_SNSFRIENDONGAME f;
    f.userId = id;
    f.nickname = "nick " + id;
    f.supportedDevice = supported;
    return f;
}

TEST(SnsInviteRules, OnlyFriendsNotPlayingOnSupportedDevicesWithAnIdAreInvitable) {
    // One friend stands for each reason to be dropped: "plays" and "friend" by their state, "old"
    // by its device and the fifth by its empty id. That leaves "a", "sent" and "b".
    const std::vector<_ST_SNSFRIENDONGAME> social = {friendOf("a"), friendOf("plays"), friendOf("friend"),
                                                     friendOf("old", false), friendOf(""), friendOf("sent"),
                                                     friendOf("b")};
    const std::map<std::string, int> states = {{"plays", 1}, {"friend", 2}};
    // An id the map doesn't hold gives 0, the one state here that lets a friend through.
    const auto stateOf = [&](const std::string& id) {
        const auto it = states.find(id);
        return it == states.end() ? 0 : it->second;
    };
    // "gone" is an invited id that belongs to no friend in the list, so it must not add a row.
    const std::vector<_ST_SNSFRIENDONGAME> out = snsinvite::invitableFriends(social, stateOf, {"sent", "gone"});
    // This has to stop the test on a wrong size, because the loop below indexes order, which holds
    // three names.
    ASSERT_EQ(out.size(), 3u);
    // The result keeps the order of the input, and an invited friend stays in its place instead of
    // being removed or moved to the end.
    const char* order[] = {"a", "sent", "b"};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].userId, order[i]);
        // Only the friend the server lists as invited has its button off.
        EXPECT_EQ(out[i].messageBlocked, out[i].userId == "sent") << out[i].userId;
    }
}

TEST(SnsInviteRules, InvitedIdsSkipNullsAndElementsWithoutAnId) {
    const Json::Value reply =
        testing_support::parseJson(R"({"list":[null,{"wstrUserUID":"x"},{"wstrUserUID":null},{"other":1},{"wstrUserUID":""},
                                    {"wstrUserUID":"y"}]})");
    // The comparison is between sets, so the order of the reply's elements doesn't matter.
    EXPECT_EQ(snsinvite::invitedIds(reply), (std::set<std::string>{"x", "y"}));
    // An object list is read as well; a missing or odd "list" gives none.
    EXPECT_EQ(snsinvite::invitedIds(testing_support::parseJson(R"({"list":{"0":{"wstrUserUID":"z"}}})")),
              (std::set<std::string>{"z"}));
    EXPECT_TRUE(snsinvite::invitedIds(testing_support::parseJson(R"({"list":7})")).empty());
    EXPECT_TRUE(snsinvite::invitedIds(testing_support::parseJson("{}")).empty());
}

// Pages count from zero and hold 900 rows. For 901 friends page 1 starts at 900 and has 901 - 900
// = 1 row.
TEST(SnsInviteRules, PagesOfNineHundred) {
    const struct {
        std::size_t total;
        int page;
        // The first index is held to the total: page 5 of 901 would start at 4500 but comes back
        // as 901 with a count of 0.
        std::size_t first, count;
        // Paging depends on the total alone and starts at 901. A next page exists only while first
        // + count is below the total, so page 1 has none at 1800 (900 + 900) but has one at 1801.
        bool paging, previous, next;
    } cases[] = {
        {0, 0, 0, 0, false, false, false},
        {5, 0, 0, 5, false, false, false},
        {900, 0, 0, 900, false, false, false},
        {901, 0, 0, 900, true, false, true},
        {901, 1, 900, 1, true, true, false},
        {1800, 1, 900, 900, true, true, false},
        {1801, 1, 900, 900, true, true, true},
        // A page past the end shows nothing rather than reading past the list.
        {901, 5, 901, 0, true, true, false},
    };
    for (const auto& c : cases) {
        const snsinvite::PageView view = snsinvite::pageOf(c.total, c.page);
        const std::string where = std::to_string(c.total) + "/" + std::to_string(c.page);
        EXPECT_EQ(view.first, c.first) << where;
        EXPECT_EQ(view.count, c.count) << where;
        EXPECT_EQ(view.paging, c.paging) << where;
        EXPECT_EQ(view.previous, c.previous) << where;
        EXPECT_EQ(view.next, c.next) << where;
    }
}

// The code decides first, and the message counts only under -500. The last row shows this: 12345
// with the receiver's message still gets the general failure text.
TEST(SnsInviteRules, EachPlatformAnswerHasItsText) {
    // The two messages to recognise are passed in by the caller, so the rule compares against
    // those strings and not against wording of its own.
    const std::string receiver = "invalid receiver";
    const std::string parameter = "invalid request parameter";
    const struct {
        bool ok;
        int code;
        const char* message;
        const char* key;
        // Only -32 and -31 fill a number into their text: the first takes the 20 of the call
        // below, the second its 3600.
        bool hasArgument;
        int argument;
        // Zero means no follow-up. Success leads on to the reward request and the bad request
        // parameter to the sign-out.
        int retag;
    } cases[] = {
        {true, 0, "", "SNSMessageSuccess", false, 0, snsinvite::kAskReward},
        {false, -500, "invalid receiver", "SNSSendMessageFail-10", false, 0, 0},
        {false, -500, "invalid request parameter", "SNSSendFail-500_InvaildRequestParameter_Text", false, 0,
         snsinvite::kSignOut},
        {false, -500, "something else", "SNSMessageFail", false, 0, 0},
        {false, -33, "", "SNSInviteFail-33", false, 0, 0},
        {false, -32, "", "SNSInviteFail-32", true, 20, 0},
        {false, -31, "", "SNSInviteFail-31", true, 3600, 0},
        {false, -30, "", "SNSInviteFail-30", false, 0, 0},
        {false, -17, "", "SNSInviteFail-17", false, 0, 0},
        {false, -1, "", "SNSMessageFail", false, 0, 0},
        {false, 12345, "invalid receiver", "SNSMessageFail", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Both numbers go in with each row, so the rows expecting 0 also prove that neither leaks
        // into an answer without an argument.
        const snsinvite::KakaoAnswer answer =
            snsinvite::kakaoAnswer(c.ok, c.code, c.message, receiver, parameter, 20, 3600);
        EXPECT_EQ(answer.key, c.key) << c.code << " " << c.message;
        EXPECT_EQ(answer.hasArgument, c.hasArgument) << c.code;
        EXPECT_EQ(answer.argument, c.argument) << c.code;
        EXPECT_EQ(answer.retag, c.retag) << c.code << " " << c.message;
    }
    // A table without the texts matches no message: an empty message is no sign-out.
    EXPECT_EQ(snsinvite::kakaoAnswer(false, -500, "", "", "", 0, 0).key, "SNSMessageFail");
}

// The message is built in two steps. Type 2 with a count of 500 turns "%d money" into "500 money",
// which goes with the 4 friends into the bracketed text, and the thanks follow. Without a reward
// text the whole bracketed part is left out and only the thanks remain.
TEST(SnsInviteRules, RewardMessageNamesTheRewardUnlessItIsOfTypeThree) {
    // Type 3 has a text in this table, so its row proves that the type itself is left out, not
    // that its text was missing.
    const std::map<std::string, std::string> table = {{"SNSInviteRewardsType2", "%d money"},
                                                      {"SNSInviteRewardsType3", "%d nothing"},
                                                      {"SNSInviteRewardsText", "[%d friends, %s]"},
                                                      {"SNSInviteRewardsText2", "thanks"}};
    // A missing key gives an empty string, which is how the rule learns that a type has no text.
    const auto text = [&](const std::string& key) {
        const auto it = table.find(key);
        return it == table.end() ? std::string() : it->second;
    };
    const struct {
        // The reward flag is the string "true", not a JSON boolean; "false" and an absent flag
        // both leave just the thanks.
        const char* reply;
        const char* message;
    } cases[] = {
        {R"({"ucReward":"true","ucParamType":2,"ssRewardCount":500})", "[4 friends, 500 money]thanks"},
        {R"({"ucReward":"true","ucParamType":3,"ssRewardCount":500})", "thanks"},
        {R"({"ucReward":"false","ucParamType":2,"ssRewardCount":500})", "thanks"},
        {R"({"ucParamType":2,"ssRewardCount":500})", "thanks"},
        // A type the table has no text for gives no reward text.
        {R"({"ucReward":"true","ucParamType":9,"ssRewardCount":5})", "thanks"},
        // A count with no type reads as type 0, which has no text either.
        {R"({"ucReward":"true","ssRewardCount":5})", "thanks"},
    };
    // The 4 is the number of friends given by the caller; it isn't read from the reply.
    for (const auto& c : cases)
        EXPECT_EQ(snsinvite::rewardMessage(testing_support::parseJson(c.reply), 4, text), c.message) << c.reply;
}

// The id is percent-encoded before it is appended. Left as it is, the & in "a&b=c d" would end the
// id and begin a second parameter; encoded, it becomes a%26b%3Dc%20d.
TEST(SnsInviteRules, TheRecommendPageOpensOnlyAtHttpsWithTheIdEncoded) {
    const struct {
        const char* link;
        const char* id;
        // An empty address means the link was refused, whatever the id.
        const char* address;
    } cases[] = {
        {"https://example.test/recommend", "guest-10002", "https://example.test/recommend?id=guest-10002"},
        {"https://example.test/r", "a&b=c d", "https://example.test/r?id=a%26b%3Dc%20d"},
        {"http://example.test/r", "x", ""},
        {"javascript:alert(1)", "x", ""},
        {"", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQJHVMainSNSInviteMiddleDialog::pageAddress(c.link, c.id), c.address) << c.link;
}

// Just 12005 and 12008 have a text of their own here. Their neighbours 12004 and 12009 and the
// negative code fall back to the general key.
TEST(SnsInviteRules, RecommendRefusalsHaveTheirOwnTexts) {
    const struct {
        long long code;
        const char* key;
    } cases[] = {{12004, "ErrorCode"}, {12005, "strHVJInviteError12005"}, {12008, "strHVJInviteError12008"},
                 {12009, "ErrorCode"}, {-1, "ErrorCode"}};
    for (const auto& c : cases) EXPECT_EQ(ZQJHVMainSNSInviteMiddleDialog::errorKey(c.code), c.key) << c.code;
}

}  // namespace
