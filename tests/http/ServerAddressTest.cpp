/*
 * Checks the address rules against a table of URLs: whether the game may use an address as its
 * server, and whether it counts as a web link. The server question is asked for each row with the
 * loopback setting at 0 and again at 1, so one row shows what the setting changes. A second test
 * covers the host check by itself, at the edges of the loopback range.
 */
#include <gtest/gtest.h>

#include "network/ServerAddress.h"
#include "platform/BuildSettings.h"

namespace {

struct AddressCase {
    const char* url;
    bool usableWithoutLoopback;  // allow_loopback_http = 0
    bool usableWithLoopback;     // allow_loopback_http = 1
    bool webLink;
};

class ServerAddressTest : public ::testing::Test {
 protected:
    // The settings object is shared by the process and the table test leaves loopback http at 1,
    // so a later test would inherit that without this reset.
    void TearDown() override { BuildSettings::instance().resetToDefaults(); }
};

TEST_F(ServerAddressTest, ServerGivenAddressesAndLinksFollowTheOneRule) {
    const AddressCase cases[] = {
        {"https://game.example/zq/", true, true, true},
        {"HTTPS://Game.Example:8443/zq/", true, true, true},
        {"http://game.example/zq/", false, false, true},
        {"http://127.0.0.1:8080/zq/", false, true, true},
        {"http://localhost/zq/", false, true, true},
        {"http://[::1]:9000/", false, true, true},
        {"http://127.0.0.1.evil.example/", false, false, true},
        {"http://user@127.0.0.1/", false, false, false},
        {"https://user:pw@game.example/", false, false, false},
        {"ftp://game.example/", false, false, false},
        {"javascript:alert(1)", false, false, false},
        {"file:///etc/passwd", false, false, false},
        {"https://", false, false, false},
        {"https://game.example:0/", false, false, false},
        {"https://game.example:99999/", false, false, false},
        {"https://game.example:/", false, false, false},
        {"https://game.example/a b", false, false, false},
        {"https://game.example/\n", false, false, false},
        {"https://game.example\\@evil/", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "0"));
        EXPECT_EQ(ServerAddress::isUsableServerAddress(c.url), c.usableWithoutLoopback) << c.url;
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
        EXPECT_EQ(ServerAddress::isUsableServerAddress(c.url), c.usableWithLoopback) << c.url;
        EXPECT_EQ(ServerAddress::isWebLink(c.url), c.webLink) << c.url;
    }
}

TEST_F(ServerAddressTest, LoopbackHostsAreExactlyTheLoopbackRange) {
    EXPECT_TRUE(ServerAddress::isLoopbackHost("127.0.0.1"));
    EXPECT_TRUE(ServerAddress::isLoopbackHost("127.255.3.4"));
    EXPECT_TRUE(ServerAddress::isLoopbackHost("LOCALHOST"));
    EXPECT_FALSE(ServerAddress::isLoopbackHost("127.0.0"));
    EXPECT_FALSE(ServerAddress::isLoopbackHost("127.0.0.256"));
    EXPECT_FALSE(ServerAddress::isLoopbackHost("128.0.0.1"));
    EXPECT_FALSE(ServerAddress::isLoopbackHost("localhost.example"));
}

}  // namespace
