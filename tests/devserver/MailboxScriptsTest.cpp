// The development world's mailbox: the welcome mail a new account finds, gifts collected once
// (one or all) with their rewards kept, and messages removed or accepted by their number list.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/MailboxScripts.h"

namespace {

using devserver::GameWorld;
using devserver::MailboxCodes;

constexpr int kTester = 10001;  // the template: 248500 gold, 1450 friend points, 80 card slots

// SetUp signs the tester in anew for each test, so the gifts, messages and amounts a test counts
// are those of an untouched mailbox.
class MailboxScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        ASSERT_EQ(login["success"].asString(), "true");
        // Player number and key travel together in one piece that social puts into each request,
        // between the command and its own fields.
        session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    Json::Value social(const std::string& cmd, const std::string& fields = "") {
        return post("qap_social.php", "cmd=" + cmd + session + fields);
    }
    // Asks for 51 from the start, more than the ten gifts there are, so the size of the answer is
    // the size of the whole gift box.
    Json::Value gifts() { return social("gift_get", "&slStartCount=0&slCount=51")["gift"]; }
    // Type 0 holds four messages at the start and type 1 holds three; the type 1 messages are the
    // news that pays friend points when accepted.
    Json::Value box(int type) {
        return social("message_get", "&slStartCount=0&slCount=51&ucMessageType=" + std::to_string(type))["message"];
    }
    long long amount(const char* field) const { return world->amountOf(kTester, field); }

    std::string session;
};

TEST_F(MailboxScriptsTest, ANewAccountFindsItsWelcomeMailOnce) {
    EXPECT_EQ(box(0).size(), 4u);
    EXPECT_EQ(box(1).size(), 3u);
    // Kept in a variable because advert below refers into it; a reference into the temporary that
    // gifts() returns would dangle after its statement.
    const Json::Value list = gifts();
    ASSERT_EQ(list.size(), 10u);
    // The advertisement's pictures are on the download server; a date is on the world's clock.
    const Json::Value& advert = list[0u];
    EXPECT_EQ(advert["strAdvertiseURL"].asString(), world->downloadURL() + "ZQ/Image/advertise/ZQ_Advertise_1.jpg");
    // The age in days must not reach the client: the reply carries a finished date text in its
    // place.
    EXPECT_FALSE(advert.isMember("ageDays"));
    EXPECT_TRUE(advert["dtDate"].isString());
    // A second look finds the same mail, not twice as much.
    EXPECT_EQ(gifts().size(), 10u);
    EXPECT_EQ(box(0).size(), 4u);
}

TEST_F(MailboxScriptsTest, AGiftIsCollectedOnceAndItsRewardKept) {
    const long long money = amount("slGameMoney");
    // Gift 1 pays 500 gold. It is found at index 1 of the list because the advertisement stands at
    // index 0.
    ASSERT_EQ(social("gift_receive", "&slGiftUniqueNumber=1")["success"].asString(), "true");
    EXPECT_EQ(amount("slGameMoney"), money + 500);
    EXPECT_EQ(gifts()[1u]["ucGiftReceive"].asInt(), 1);
    // The second try is refused with its own code, and the balance read after it shows that the
    // 500 was not paid again.
    EXPECT_EQ(social("gift_receive", "&slGiftUniqueNumber=1")["errcode"].asInt(), MailboxCodes::kAlreadyReceived);
    EXPECT_EQ(amount("slGameMoney"), money + 500);
    // A number that is not in the player's gift box gets another code than a gift already
    // collected.
    EXPECT_EQ(social("gift_receive", "&slGiftUniqueNumber=77")["errcode"].asInt(), GameWorld::kNotOwned);
    // A card gift names the card it gave.
    const Json::Value card = social("gift_receive", "&slGiftUniqueNumber=5");
    ASSERT_EQ(card["slAvatar"].size(), 5u);
    EXPECT_EQ(card["slAvatar"][1u].asInt(), 3);
}

TEST_F(MailboxScriptsTest, CollectingAllPaysEveryGiftNotReceivedButTheAdvertisement) {
    // Taken before the collect, since part of the reply is compared with the old amounts.
    const long long money = amount("slGameMoney"), points = amount("slFriendPoint"), slots = amount("ssAvatarSlotMax");
    const Json::Value reply = social("gift_receive_all");
    ASSERT_EQ(reply["success"].asString(), "true");
    // Gold and friend points in this reply are the sums just paid, 500 and 30, while
    // ssAvatarSlotMax is the new total: with 80 slots before, it answers 100.
    EXPECT_EQ(reply["slGameMoney"].asInt(), 500);  // gift 9 was received before
    EXPECT_EQ(reply["slFriendPoint"].asInt(), 30);
    EXPECT_EQ(reply["ssShield"].asInt(), 52);
    EXPECT_EQ(reply["ssAvatarSlotMax"].asInt64(), slots + 20);
    EXPECT_EQ(reply["avatar"].size(), 3u);
    // A kind of reward that no collected gift held is left out of the reply and not sent as zero.
    EXPECT_FALSE(reply.isMember("slSoulCount"));
    EXPECT_EQ(amount("slGameMoney"), money + 500);
    EXPECT_EQ(amount("slFriendPoint"), points + 30);
    // The advertisement stays to be opened; a second collect finds nothing.
    EXPECT_EQ(gifts()[0u]["ucGiftReceive"].asInt(), 0);
    // With nothing left to collect the request is not an error: it answers without a gold field
    // and with no cards. size() is 0 for an absent member too, so the last check holds for either
    // form.
    const Json::Value again = social("gift_receive_all");
    EXPECT_FALSE(again.isMember("slGameMoney"));
    EXPECT_EQ(again["avatar"].size(), 0u);
}

TEST_F(MailboxScriptsTest, MessagesGoByTheirNumberList) {
    const Json::Value messages = box(0);
    ASSERT_EQ(messages.size(), 4u);
    // The numbers are read from the box and not written here, so the test does not depend on how
    // messages are numbered.
    const std::string first = messages[0u]["slMessageUniqueNumber"].asString();
    const std::string third = messages[2u]["slMessageUniqueNumber"].asString();
    // Malformed lists: no number at all, an empty piece between two colons, a piece that is no
    // number, and a negative number. Each refuses the whole request.
    for (const char* bad : {"", "1::2", "x", "1:-2"})
        EXPECT_EQ(social("message_multi_remove", std::string("&strMessageUniqueNumberList=") + bad)["errcode"].asInt(),
                  GameWorld::kBadField)
            << bad;
    // One unknown number refuses the list as a whole: first is a real message, yet the box still
    // holds four afterwards, so nothing is removed before all the numbers are checked.
    EXPECT_EQ(social("message_multi_remove", "&strMessageUniqueNumberList=" + first + ":999")["errcode"].asInt(),
              GameWorld::kNotOwned);
    EXPECT_EQ(box(0).size(), 4u);
    // The separator is sent percent-encoded here and plain above; both must be read as a colon.
    // Two of four messages go, which leaves two.
    ASSERT_EQ(social("message_multi_remove", "&strMessageUniqueNumberList=" + first + "%3A" + third)["success"].asString(),
              "true");
    EXPECT_EQ(box(0).size(), 2u);
}

TEST_F(MailboxScriptsTest, AcceptedNewsPaysFriendPointsAndLeaves) {
    const Json::Value news = box(1);
    ASSERT_EQ(news.size(), 3u);
    const long long points = amount("slFriendPoint");
    // Each accepted message pays kNewsPoints. Unlike the reply to gift_receive_all, slFriendPoint
    // is the new balance here, hence points plus two payments.
    const Json::Value reply = social("message_multi_accept", "&strMessageUniqueNumberList=" +
                                                                 news[0u]["slMessageUniqueNumber"].asString() + "%3A" +
                                                                 news[1u]["slMessageUniqueNumber"].asString());
    ASSERT_EQ(reply["success"].asString(), "true");
    EXPECT_EQ(reply["slFriendPoint"].asInt64(), points + 2 * MailboxCodes::kNewsPoints);
    EXPECT_EQ(box(1).size(), 1u);
    // The single-message command pays the same amount as one entry of a list. Two of the three
    // messages are gone by now, so index 0 is the last one.
    const Json::Value one = social("receive_showoff", "&slMessageUniqueNumber=" + box(1)[0u]["slMessageUniqueNumber"].asString());
    EXPECT_EQ(one["slFriendPoint"].asInt64(), points + 3 * MailboxCodes::kNewsPoints);
    EXPECT_EQ(box(1).size(), 0u);
}

TEST_F(MailboxScriptsTest, ARemovedGiftIsGone) {
    // Removing takes the gift out of the list, ten to nine, so a second try finds no such gift and
    // does not answer that it was already received.
    ASSERT_EQ(social("gift_remove", "&slGiftUniqueNumber=8")["success"].asString(), "true");
    EXPECT_EQ(gifts().size(), 9u);
    EXPECT_EQ(social("gift_remove", "&slGiftUniqueNumber=8")["errcode"].asInt(), GameWorld::kNotOwned);
}

}  // namespace
