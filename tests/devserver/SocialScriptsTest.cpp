// The development world's friend list commands: the friends a page at a time, the daily gift
// (once a day a friend, shown in the list) and the come-back request's cool time per friend.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/SocialScripts.h"

namespace {

using devserver::SocialCodes;

constexpr int kTester = 10001;
constexpr int kGuildMaster = 9001;
constexpr int kMember = 9002;
// The sample world's friend pool.
constexpr unsigned kPool = 55;

// Tests steer the world through two members: now sets its time and key signs the changes. The list
// is read without the key, while the social commands send it.
class SocialScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        // The lambda holds the fixture's address and reads now at each call, so adding to now
        // moves the world's clock without starting it again.
        config.clock = [this] { return now; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                  ["ssSecurityKey"].asInt();
    }

    // Type 0 leaves the list unfiltered, which is why the paging test counts the whole pool with
    // it.
    Json::Value list(int start, int count, int type = 0) {
        return post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                            "&slStartCount=" + std::to_string(start) +
                                            "&slCount=" + std::to_string(count) +
                                            "&ucFriendType=" + std::to_string(type) + "&ucSortFlag=1&ucRecommendFriend=0");
    }
    // Here fields come first and carry the command, so they start with "cmd=" and not with "&".
    Json::Value social(const std::string& fields) {
        return post("qap_social.php", fields + "&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                          "&ssSecurityKey=" + std::to_string(key));
    }
    Json::Value gift(int buddy) {
        return social("cmd=daily_free_gift_send&slFriendUniqueNumber=" + std::to_string(buddy) +
                      "&ucDailyFreeGiftType=4");
    }
    Json::Value comeBack(int buddy) {
        return social("cmd=request_connect&slTargetPlayerUniqueNumber=" + std::to_string(buddy) +
                      "&title=%20&message_iOS=%20&message_Android=%20&needPushSend=0");
    }
    // A count of 100 exceeds the pool of 55, so one page holds all friends. The result is 1 while
    // a gift can be sent, 0 once today's is sent, and -1 for someone not listed, which matches
    // neither expectation.
    int giftFlagOf(int buddy) {
        const Json::Value reply = list(0, 100);
        for (const Json::Value& f : reply["friend"])
            if (f["slPlayerUniqueNumber"].asInt() == buddy) return f["ucGiftSendFlag"].asInt();
        return -1;
    }

    std::time_t now = 1798300800;  // 2026-12-27 00:00:00 UTC
    int key = 0;
};

}  // namespace

TEST_F(SocialScriptsTest, TheListAnswersAPageFromItsStartWithOneMoreWhenThereIsMore) {
    const struct {
        int start, count;
        // From start 50 the pool of 55 leaves 5 rows. A start at or past the end still succeeds
        // with an empty page, and ssFriendNow keeps giving the whole pool rather than the page's
        // size.
        unsigned listed;
    } cases[] = {{0, 51, 51}, {50, 51, kPool - 50}, {kPool, 51, 0}, {100, 51, 0}};
    for (const auto& c : cases) {
        const Json::Value reply = list(c.start, c.count);
        EXPECT_EQ(reply["success"].asString(), "true") << c.start;
        EXPECT_EQ(reply["friend"].size(), c.listed) << c.start;
        EXPECT_EQ(reply["ssFriendNow"].asUInt(), kPool) << c.start;
    }
    const Json::Value second = list(50, 51)["friend"];
    // Without this check an empty page would give null for its first row, and two nulls would
    // compare equal below.
    ASSERT_GT(second.size(), 0u);
    // Asking for 51 rows gives 50 to show and one more as a sign of a next page. Index 50 of the
    // first page is that extra row, and the next page starts at 50, so none is skipped.
    EXPECT_EQ(second[0]["slPlayerUniqueNumber"], list(0, 51)["friend"][50]["slPlayerUniqueNumber"])
        << "page 2 starts where page 1's extra row was";
}

TEST_F(SocialScriptsTest, AFriendTypeListsOnlyThatType) {
    const Json::Value reply = list(0, 100, 2);
    for (const Json::Value& f : reply["friend"]) EXPECT_EQ(f["ssFriendType"].asInt(), 2);
    // The loop passes on an empty list, so a row must be present; fewer rows than the pool show
    // that the filter left some out.
    EXPECT_GT(reply["friend"].size(), 0u);
    EXPECT_LT(reply["friend"].size(), kPool);
}

TEST_F(SocialScriptsTest, TheGiftGoesOnceADayAFriendAndTheListShowsIt) {
    EXPECT_EQ(giftFlagOf(kGuildMaster), 1);
    EXPECT_EQ(gift(kGuildMaster)["success"].asString(), "true");
    EXPECT_EQ(giftFlagOf(kGuildMaster), 0);
    EXPECT_EQ(giftFlagOf(kMember), 1) << "another friend can still be given one";
    EXPECT_EQ(gift(kGuildMaster)["errcode"].asInt(), SocialCodes::kGiftSentToday);
    // The clock starts at midnight UTC, so 86400 seconds lead to the next midnight, the first
    // moment of the new day.
    now += 86400;
    EXPECT_EQ(giftFlagOf(kGuildMaster), 1);
    EXPECT_EQ(gift(kGuildMaster)["success"].asString(), "true") << "a new day, a new gift";
}

TEST_F(SocialScriptsTest, RequestsForSomeoneNotAFriendAreRefused) {
    // Both commands look at the friendship, so an unknown number gets the same code from each.
    EXPECT_EQ(gift(99999)["errcode"].asInt(), SocialCodes::kNotFriend);
    EXPECT_EQ(comeBack(99999)["errcode"].asInt(), SocialCodes::kNotFriend);
    EXPECT_EQ(gift(kTester)["errcode"].asInt(), SocialCodes::kNotFriend) << "the player is no friend of itself";
}

TEST_F(SocialScriptsTest, AComeBackRequestWaitsItsCoolTimePerFriend) {
    EXPECT_EQ(comeBack(kGuildMaster)["success"].asString(), "true");
    // One second before the end the request is still refused, and at exactly kComeBackCoolTime it
    // is accepted. That also shows that the refused try did not restart the wait, or the last
    // request would fail.
    now += SocialCodes::kComeBackCoolTime - 1;
    EXPECT_EQ(comeBack(kGuildMaster)["errcode"].asInt(), SocialCodes::kAskedAlready);
    EXPECT_EQ(comeBack(kMember)["success"].asString(), "true") << "the cool time is per friend";
    now += 1;
    EXPECT_EQ(comeBack(kGuildMaster)["success"].asString(), "true");
}

TEST_F(SocialScriptsTest, AChangeWithoutTheSessionsKeyIsRefused) {
    // This posts directly because gift() goes through social(), which adds the key. The flag read
    // afterwards shows that no gift was recorded.
    const Json::Value reply = post("qap_social.php", "cmd=daily_free_gift_send&slPlayerUniqueNumber=10001"
                                                     "&slFriendUniqueNumber=9001&ucDailyFreeGiftType=4");
    EXPECT_EQ(reply["success"].asString(), "false");
    EXPECT_EQ(giftFlagOf(kGuildMaster), 1);
}

TEST_F(SocialScriptsTest, AMessageNeedsAReceiverOtherThanTheSenderAndAText) {
    const struct {
        int receiver;
        const char* text;
        // The accepted text holds brackets and an equals sign, percent-encoded so that the "="
        // stays inside the value. Its code 0 means no error, and jsoncpp also reads an absent
        // errcode as 0.
        int code;
    } cases[] = {{kGuildMaster, "a%5B%5Band%5D%5Db%3Dc", 0},
                 {0, "hi", SocialCodes::kNoReceiver},
                 {kTester, "hi", SocialCodes::kNoReceiver},
                 {kGuildMaster, "", SocialCodes::kEmptyMessage}};
    for (const auto& c : cases) {
        const Json::Value reply = social("cmd=message_send&slFriendUniqueNumber=" + std::to_string(c.receiver) +
                                         "&ssMessageType=0&wstrMessage=" + c.text);
        EXPECT_EQ(reply["errcode"].asInt(), c.code) << c.receiver << " " << c.text;
    }
}
