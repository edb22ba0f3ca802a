// What every request shares: URLs and the redirect, time-outs, refused forms, the connect log, the
// debug report, text values, the dungeon-clear proof and its helpers.

#include <gmock/gmock.h>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "manager/Base64Decoder.h"
#include "manager/LSecurity.h"
#include "network/FormEncoding.h"
#include "platform/NativeEntries.h"
#include "platform/BuildSettings.h"
#include "requests/RequestsFixture.h"

namespace {

using ::testing::HasSubstr;

// Sees only the newest entry. The emptiness test must come first, since back() on an empty vector
// is undefined; an empty history reads as an empty string. Tests that loop over cases clear the
// history before each one, or an older line could satisfy the check.
std::string lastLogLine() {
    auto lines = engine::Log::history();
    return lines.empty() ? std::string() : lines.back().text;
}

using NetworkManagerTest = RecordedRequestTest;

TEST_F(NetworkManagerTest, SetUrlConfiguresTheTransportWithTheBaseUrl) {
    EXPECT_EQ(net().getBaseURL(), kBase);
    EXPECT_EQ(net().getPatchListURL(), std::string(kBase) + "patchlist.php");
    EXPECT_EQ(net().getUpdateUrl(), "NONE");
    EXPECT_EQ(CCAsyncHttp::getOriginalGameServerURL(), kBase);
}

// One call has to reach three holders of the address: the network manager, the game context and
// the transport.
TEST_F(NetworkManagerTest, StartUpHookHandsTheServerAddressesToTheNetworkManager) {
    setGameServerURLs("https://live.test/zq/", "https://live.test/zq/",
                                           "https://live.test/zq/patchlist.php", "NONE");
    EXPECT_EQ(net().getBaseURL(), "https://live.test/zq/");
    EXPECT_EQ(net().getPatchListURL(), "https://live.test/zq/patchlist.php");
    EXPECT_EQ(net().getUpdateUrl(), "NONE");
    EXPECT_EQ(GameContext::getCtx()->getOriginalGameServerURL(), "https://live.test/zq/");
    EXPECT_EQ(CCAsyncHttp::getOriginalGameServerURL(), "https://live.test/zq/");
    // Sends a real request to show that the new address is used and not just stored. Script names
    // are appended directly, so the base must end in a slash.
    auto sent = record([&] { net().req_pvp_avatar_get(target.get(), kCollect, 1); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "https://live.test/zq/qap_pvp.php");
}

// A redirect changes the manager's base and patch list addresses. The context keeps the address it
// was configured with, and the update address stays as it was.
TEST_F(NetworkManagerTest, RedirectMovesEveryScriptAndThePatchListButNotTheConfiguredUrl) {
    net().setGameURL("https://redirect.test/zq2/");
    auto sent = record([&] {
        net().req_loadplayerinfo(target.get(), kCollect, 1);
        net().req_patchlist(target.get(), kCollect, 5);
        // This request names no script and goes to the base URL itself, hence the bare address
        // expected for the third entry.
        net().req_update_tutorial(target.get(), kCollect, 1, 2, 3);
        net().req_get_ranklist(target.get(), kCollect, 1, 0, 1);
    });
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].url, "https://redirect.test/zq2/qap_loaddata.php");
    EXPECT_EQ(sent[1].url, "https://redirect.test/zq2/patchlist.php");
    EXPECT_EQ(sent[2].url, "https://redirect.test/zq2/");
    EXPECT_EQ(sent[3].url, "https://redirect.test/zq2/qap_competition.php");
    EXPECT_EQ(GameContext::getCtx()->getOriginalGameServerURL(), kBase);
    EXPECT_EQ(net().getUpdateUrl(), "NONE");
}

// Each refused address breaks a different rule: plain http, a foreign scheme, a user name in front
// of the host, loopback http without the setting, and no address at all. The old server must
// survive each attempt, patch list included.
TEST_F(NetworkManagerTest, RedirectToAnUnsafeAddressIsRefusedAndTheServerStays) {
    for (const char* bad : {"http://redirect.test/zq2/", "ftp://redirect.test/", "https://user@evil.test/",
                            "http://127.0.0.1:8080/zq/", ""}) {
        net().setGameURL(bad);
        EXPECT_EQ(net().getBaseURL(), kBase) << bad;
        EXPECT_EQ(net().getPatchListURL(), std::string(kBase) + "patchlist.php") << bad;
    }
    // The loopback address was refused in the loop above, so this setting alone makes the
    // difference.
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
    net().setGameURL("http://127.0.0.1:8080/zq/");
    EXPECT_EQ(net().getBaseURL(), "http://127.0.0.1:8080/zq/");
    // The settings live in a shared instance; without the reset, later tests would accept loopback
    // http as well.
    BuildSettings::instance().resetToDefaults();
}

TEST_F(NetworkManagerTest, NullUrlsLogTheAssertionLineAndChangeNothing) {
    net().setURL(nullptr, "https://x.test/", "https://x.test/patchlist.php", "NONE");
    EXPECT_EQ(lastLogLine(), "jni/../../Classes/manager/NetworkManager function:setURL line:615");
    // The first two addresses are valid here and only the patch list is null. The whole call must
    // still be refused, with no half-applied change.
    net().setURL("https://x.test/", "https://x.test/", nullptr, "NONE");
    EXPECT_EQ(lastLogLine(), "jni/../../Classes/manager/NetworkManager function:setURL line:615");
    net().setGameURL(nullptr);
    EXPECT_EQ(lastLogLine(), "jni/../../Classes/manager/NetworkManager function:setGameURL line:626");
    EXPECT_EQ(net().getBaseURL(), kBase);
    EXPECT_EQ(net().getPatchListURL(), std::string(kBase) + "patchlist.php");
}

TEST_F(NetworkManagerTest, EveryRequestAsksForTenSecondsToConnectAndFifteenOfLowSpeedAtTheBaseUrl) {
    auto sent = record([&] {
        // The two requests differ in address, and that decides the low-speed time: 15 seconds for
        // the base URL, 30 for a script URL. The connect time is 10 for both.
        net().req_update_tutorial(target.get(), kCollect, 1, 2, 3);  // the base URL itself
        net().req_loadmapinfo(target.get(), kCollect, 1);
    });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].connectTimeout, 10);
    EXPECT_EQ(sent[0].lowSpeedTime, 15);
    EXPECT_EQ(sent[1].connectTimeout, 10);
    EXPECT_EQ(sent[1].lowSpeedTime, 30) << "the transport gives script URLs its own low-speed time";
}

// The numbers after the reply method are login type and publisher. An unknown type (4 or -1 for
// login, 0 or 3 for migration) and an unknown publisher within a known type (2 with 5, or 2 with
// 3) are refused at different places, which the logged function and position tell apart.
TEST_F(NetworkManagerTest, LoginAndMigrationFormsWithoutABodySendNothing) {
    struct Case {
        std::function<void()> build;
        const char* line;
    };
    const Case cases[] = {
        {[&] { net().req_login(target.get(), kCollect, 4, 1, "id", "pw", 0, "", ""); },
         "function:req_login line:193"},
        {[&] { net().req_login(target.get(), kCollect, -1, 1, "id", "pw", 0, "", ""); },
         "function:req_login line:193"},
        {[&] { net().req_login(target.get(), kCollect, 2, 5, "id", "pw", 0, "", ""); },
         "function:req_login line:181"},
        {[&] { net().req_migration(target.get(), kCollect, 0, 1, "id", "pw", "g", "gp"); },
         "function:req_migration line:228"},
        {[&] { net().req_migration(target.get(), kCollect, 3, 1, "id", "pw", "g", "gp"); },
         "function:req_migration line:228"},
        {[&] { net().req_migration(target.get(), kCollect, 2, 3, "id", "pw", "g", "gp"); },
         "function:req_migration line:219"},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same text, so a line left from the previous case would
        // hide a missing one.
        engine::Log::clearHistory();
        c.build();
        EXPECT_EQ(CCAsyncHttp::sharedAsyncHttp()->size(), 0) << c.line;
        EXPECT_THAT(lastLogLine(), HasSubstr(c.line));
    }
}

// Publisher 0 is logged like a refused form, but here the body is complete and the request goes
// out. A log line alone therefore does not mean that nothing was sent.
TEST_F(NetworkManagerTest, MigrationOfTheMakersEditionLogsAndIsStillSent) {
    engine::Log::clearHistory();
    auto sent = record([&] { net().req_migration(target.get(), kCollect, 2, 0, "id", "pw", "g", "gp"); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body,
              "cmd=migration&ssLoginType=2&ssPublisher=0&wstrPlayerID=id&wstrPlayerPW=pw&wstrGuestPlayerID=g&"
              "wstrGuestPlayerPW=gp");
    EXPECT_EQ(lastLogLine(), "jni/../../Classes/manager/NetworkManager function:req_migration line:207");
}

TEST_F(NetworkManagerTest, LoginSendsTheStorePlatformOfTheDataSource) {
    // The market number is read from the data source, not passed by the caller. The match on the
    // end of the body also fixes it as the last field.
    source->platform = 3;
    auto sent = record([&] { net().req_login(target.get(), kCollect, 0, 1, "g", "p", 0, "", ""); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0].body, ::testing::EndsWith("&ucMarket=3"));
}

TEST_F(NetworkManagerTest, ConnectLogIsSentButItsAnswerReachesNobody) {
    // The capture has to exist before the requests run, or their reply events would be missed.
    engine::trace::Capture trace;
    auto sent = record([&] {
        net().req_log_player_connect_info(10001, 7);
        net().req_get_maintainence(target.get(), kCollect);
    });
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::string> delivered;
    for (const auto& e : trace.events())
        if (e.name == "http_reply") delivered.push_back(e.text("delivered"));
    // Both requests are answered. The connect log takes no target, so its reply is marked
    // undelivered, while the maintenance check after it gets through; the order of the values
    // follows the order of sending.
    EXPECT_EQ(delivered, (std::vector<std::string>{"false", "true"}));
    EXPECT_EQ(target->bodies.size(), 1u) << "only the maintenance check reached its reply method";
}

TEST_F(NetworkManagerTest, DebugReportCarriesThePreviousRequestWithoutSecretsAsOneField) {
    auto sent = record([&] {
        net().req_login(target.get(), kCollect, 2, 1, "me", "s3cret&x", 0, "", "");
        net().req_senddebugdata(target.get(), kCollect, 10001);
    });
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].url, std::string(kBase) + "zq_bugreport.php");
    // The login form is retold as script address, question mark and body. The password field keeps
    // its name but loses its value.
    const std::string previous =
        "https://game.test/zq/qap_login.php?cmd=login&ssLoginType=2&ssPublisher=1&"
        "wstrPlayerID=me&wstrPlayerPW=&ucPlatform=2";
    // Encoding the whole text turns its own ampersands and equals signs into %26 and %3D, so the
    // server sees one data field and not a second set of login fields.
    EXPECT_EQ(sent[1].body,
              "cmd=senddebugdata&slPlayerUniqueNumber=10001&data=" + FormEncoding::percentEncode(previous));
    EXPECT_EQ(sent[1].body.find("s3cret"), std::string::npos);
}

TEST_F(NetworkManagerTest, HostileTextsStayInsideTheirFieldWhole) {
    // The explicit length keeps the byte after the NUL; built from the bare literal, the string
    // would end after "a".
    const std::string nul("a\0b", 3);
    // Grows in pieces of 15 bytes until it reaches 10240, so it ends at 683 pieces or 10245 bytes,
    // mixing multi-byte characters with reserved ones.
    std::string longText;
    while (longText.size() < 10 * 1024) longText += "\xED\x95\x9C\xEA\xB8\x80 & = % + ";
    struct Case {
        std::string text;
        std::string encoded;
    };
    // An ampersand is first replaced by [[and]], and percent encoding then turns the brackets into
    // %5B and %5D. The order matters: encoding first would leave no ampersand to replace.
    const Case cases[] = {
        {"x&ssSecurityKey=1", "x%5B%5Band%5D%5DssSecurityKey%3D1"},
        {"100% a+b=c", "100%25%20a%2Bb%3Dc"},
        {nul, "a%00b"},
        {longText, FormEncoding::percentEncode(FormEncoding::escapeAmpersands(longText))},
    };
    for (const Case& c : cases) {
        auto sent = record([&] { net().req_change_nick(target.get(), kCollect, 1, 2, c.text); });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body,
                  "cmd=change_nick&slPlayerUniqueNumber=1&ssSecurityKey=2&wstrNickName=" + c.encoded);
    }
}

// ---- The dungeon-clear proof.

TEST_F(NetworkManagerTest, DungeonClearProofIsTheXoredKeyWithFirstAndLastSwappedSentWhole) {
    // With the default key "ZQ.dungeon.clear.proofkey":
    // 01 02 03 ^ 'Z' 'Q' '.' = 5B 53 2D, swapped 2D 53 5B = "-S[".
    // "Z" ^ 'Z' = 00: a NUL byte that must not cut the proof.
    struct Case {
        const char* stored;
        const char* field;  // expected encoded value, null: no proof field
    };
    // "Wg==" decodes to the single byte 5A, which the key's first byte turns into 00; first and
    // last are then the same byte, so the swap changes nothing.
    const Case cases[] = {
        {"AQID", "-S%5B"},   {"Wg==", "%00"},
        {"WlFg", "N%00%00"},                     // 5A 51 60 ^ 5A 51 2E = 00 00 4E, swapped 4E 00 00
        {"", nullptr},       {"A===", nullptr},  // a single character before "=" decodes to nothing
        {"!!!!", nullptr},
    };
    for (const Case& c : cases) {
        source->store["Dungeon_Enter_Key"] = c.stored;
        auto sent = record([&] { net().req_dungeon_clear(target.get(), kCollect, 10001, 12, 99); });
        // A stored key that decodes to nothing does not hold the request back. It goes out without
        // the proof field, rather than with an empty one.
        ASSERT_EQ(sent.size(), 1u);
        std::string expected = "cmd=dungeon_clear&slPlayerUniqueNumber=10001&slMapInfoID=12&ssSecurityKey=99";
        if (c.field) expected += std::string("&wstrSoulKey=") + c.field;
        EXPECT_EQ(sent[0].body, expected) << "stored key " << c.stored;
    }
}

TEST_F(NetworkManagerTest, DungeonClearProofFollowsTheProofKeySetting) {
    // A key of one byte is repeated over the whole input, so each decoded byte is XORed with 01.
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kProofKey, "\x01"));
    // 01 02 03 ^ 01 = 00 03 02, swapped 02 03 00.
    EXPECT_EQ(NetworkManager::makeDungeonClearProof("AQID"), std::string("\x02\x03\x00", 3));
}

TEST(Base64Decoder, DecodesTheServersKeysAndRefusesADanglingCharacter) {
    struct Case {
        const char* text;
        std::size_t length;
        std::string bytes;
        bool errorLine;
    };
    // Four characters give three bytes. "=" ends the input and flushes what is pending, so "AQ=="
    // gives one byte and "=AQID" none. In "AQIDB=" the lone "B" holds just 6 bits, too few for a
    // byte, and the three bytes before it are discarded with the error.
    const Case cases[] = {
        {"AQID", 4, "\x01\x02\x03", false},
        {"AQI=", 4, "\x01\x02", false},
        {"AQ==", 4, "\x01", false},
        {"AQIDBA", 6, "\x01\x02\x03", false},  // no "=": the leftover is dropped
        {"A Q\nI*D", 7, "\x01\x02\x03", false},
        {"AQ\0ID", 5, "\x01\x02\x03", false},  // NUL is skipped like any other stranger
        {"=AQID", 5, "", false},
        {"AQIDB=", 6, "", true},
        {"", 0, "", false},
    };
    for (const Case& c : cases) {
        engine::Log::clearHistory();
        // Starts with old content to show that the output is replaced, even when nothing is
        // decoded.
        std::string out = "old";
        const int n = base64Decoder(c.text, c.length, &out);
        EXPECT_EQ(out, c.bytes) << c.text;
        EXPECT_EQ(n, static_cast<int>(c.bytes.size())) << c.text;
        EXPECT_EQ(lastLogLine() == "Base64Utils: error decoding", c.errorLine) << c.text;
    }
    std::string out;
    EXPECT_EQ(base64Decoder(nullptr, 4, &out), 0);
    EXPECT_EQ(base64Decoder("AQID", 4, nullptr), 0);
}

TEST(LSecurity, XorTwiceGivesTheBufferBackAndEmptyInputIsRefused) {
    // The 0 and 0xFF bytes show that the given length governs the work and not a terminator.
    unsigned char buffer[] = {'h', 'e', 'l', 'l', 'o', 0, 0xFF};
    const std::string original(reinterpret_cast<char*>(buffer), sizeof buffer);
    EXPECT_EQ(LPraline::LSecurity::LSecuirty_EncryptDecrypt(buffer, sizeof buffer, "ab"), 1);
    EXPECT_EQ(buffer[0], 'h' ^ 'a');
    EXPECT_EQ(buffer[1], 'e' ^ 'b');
    // The two-byte key starts over at the third byte.
    EXPECT_EQ(buffer[2], 'l' ^ 'a');
    EXPECT_EQ(LPraline::LSecurity::LSecuirty_EncryptDecrypt(buffer, sizeof buffer, "ab"), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), sizeof buffer), original);

    EXPECT_EQ(LPraline::LSecurity::LSecuirty_EncryptDecrypt(nullptr, 4), 0);
    EXPECT_EQ(LPraline::LSecurity::LSecuirty_EncryptDecrypt(buffer, 0), 0);
    EXPECT_EQ(LPraline::LSecurity::LSecuirty_EncryptDecrypt(buffer, sizeof buffer, ""), 0);
    // The refused calls must leave the buffer as it was.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), sizeof buffer), original);
}

TEST(VekStringReplace, ReplacesEveryOccurrenceAndEndsWhenTheReplacementHoldsTheSearch) {
    struct Case {
        std::string text, from, to, result;
        int count;
    };
    // The search resumes behind the inserted text; otherwise replacing "a" by "aa" would find its
    // own output for ever. An empty search string counts as no match, since it would fit at every
    // position.
    const Case cases[] = {
        {"a&b&", "&", "[[and]]", "a[[and]]b[[and]]", 2},
        {"plain", "&", "[[and]]", "plain", 0},
        {"aa", "a", "aa", "aaaa", 2},
        {"x", "", "y", "x", 0},
        {"1+1", "+", "[[plus]]", "1[[plus]]1", 1},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(NetworkManager::vekStringReplace(text, c.from, c.to), c.count) << c.text;
        EXPECT_EQ(text, c.result);
    }
}

}  // namespace
