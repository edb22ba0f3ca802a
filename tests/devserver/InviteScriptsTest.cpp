// The development world's invitations: the reward is paid once per invited friend, the invite
// list names the friends rewarded, a request without a friend or without the session's key
// changes nothing; a recommend code is entered once per player, never one's own or an unknown id,
// and gives its owner at most the most gifts.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/InviteScripts.h"

namespace {

using devserver::GameWorld;
using devserver::InviteCodes;

constexpr int kTester = 10001;  // the id-and-password sample account

class InviteScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        ASSERT_EQ(login["success"].asString(), "true");
        key = "&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    Json::Value accrue(const std::string& friendId, bool withKey = true) {
        return post("qap_loaddata.php", "cmd=publisher_invite_accrue&slPlayerUniqueNumber=10001" +
                                            (withKey ? key : std::string()) + "&wstrUserUID=" + friendId);
    }
    Json::Value list() {
        return post("qap_loaddata.php", "cmd=publisher_invite_list&slPlayerUniqueNumber=10001");
    }
    long long money() const { return world->amountOf(kTester, "slGameMoney"); }

    std::string key;
};

TEST_F(InviteScriptsTest, TheRewardIsPaidOncePerInvitedFriend) {
    const long long before = money();
    const struct {
        const char* friendId;
        const char* rewarded;
        int invited;
        long long paid;
    } steps[] = {
        {"88000201", "true", 1, InviteCodes::kRewardMoney},
        {"88000201", "false", 1, InviteCodes::kRewardMoney},
        {"88000301", "true", 2, 2LL * InviteCodes::kRewardMoney},
    };
    for (const auto& s : steps) {
        Json::Value reply = accrue(s.friendId);
        ASSERT_EQ(reply["success"].asString(), "true") << s.friendId;
        EXPECT_EQ(reply["ucReward"].asString(), s.rewarded) << s.friendId;
        EXPECT_EQ(reply["ssUserInviteFriend"].asInt(), s.invited) << s.friendId;
        EXPECT_EQ(money() - before, s.paid) << s.friendId;
        EXPECT_TRUE(reply["slGiftNotReceiveCounter"].isIntegral());
    }
    Json::Value first = accrue("88000401");
    EXPECT_EQ(first["ucParamType"].asInt(), InviteCodes::kRewardType);
    EXPECT_EQ(first["ssRewardCount"].asInt(), InviteCodes::kRewardMoney);

    Json::Value invited = list();
    ASSERT_EQ(invited["success"].asString(), "true");
    EXPECT_EQ(invited["slInviteCount"].asInt(), 3);
    ASSERT_EQ(invited["list"].size(), 3u);
    EXPECT_EQ(invited["list"][0]["wstrUserUID"].asString(), "88000201");
    EXPECT_EQ(invited["list"][2]["wstrUserUID"].asString(), "88000401");
}

TEST_F(InviteScriptsTest, RefusedRewardsChangeNothing) {
    const long long before = money();
    EXPECT_EQ(accrue("")["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(accrue("88000201", false)["errcode"].asInt(), GameWorld::kSignInAgain);
    EXPECT_EQ(money(), before);
    Json::Value invited = list();
    EXPECT_EQ(invited["slInviteCount"].asInt(), 0);
    EXPECT_EQ(invited["list"].size(), 0u);
}

}  // namespace

namespace {

TEST_F(InviteScriptsTest, TheRecommendInfoNamesTheMostGifts) {
    Json::Value info = post("qap_loaddata.php", "cmd=get_recommend_info_for_HVJ&slPlayerUniqueNumber=10001");
    EXPECT_EQ(info["success"].asString(), "true");
    EXPECT_EQ(info["ssReceivedRecommendGift"].asInt(), 0);
    EXPECT_EQ(info["ssMaxRecommendGift"].asInt(), InviteCodes::kMostRecommendGifts);
}

class RecommendCodeTest : public InviteScriptsTest {
 protected:
    struct Guest {
        int number = 0;
        std::string id;
        std::string key;
    };
    Guest newGuest() {
        Json::Value reply = post("qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerPW=ZQ.guest.signin");
        EXPECT_EQ(reply["success"].asString(), "true");
        return {reply["slPlayerUniqueNumber"].asInt(), reply["wstrPlayerID"].asString(),
                "&ssSecurityKey=" + std::to_string(reply["ssSecurityKey"].asInt())};
    }
    // The request as the screen sends it; code is already form-encoded.
    Json::Value enter(const std::string& ownId, const std::string& sessionKey, const std::string& code) {
        return post("qap_loaddata.php", "cmd=reward_invited_friend_for_HVJ&wstrMyHJID=" + ownId +
                                            "&wstrFriendHJID=" + code + "&ssLoginType=2&ssPublisher=2" + sessionKey);
    }
    int giftsOf(int player) {
        return post("qap_loaddata.php",
                    "cmd=get_recommend_info_for_HVJ&slPlayerUniqueNumber=" + std::to_string(player))
            ["ssReceivedRecommendGift"]
                .asInt();
    }
};

TEST_F(RecommendCodeTest, ACodeIsEnteredOncePerPlayerAndNeverOnesOwn) {
    const Guest friendGuest = newGuest();
    const struct {
        const char* what;
        std::string code;
        bool withKey;
        int errcode;
    } steps[] = {
        {"an empty code", "", true, GameWorld::kBadField},
        {"one's own id", "zqtester", true, InviteCodes::kOwnCode},
        {"an id no player has, its & and = read inside the field", "zq%26wstrFriendHJID%3D" + friendGuest.id, true,
         InviteCodes::kNoSuchPlayer},
        {"without the session's key", friendGuest.id, false, GameWorld::kSignInAgain},
        {"a friend's id", friendGuest.id, true, 0},
        {"a second code", "guest-9001", true, InviteCodes::kCodeEnteredBefore},
        {"the same code again", friendGuest.id, true, InviteCodes::kCodeEnteredBefore},
    };
    for (const auto& s : steps) {
        Json::Value reply = enter("zqtester", s.withKey ? key : std::string(), s.code);
        EXPECT_EQ(reply["errcode"].asInt(), s.errcode) << s.what;
        EXPECT_EQ(reply["success"].asString(), s.errcode == 0 ? "true" : "false") << s.what;
    }
    EXPECT_EQ(giftsOf(friendGuest.number), 1);
    EXPECT_EQ(giftsOf(kTester), 0);
}

TEST_F(RecommendCodeTest, ACodeGivesAtMostTheMostGifts) {
    const Guest owner = newGuest();
    for (int i = 0; i < InviteCodes::kMostRecommendGifts; ++i) {
        const Guest sender = newGuest();
        EXPECT_EQ(enter(sender.id, sender.key, owner.id)["errcode"].asInt(), 0) << "sender " << i;
    }
    const Guest late = newGuest();
    EXPECT_EQ(enter(late.id, late.key, owner.id)["errcode"].asInt(), InviteCodes::kFriendHasAllGifts);
    EXPECT_EQ(giftsOf(owner.number), InviteCodes::kMostRecommendGifts);
    // A refused code is not counted as the late sender's one code.
    EXPECT_EQ(enter(late.id, late.key, owner.id == "guest-9001" ? "guest-9002" : "guest-9001")["errcode"].asInt(), 0);
}

}  // namespace
