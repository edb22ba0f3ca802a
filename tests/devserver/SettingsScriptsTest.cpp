// The development world's settings commands: a withdrawal needs the session's key and leaves an
// account that can no longer sign in; the openness switches take 0 or 1 only.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"

namespace {

constexpr int kTester = 10001;
const std::string kLogin = "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass";

// GoogleTest builds a new fixture object for each test, so both tests run SetUp's world start and
// sign-in afresh. A failed ASSERT in SetUp skips the test body.
class SettingsScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The clock gives the same moment at each call, so no time passes within a test.
        config.clock = [] { return std::time_t{1798300800}; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", kLogin)["ssSecurityKey"].asInt();
    }

    // The text starts with "&" so that it can follow a command or another field directly. Without
    // withKey the key field is left out altogether, not sent empty.
    std::string player(bool withKey) const {
        std::string body = "&slPlayerUniqueNumber=" + std::to_string(kTester);
        if (withKey) body += "&ssSecurityKey=" + std::to_string(key);
        return body;
    }

    int key = 0;
};

TEST_F(SettingsScriptsTest, AWithdrawnAccountCannotSignInAgain) {
    // Without the session's key nobody can withdraw an account by naming its number.
    EXPECT_EQ(post("qap_login.php", "cmd=withdrawal" + player(false))["success"].asString(), "false");
    EXPECT_EQ(post("qap_login.php", kLogin)["success"].asString(), "true") << "still signed up";
    // player() reads key when it is called, so storing the key of this latest sign-in makes the
    // withdrawal below send it rather than the one from SetUp.
    key = post("qap_login.php", kLogin)["ssSecurityKey"].asInt();

    EXPECT_EQ(post("qap_login.php", "cmd=withdrawal" + player(true))["success"].asString(), "true");
    const Json::Value again = post("qap_login.php", kLogin);
    EXPECT_EQ(again["success"].asString(), "false");
    // The code tells the withdrawal apart from other failed sign-ins, which would also answer
    // "false".
    EXPECT_EQ(again["errcode"].asInt(), devserver::GameWorld::kWithdrawn);
    // The session ended with the withdrawal.
    EXPECT_EQ(post("qap_login.php", "cmd=withdrawal" + player(true))["success"].asString(), "false");
}

TEST_F(SettingsScriptsTest, OpennessTakesZeroOrOneOnly) {
    struct Case {
        const char* cmd;
        const char* field;
        const char* value;
        bool ok;
    };
    // The refused values lie on both sides of the range, 2 above and -1 below. The empty text must
    // be refused too, since reading it as 0 would close the setting without a value being given.
    const Case cases[] = {
        {"publisher_picture_setting", "ucUserPictureOpen", "0", true},
        {"publisher_picture_setting", "ucUserPictureOpen", "1", true},
        {"publisher_picture_setting", "ucUserPictureOpen", "2", false},
        {"publisher_info_setting", "ucUserInfoOpen", "1", true},
        {"publisher_info_setting", "ucUserInfoOpen", "-1", false},
        {"publisher_info_setting", "ucUserInfoOpen", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + "=" + c.value);
        // The third case posts cmd=publisher_picture_setting&ucUserPictureOpen=2 followed by the
        // player's number and key, so the value is the one thing that can be refused.
        const Json::Value reply = post("qap_loaddata.php", std::string("cmd=") + c.cmd + "&" + c.field + "=" +
                                                               c.value + player(true));
        EXPECT_EQ(reply["success"].asString(), c.ok ? "true" : "false");
        if (!c.ok) {
            EXPECT_EQ(reply["errcode"].asInt(), devserver::GameWorld::kBadField);
        }
    }
}

}  // namespace
