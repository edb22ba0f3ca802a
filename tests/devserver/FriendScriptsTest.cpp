// The development world's friends: the friend list answered a part at a time by its start and
// count (never more than a page and a look at the next), the recommended players only when asked
// for, a friend type's list, the daily gift (once a day a friend, shown in the list), the help or
// come-back request's refusals and cool time per friend, and a message's receiver and text.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/WorldServer.h"
#include "devserver/world/FriendScripts.h"
#include "devserver/world/GameWorld.h"

namespace {

using devserver::FriendCodes;

constexpr int kTester = 10001;

// GoogleTest builds a new fixture for each test, so each one gets its own world and sign-in, and a
// friend asked in one test is not yet asked in the next. SetUp keeps the session's key, which ask
// sends; friends sends none, because the list is answered without it.
class FriendScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        key = login["ssSecurityKey"].asInt();
    }

    // The fields are appended as they stand, so they must start with an ampersand. A case can
    // leave a field out to see how the world answers without it.
    Json::Value friends(const std::string& fields) {
        return post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=" + std::to_string(kTester) + fields);
    }

    Json::Value ask(int target) {
        return post("qap_social.php", "cmd=request_connect&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                          "&slTargetPlayerUniqueNumber=" + std::to_string(target) +
                                          "&ssSecurityKey=" + std::to_string(key) +
                                          "&title=t&message_iOS=i&message_Android=a&needPushSend=1");
    }

    int key = 0;
};

}  // namespace

// A page is 50 friends, and a count of 51 asks for one more, which tells whether another page
// follows. The sample pool has 56 friends numbered from 20001, so a start of 50 leaves 6 rows
// beginning with 20051. A negative start reads from the front, a missing count lists nobody, and a
// start past the end is still a success with an empty list.
TEST_F(FriendScriptsTest, ThePartAskedForIsAnsweredAndNoMoreThanAPageAndOne) {
    const struct {
        const char* name;
        std::string fields;
        unsigned friends;
        int first;  // the first friend's number (0: none)
        unsigned recommended;
    } cases[] = {
        {"the first page", "&slStartCount=0&slCount=51&ucRecommendFriend=1", 51, 20001, 2},
        {"the second page", "&slStartCount=50&slCount=51&ucRecommendFriend=0", 6, 20051, 0},
        {"past the end", "&slStartCount=200&slCount=51", 0, 0, 0},
        {"more than a page and one asked", "&slStartCount=0&slCount=500", FriendCodes::kMostFriends, 20001, 0},
        {"a negative start", "&slStartCount=-5&slCount=2", 2, 20001, 0},
        {"no count", "&slStartCount=0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Json::Value reply = friends(c.fields);
        EXPECT_EQ(reply["success"].asString(), "true") << c.name;
        EXPECT_EQ(reply["friend"].size(), c.friends) << c.name;
        // Skipped for an empty page, which has no first row to read.
        if (c.first) {
            EXPECT_EQ(reply["friend"][0]["slPlayerUniqueNumber"].asInt(), c.first) << c.name;
        }
        // Recommended players come only with ucRecommendFriend=1; leaving the field out counts the
        // same as sending 0.
        EXPECT_EQ(reply["recommend"].size(), c.recommended) << c.name;
        EXPECT_FALSE(reply.isMember("friends")) << c.name << ": the whole list stays with the world";
    }
}

// The second request to 20008 is refused while the first one to 20009 goes through, so the world
// remembers requests for each friend and not for the player as a whole.
TEST_F(FriendScriptsTest, AHelpRequestGoesToAFriendOnce) {
    EXPECT_EQ(ask(20008)["success"].asString(), "true");
    EXPECT_EQ(ask(20008)["errcode"].asInt(), FriendCodes::kAskedAlready);
    EXPECT_EQ(ask(20009)["success"].asString(), "true");
    EXPECT_EQ(ask(30001)["errcode"].asInt(), FriendCodes::kNotAFriend) << "a recommended player is no friend";
    EXPECT_EQ(ask(0)["errcode"].asInt(), FriendCodes::kNotAFriend);
    // Without the session's key nothing is asked.
    const Json::Value unsigned_ = post("qap_social.php", "cmd=request_connect&slPlayerUniqueNumber=10001"
                                                          "&slTargetPlayerUniqueNumber=20010&needPushSend=1");
    EXPECT_EQ(unsigned_["errcode"].asInt(), devserver::GameWorld::kSignInAgain);
}

namespace {

// Two friends of the sample world's pool, and the guild master, a friend with an account of the
// world.
constexpr int kFirstFriend = 20001;
constexpr int kSecondFriend = 20002;
constexpr int kGuildMaster = 9001;
// The sample world's friend pool.
constexpr unsigned kPool = 56;

// The world takes its time from now through the configured clock, so a test crosses a day or a
// cool time by adding seconds instead of waiting. list sends no key, while gift and comeBack go
// through social, which adds the tester's number and key.
class FriendPoolTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        // Captures the fixture and reads now at each call, so the running world sees a later
        // change of it; a captured copy would freeze the time.
        config.clock = [this] { return now; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                  ["ssSecurityKey"].asInt();
    }

    // Type 0 lists friends of every type, which is why the paging tests can count the whole pool
    // with it; another type narrows the list.
    Json::Value list(int start, int count, int type = 0) {
        return post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                            "&slStartCount=" + std::to_string(start) +
                                            "&slCount=" + std::to_string(count) +
                                            "&ucFriendType=" + std::to_string(type) + "&ucSortFlag=1&ucRecommendFriend=0");
    }
    // The fields must begin with cmd and carry no ampersand in front, since the player's number
    // and key are put after them.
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
    // Gives 1 while a gift can still be sent today, 0 once it has gone, and -1 when the friend
    // isn't listed. The world cuts the list at kMostFriends although 100 are asked for, so the
    // friend has to be near the front, as 20001 and 20002 are.
    int giftFlagOf(int buddy) {
        // Kept in a local because the loop refers into it; looping directly over a member of the
        // returned value could leave the loop with a destroyed temporary.
        const Json::Value reply = list(0, 100);
        for (const Json::Value& f : reply["friend"])
            if (f["slPlayerUniqueNumber"].asInt() == buddy) return f["ucGiftSendFlag"].asInt();
        return -1;
    }

    std::time_t now = 1798300800;  // 2026-12-27 00:00:00 UTC
    int key = 0;
};

}  // namespace

// With 56 friends, a start of 50 lists 56 - 50 = 6. A start of 56 is the first one past the end,
// and it answers an empty page with success just as 100 does.
TEST_F(FriendPoolTest, TheListAnswersAPageFromItsStartWithOneMoreWhenThereIsMore) {
    const struct {
        int start, count;
        unsigned listed;
    } cases[] = {{0, 51, 51}, {50, 51, kPool - 50}, {kPool, 51, 0}, {100, 51, 0}};
    for (const auto& c : cases) {
        const Json::Value reply = list(c.start, c.count);
        EXPECT_EQ(reply["success"].asString(), "true") << c.start;
        EXPECT_EQ(reply["friend"].size(), c.listed) << c.start;
        // ssFriendNow is the size of the whole list and not of the page, so it stays 56 even when
        // no row is listed.
        EXPECT_EQ(reply["ssFriendNow"].asUInt(), kPool) << c.start;
    }
    const Json::Value second = list(50, 51)["friend"];
    // Ends the test here if page 2 is empty, since the comparison below needs its first row.
    ASSERT_GT(second.size(), 0u);
    EXPECT_EQ(second[0]["slPlayerUniqueNumber"], list(0, 51)["friend"][50]["slPlayerUniqueNumber"])
        << "page 2 starts where page 1's extra row was";
}

// The loop alone would pass on an empty list, so the size must be above 0; it must also be below
// the pool's to show that the type left someone out.
TEST_F(FriendPoolTest, AFriendTypeListsOnlyThatType) {
    const Json::Value reply = list(0, 100, 2);
    for (const Json::Value& f : reply["friend"]) EXPECT_EQ(f["ssFriendType"].asInt(), 2);
    EXPECT_GT(reply["friend"].size(), 0u);
    EXPECT_LT(reply["friend"].size(), kPool);
}

// The friend's ucGiftSendFlag goes from 1 to 0 and, a day later, back to 1. The list only shows
// the state while the gift request enforces it, so the two are checked side by side and have to
// agree.
TEST_F(FriendPoolTest, TheGiftGoesOnceADayAFriendAndTheListShowsIt) {
    EXPECT_EQ(giftFlagOf(kFirstFriend), 1);
    EXPECT_EQ(gift(kFirstFriend)["success"].asString(), "true");
    EXPECT_EQ(giftFlagOf(kFirstFriend), 0);
    EXPECT_EQ(giftFlagOf(kSecondFriend), 1) << "another friend can still be given one";
    EXPECT_EQ(gift(kFirstFriend)["errcode"].asInt(), FriendCodes::kGiftSentToday);
    // 86400 seconds are one full day, so the date changes whatever the hour is.
    now += 86400;
    EXPECT_EQ(giftFlagOf(kFirstFriend), 1);
    EXPECT_EQ(gift(kFirstFriend)["success"].asString(), "true") << "a new day, a new gift";
}

TEST_F(FriendPoolTest, RequestsForSomeoneNotAFriendAreRefused) {
    EXPECT_EQ(gift(99999)["errcode"].asInt(), FriendCodes::kNotAFriend);
    EXPECT_EQ(comeBack(99999)["errcode"].asInt(), FriendCodes::kNotAFriend);
    EXPECT_EQ(gift(kTester)["errcode"].asInt(), FriendCodes::kNotAFriend) << "the player is no friend of itself";
}

// The cool time runs from the last request that went through. At kComeBackCoolTime - 1 seconds the
// same friend is refused and one second later accepted, so the exact end already counts as over,
// and the refused try in between didn't start the wait anew.
TEST_F(FriendPoolTest, AComeBackRequestWaitsItsCoolTimePerFriend) {
    EXPECT_EQ(comeBack(kFirstFriend)["success"].asString(), "true");
    now += FriendCodes::kComeBackCoolTime - 1;
    EXPECT_EQ(comeBack(kFirstFriend)["errcode"].asInt(), FriendCodes::kAskedAlready);
    EXPECT_EQ(comeBack(kSecondFriend)["success"].asString(), "true") << "the cool time is per friend";
    now += 1;
    EXPECT_EQ(comeBack(kFirstFriend)["success"].asString(), "true");
}

TEST_F(FriendPoolTest, AChangeWithoutTheSessionsKeyIsRefused) {
    const Json::Value reply = post("qap_social.php", "cmd=daily_free_gift_send&slPlayerUniqueNumber=10001"
                                                     "&slFriendUniqueNumber=20001&ucDailyFreeGiftType=4");
    EXPECT_EQ(reply["success"].asString(), "false");
    // The flag is still 1, so the refused gift was not recorded as sent.
    EXPECT_EQ(giftFlagOf(kFirstFriend), 1);
}

// An accepted message reads as errcode 0, which lets one table hold the success and the refusals.
// A receiver of 0 and the sender's own number share the code kNoReceiver.
TEST_F(FriendPoolTest, AMessageNeedsAReceiverOtherThanTheSenderAndAText) {
    const struct {
        int receiver;
        const char* text;
        int code;
    } cases[] = {{kGuildMaster, "a%5B%5Band%5D%5Db%3Dc", 0},
                 {0, "hi", FriendCodes::kNoReceiver},
                 {kTester, "hi", FriendCodes::kNoReceiver},
                 {kGuildMaster, "", FriendCodes::kEmptyMessage}};
    for (const auto& c : cases) {
        // The text is put in already URL-encoded, with its equals sign as %3D. An empty text
        // leaves the field present but without a value.
        const Json::Value reply = social("cmd=message_send&slFriendUniqueNumber=" + std::to_string(c.receiver) +
                                         "&ssMessageType=0&wstrMessage=" + c.text);
        EXPECT_EQ(reply["errcode"].asInt(), c.code) << c.receiver << " " << c.text;
    }
}

// A message reaches the receiver's mail as typed; the profile's detail, cleared maps and cards of
// a pool friend (canned, its leader card first) and of a world player (its own), never with a key
// for another player; a removed friend leaves the list; an invitation to a full list, twice, or to
// nobody is refused.
TEST_F(FriendPoolTest, AMessageLandsInTheReceiversMailAsTyped) {
    // The receiver doesn't sign in during this test, so its mail is read from the world object
    // directly. The count is taken first because the mailbox may already hold messages; the new
    // one is then expected last, at index before.
    const std::size_t before = world->mailList(kGuildMaster, 0, 0, 51)["message"].size();
    ASSERT_EQ(social("cmd=message_send&slFriendUniqueNumber=9001&ssMessageType=0&wstrMessage=a%5B%5Band%5D%5Db%3Dc")
                  ["success"].asString(),
              "true");
    const Json::Value mail = world->mailList(kGuildMaster, 0, 0, 51)["message"];
    ASSERT_EQ(mail.size(), before + 1);
    EXPECT_EQ(mail[static_cast<Json::ArrayIndex>(before)]["wstrMessageContent"].asString(), "a&b=c");
    EXPECT_EQ(mail[static_cast<Json::ArrayIndex>(before)]["slFromPlayerUniqueNumber"].asInt(), kTester);
    EXPECT_EQ(social("cmd=message_send&slFriendUniqueNumber=20001&ssMessageType=0&wstrMessage=hi")["success"].asString(),
              "true")
        << "a pool friend without an account gets it too";
    EXPECT_EQ(social("cmd=message_send&slFriendUniqueNumber=77777&ssMessageType=0&wstrMessage=hi")["errcode"].asInt(),
              FriendCodes::kNoReceiver)
        << "nobody of the world";
}

// A 0 in the table means that no figure is written down: the reply is then compared with what the
// world itself answers for that player. The pool friend's figures are fixed, so they are written
// out and compared as numbers.
TEST_F(FriendPoolTest, TheProfileAnswersAPoolFriendAndAWorldPlayer) {
    const struct {
        int player;
        const char* nick;
        unsigned maps;   // the cleared maps listed: the canned 3, or (0) the player's own
        int leaderCard;  // the first card's id (0: the player's own cards)
    } cases[] = {{kFirstFriend, "Aren", 3, 5}, {kGuildMaster, "Aster", 0, 0}};
    for (const auto& c : cases) {
        // The profile and the loads below carry no key, which is how one player's data is read by
        // another; the same load with the tester's key is refused at the end of the loop.
        const Json::Value detail =
            post("qap_social.php", "cmd=get_user_detail_playerinfo&slFriendUniqueNumber=" + std::to_string(c.player));
        ASSERT_EQ(detail["detail"].size(), 1u) << c.player;
        EXPECT_EQ(detail["detail"][0u]["wstrNickName"].asString(), c.nick);
        EXPECT_TRUE(detail["detail"][0u].isMember("ssAvatarSlotMax"));
        const std::string asked = "&slPlayerUniqueNumber=" + std::to_string(c.player);
        EXPECT_EQ(post("qap_loaddata.php", "cmd=loadmapclear" + asked)["mapclear"].size(),
                  c.maps ? c.maps : world->answer("loadmapclear", c.player)["mapclear"].size())
            << c.player;
        const Json::Value cards = post("qap_loaddata.php", "cmd=loadavatarinfo" + asked)["avatar"];
        ASSERT_GT(cards.size(), 0u) << c.player;
        if (!c.leaderCard) {
            EXPECT_EQ(cards, world->answer("loadavatarinfo", c.player)["avatar"]) << c.player;
        }
        if (c.leaderCard) {
            EXPECT_EQ(cards[0u]["slAvatarXmlUnique"].asInt(), c.leaderCard);
            EXPECT_EQ(cards[0u]["ucAvatarLeader"].asInt(), 1);
        }
        // With a key the request is the player's own: another player's number is refused.
        EXPECT_EQ(post("qap_loaddata.php", "cmd=loadavatarinfo" + asked + "&ssSecurityKey=" + std::to_string(key))
                      ["errcode"].asInt(),
                  devserver::GameWorld::kSignInAgain)
            << c.player;
    }
    // The same unknown number gets two different codes: the profile command says that there is no
    // such player, while the load command answers as it does for a wrong session.
    EXPECT_EQ(post("qap_social.php", "cmd=get_user_detail_playerinfo&slFriendUniqueNumber=77777")["errcode"].asInt(),
              FriendCodes::kNoSuchPlayer);
    EXPECT_EQ(post("qap_loaddata.php", "cmd=loadmapclear&slPlayerUniqueNumber=77777")["errcode"].asInt(),
              devserver::GameWorld::kSignInAgain);
    // The signed-in player's own cards still come with its session.
    EXPECT_GT(post("qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=10001")["avatar"].size(), 0u);
}

// The removal comes first because an invitation to a current friend is refused. It brings the
// total from 56 to 55, and a second removal or a gift then answers kNotAFriend, as for a stranger.
TEST_F(FriendPoolTest, ARemovedFriendLeavesTheListAndAnInvitationIsCheckedBeforeItGoes) {
    EXPECT_EQ(social("cmd=set_friend_remove&slFriendUniqueNumber=20002")["success"].asString(), "true");
    EXPECT_EQ(giftFlagOf(kSecondFriend), -1) << "no longer listed";
    EXPECT_EQ(list(0, 51)["ssFriendNow"].asUInt(), kPool - 1);
    EXPECT_EQ(social("cmd=set_friend_remove&slFriendUniqueNumber=20002")["errcode"].asInt(), FriendCodes::kNotAFriend);
    EXPECT_EQ(gift(kSecondFriend)["errcode"].asInt(), FriendCodes::kNotAFriend);
    // Gives 0 for an invitation that went out and the refusal's code otherwise.
    const auto invite = [this](int target) {
        return social("cmd=set_friend_invite&slFriendUniqueNumber=" + std::to_string(target) +
                      "&title=friend%20invite&message=hi")["errcode"]
            .asInt();
    };
    // A removed friend may be asked again (the sample player's 55 are below its maximum of 60; a
    // full list is FriendRequestTest's).
    EXPECT_EQ(invite(kSecondFriend), 0);
    EXPECT_EQ(invite(kSecondFriend), FriendCodes::kInvitedAlready) << "asked already";
    // kInvitedAlready stands for two states, a request that still waits and a friendship that
    // already exists.
    EXPECT_EQ(invite(kFirstFriend), FriendCodes::kInvitedAlready) << "a friend already";
    EXPECT_EQ(invite(77777), FriendCodes::kNoSuchPlayer);
    // Inviting oneself is answered like an unknown number and has no code of its own.
    EXPECT_EQ(invite(kTester), FriendCodes::kNoSuchPlayer);
}

// Friend requests over the world: a search by nickname, a request landing in the receiver's
// requests, accepting (both lists then hold each other) and refusing, and each side's maximum.
namespace {

constexpr int kNeo = 9086;  // a guest one friend below its maximum, asked by Bram and Corvin
constexpr int kBram = 9002;
constexpr int kCorvin = 9003;

// Several players act in one test here, so SetUp signs in the tester and three guests and keeps
// each key under its player's number; social then sends the acting player's key. invite, accept
// and refuse reduce a reply to one code, while requests, search and lists send no key, so a test
// can look at both sides of a friendship.
class FriendRequestTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 5;
        ASSERT_TRUE(startWorld(config));
        keys[kTester] = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                            ["ssSecurityKey"].asInt();
        // The ID is made from the player's number, such as guest-9086 for Neo, so each guest signs
        // in to its own sample account and its key belongs to that number.
        for (const int guest : {kNeo, kBram, kCorvin})
            keys[guest] = post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerID=guest-" + std::to_string(guest) +
                                                    "&wstrPlayerPW=ZQ.guest.signin")["ssSecurityKey"].asInt();
    }

    Json::Value social(int player, const std::string& fields) {
        // The map gives a key of 0 for a player that SetUp didn't sign in, so a new player in a
        // test needs a sign-in there first.
        return post("qap_social.php", fields + "&slPlayerUniqueNumber=" + std::to_string(player) +
                                          "&ssSecurityKey=" + std::to_string(keys[player]));
    }
    // Makes one number of a reply, 0 for success, so that a test can compare it directly with a
    // FriendCodes or GameWorld code.
    int code(const Json::Value& reply) { return reply["success"].asString() == "true" ? 0 : reply["errcode"].asInt(); }
    int invite(int from, int to) {
        return code(social(from, "cmd=set_friend_invite&slFriendUniqueNumber=" + std::to_string(to) +
                                     "&title=friend%20invite&message=hi%20there"));
    }
    // The arguments run the other way round from invite: the player who answers comes first and
    // the one who asked second, so accept(kNeo, kBram) answers invite(kBram, kNeo).
    int accept(int player, int sender) {
        return code(social(player, "cmd=set_friend_request&slFriendUniqueNumber=" + std::to_string(sender)));
    }
    // Drops the waiting request without making a friendship; kNoInvitation comes back when none
    // from that sender is waiting.
    int refuse(int player, int sender) {
        return code(social(player, "cmd=set_message_invite_remove&slFriendUniqueNumber=" + std::to_string(sender)));
    }
    Json::Value requests(int player, int start = 0) {
        return post("qap_social.php", "cmd=invite_get&slPlayerUniqueNumber=" + std::to_string(player) +
                                          "&slStartCount=" + std::to_string(start) + "&slCount=51");
    }
    // Keeps the order of the reply, in which a new request follows the earlier ones, so comparing
    // the result checks both who asked and in what order.
    std::vector<int> sendersOf(int player) {
        std::vector<int> senders;
        const Json::Value reply = requests(player);
        for (const Json::Value& row : reply["invite"]) senders.push_back(row["slPlayerUniqueNumber"].asInt());
        return senders;
    }
    // The text goes into the body as given, so the caller has to URL-encode it.
    Json::Value search(int player, const std::string& encoded) {
        return post("qap_social.php", "cmd=search_friend&slPlayerUniqueNumber=" + std::to_string(player) +
                                          "&wstrFriendNickName=" + encoded);
    }
    // Whether the player's friend list (every page) holds buddy.
    bool lists(int player, int buddy) {
        // Asks from 0, 50, 100 and 150. With 51 rows a page, neighbouring pages can share a row,
        // which doesn't matter when looking for one number, and the range goes well past the
        // maximums of 57 and 60 that these tests use.
        for (int start = 0; start < 200; start += 50) {
            const Json::Value page = post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=" +
                                                                  std::to_string(player) + "&slStartCount=" +
                                                                  std::to_string(start) + "&slCount=51&ucFriendType=0");
            for (const Json::Value& row : page["friend"])
                if (row["slPlayerUniqueNumber"].asInt() == buddy) return true;
        }
        return false;
    }

    std::map<int, int> keys;
};

}  // namespace

// ucFriendShip is 1 for a friend, 2 for a player with no tie yet and 0 for one already asked,
// which is why Neo goes from 2 to 0 after the invitation. A search that finds nobody is a refusal
// with a code, and so is an empty text, with a different one.
TEST_F(FriendRequestTest, ASearchFindsNicknamesHoldingTheTextAndTellsHowEachStands) {
    const struct {
        const char* name;
        std::string encoded;  // as the game sends it
        int errcode;
        std::vector<std::pair<int, int>> found;  // player, friendship
    } cases[] = {
        {"a world player, letter case aside", "neo", 0, {{kNeo, 2}}},
        {"a pool friend", "bex", 0, {{20002, 1}}},
        {"nobody", "zzz", FriendCodes::kNoSuchPlayer, {}},
        {"the searching player itself is left out", "Tester", FriendCodes::kNoSuchPlayer, {}},
        {"an escaped ampersand is one text", "a%5B%5Band%5D%5Db%3Dc%25", FriendCodes::kNoSuchPlayer, {}},
        {"an empty text", "", devserver::GameWorld::kBadField, {}},
    };
    for (const auto& c : cases) {
        const Json::Value reply = search(kTester, c.encoded);
        EXPECT_EQ(code(reply), c.errcode) << c.name;
        // The sizes must agree before the loop uses the expected count as an index into the reply.
        // A refused search counts as no rows, since a missing member has size 0.
        ASSERT_EQ(reply["search"].size(), c.found.size()) << c.name;
        for (std::size_t i = 0; i < c.found.size(); ++i) {
            const Json::Value& row = reply["search"][static_cast<Json::ArrayIndex>(i)];
            EXPECT_EQ(row["slPlayerUniqueNumber"].asInt(), c.found[i].first) << c.name;
            EXPECT_EQ(row["ucFriendShip"].asInt(), c.found[i].second) << c.name;
        }
    }
    // A world player's row carries its public figures and its leader card.
    const Json::Value neo = search(kTester, "Neo")["search"][0u];
    EXPECT_EQ(neo["wstrNickName"].asString(), "Neo");
    EXPECT_EQ(neo["slExp"].asInt(), 2400);
    EXPECT_GT(neo["slAvatarXmlUnique"].asInt(), 0);
    // The player's money is not among the figures that a search shows to others.
    EXPECT_FALSE(neo.isMember("slGameMoney"));
    // Asked once, the player shows as asked.
    ASSERT_EQ(invite(kTester, kNeo), 0);
    EXPECT_EQ(search(kTester, "neo")["search"][0u]["ucFriendShip"].asInt(), 0);
}

// Neo starts with two requests, so the tester's becomes the third, at index 2, and a list asked
// from 3 on is empty. The repeated invitations must all be refused, whether the first one came
// from this test or from the player file.
TEST_F(FriendRequestTest, ARequestLandsInTheReceiversRequestsOnce) {
    EXPECT_EQ(sendersOf(kNeo), (std::vector<int>{kBram, kCorvin})) << "the player file's requests";
    ASSERT_EQ(invite(kTester, kNeo), 0);
    EXPECT_EQ(sendersOf(kNeo), (std::vector<int>{kBram, kCorvin, kTester}));
    const Json::Value row = requests(kNeo)["invite"][2u];
    EXPECT_EQ(row["wstrNickName"].asString(), "Tester");
    EXPECT_EQ(row["wstrMessageContent"].asString(), "hi there");
    EXPECT_GT(row["slMessageUniqueNumber"].asInt(), 0);
    EXPECT_EQ(invite(kTester, kNeo), FriendCodes::kInvitedAlready);
    EXPECT_EQ(invite(kBram, kNeo), FriendCodes::kInvitedAlready) << "asked already by the file";
    // A waiting request blocks the pair in both directions, so Neo has to accept or refuse Bram's
    // and can't ask back.
    EXPECT_EQ(invite(kNeo, kBram), FriendCodes::kInvitedAlready) << "the other way round too";
    EXPECT_EQ(requests(kNeo, 3)["invite"].size(), 0u) << "a page past the end";
}

// Accepting has three effects that are checked one by one: each list gains the other player, and
// the request is used up. That is why a second accept answers kNoInvitation, while a new
// invitation between the two answers kInvitedAlready.
TEST_F(FriendRequestTest, AnAcceptedRequestMakesBothFriendsOfEachOther) {
    EXPECT_FALSE(lists(kNeo, kBram));
    ASSERT_EQ(accept(kNeo, kBram), 0);
    EXPECT_TRUE(lists(kNeo, kBram));
    EXPECT_TRUE(lists(kBram, kNeo));
    EXPECT_EQ(sendersOf(kNeo), (std::vector<int>{kCorvin}));
    EXPECT_EQ(accept(kNeo, kBram), FriendCodes::kNoInvitation) << "accepted once";
    EXPECT_EQ(search(kBram, "neo")["search"][0u]["ucFriendShip"].asInt(), 1);
    EXPECT_EQ(invite(kBram, kNeo), FriendCodes::kInvitedAlready) << "a friend already";
}

// Neo's 56 friends and Bram make 57, its maximum. From then on adding another fails with a code
// that tells whose list is full and how it was tried: kAcceptListFull when Neo accepts,
// kFriendListFull when Neo invites, and kSenderListFull when the tester accepts what Neo sent
// earlier.
TEST_F(FriendRequestTest, EachSidesMaximumIsKept) {
    // Neo asks Tester while below its maximum of 57, then its 56 and Bram reach it.
    ASSERT_EQ(invite(kNeo, kTester), 0);
    ASSERT_EQ(accept(kNeo, kBram), 0);
    EXPECT_EQ(accept(kNeo, kCorvin), FriendCodes::kAcceptListFull);
    EXPECT_EQ(sendersOf(kNeo), (std::vector<int>{kCorvin})) << "a refusal changes nothing";
    EXPECT_FALSE(lists(kCorvin, kNeo));
    EXPECT_EQ(invite(kNeo, kCorvin), FriendCodes::kFriendListFull);
    EXPECT_EQ(accept(kTester, kNeo), FriendCodes::kSenderListFull) << "the sender's list is full now";
    EXPECT_FALSE(lists(kTester, kNeo));
    // Read from ssFriendNow, because a page of at most 51 rows can't show all 57.
    EXPECT_EQ(post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=9086&slStartCount=0&slCount=51")
                  ["ssFriendNow"].asInt(),
              57);
}

// After the refusal, refusing again and accepting both answer kNoInvitation. The new invitation
// shows that nothing is left of the old one, since a request still waiting would give
// kInvitedAlready.
TEST_F(FriendRequestTest, ARefusedRequestIsGoneAndMayComeAgain) {
    ASSERT_EQ(refuse(kNeo, kBram), 0);
    EXPECT_EQ(sendersOf(kNeo), (std::vector<int>{kCorvin}));
    EXPECT_EQ(refuse(kNeo, kBram), FriendCodes::kNoInvitation);
    EXPECT_EQ(accept(kNeo, kBram), FriendCodes::kNoInvitation);
    EXPECT_FALSE(lists(kNeo, kBram));
    EXPECT_EQ(invite(kBram, kNeo), 0) << "asked again";
}

TEST_F(FriendRequestTest, ChangesNeedTheSessionsKey) {
    // Overwrites the key from the sign-in, so the next two changes carry a wrong one. Bram's
    // request does exist, so kSignInAgain is about the key and not about the request.
    keys[kNeo] = 1;
    EXPECT_EQ(accept(kNeo, kBram), devserver::GameWorld::kSignInAgain);
    EXPECT_EQ(refuse(kNeo, kBram), devserver::GameWorld::kSignInAgain);
    // The requests are read without a key, so they can still be counted; with both in place,
    // neither change went through.
    EXPECT_EQ(sendersOf(kNeo).size(), 2u);
}
