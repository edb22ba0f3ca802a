// The request builders against the development game server in this process, over the real
// transport: sign-in, the data-load chain, the session checks and texts that try to add fields.

#include <array>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/WorldScripts.h"
#include "platform/BuildSettings.h"
#include "game/zq/data/ZQGuildData.h"
#include "requests/RequestsFixture.h"

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// Counts by name, because field() gives a single value and can't show that a name arrived twice.
std::size_t fieldCount(const devserver::LoggedRequest& entry, const std::string& name) {
    std::size_t n = 0;
    for (const auto& f : entry.fields)
        if (f.name == name) ++n;
    return n;
}

// Runs the game server alone, with the world held by the fixture as well, so tests can compare an
// answer with the state behind it. Requests go through call(), which waits for the transport to
// fall idle and parses the last answer.
class DevServerWorldTest : public ::testing::Test {
 protected:
    void SetUp() override { startWith(devserver::GameWorld::defaultDataDir()); }

    // Kept apart from SetUp so that a test can change to another data folder halfway: it replaces
    // the world and the server, and points the network manager at the new address.
    void startWith(const std::string& dataDir) {
        // The old server goes first, so it is no longer running when its world is replaced.
        server.reset();
        world = std::make_shared<devserver::GameWorld>();
        devserver::GameWorldConfig config;
        config.dataDir = dataDir;
        // A fixed seed makes the world's random choices repeatable. The test with two logins
        // depends on it, since it needs two keys that differ.
        config.seed = 42;
        // Only a text for the login answer to hand back; nothing here downloads from it.
        config.downloadURL = "http://127.0.0.1:1/";
        std::string error;
        ASSERT_TRUE(world->load(config, &error)) << error;
        server = std::make_unique<devserver::GameServer>();
        // The scripts go in before start(), so the first request already finds them. The address
        // is read after it, once the server is up.
        devserver::installWorldScripts(*server, world);
        ASSERT_TRUE(server->start());
        const std::string base = server->baseUrl();
        // The development server is plain http on loopback: requests carrying a password or a
        // token go there only while development allows it.
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
        net().setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(), "NONE");
        target = engine::RefPtr<ReplyCollector>::adopt(new ReplyCollector);
    }

    void TearDown() override {
        // These settings live in process-wide objects and would carry over into the next test. The
        // server is dropped last, after the transport that talks to it has been purged.
        BuildSettings::instance().resetToDefaults();
        CCAsyncHttp::purgeSharedAsyncHttp();
        CCAsyncHttp::setOriginalGameServerURL("");
        net().setDataSource(nullptr);
        server.reset();
    }

    NetworkManager& net() { return *NetworkManager::getNetworkManager(); }

    // Sends what build queues and returns the last answer as JSON.
    Json::Value call(const std::function<void()>& build) {
        target->bodies.clear();
        build();
        EXPECT_TRUE(runFramesUntilIdle());
        // Taking back() of an empty vector is undefined, so a missing answer is reported here. The
        // failure is non-fatal because the function must return a value; the null it returns gives
        // null members to whatever the caller looks up.
        if (target->bodies.empty()) {
            ADD_FAILURE() << "no answer";
            return Json::Value();
        }
        return parse(target->bodies.back());
    }

    // Signs in the world's test account; returns its number and key.
    std::pair<int, short> signIn() {
        // Number and key come back as a pair, so a test can unpack both in one line and needn't
        // assume the account's number.
        Json::Value reply = call(
            [&] { net().req_login(target.get(), kCollect, 2, 1, "zqtester", "zqtester-pass", 0, "", ""); });
        EXPECT_EQ(reply["success"].asString(), "true");
        return {reply["slPlayerUniqueNumber"].asInt(), static_cast<short>(reply["ssSecurityKey"].asInt())};
    }

    // Reads the newest entry only, so call it before the next request is sent.
    devserver::LoggedRequest lastLogged() {
        auto entries = server->log().entries();
        return entries.empty() ? devserver::LoggedRequest() : entries.back();
    }

    std::shared_ptr<devserver::GameWorld> world;
    std::unique_ptr<devserver::GameServer> server;
    engine::RefPtr<ReplyCollector> target;
};

TEST_F(DevServerWorldTest, LoginOpensASessionAndTheWholeDataLoadChainIsAnswered) {
    Json::Value login =
        call([&] { net().req_login(target.get(), kCollect, 2, 1, "zqtester", "zqtester-pass", 0, "", ""); });
    ASSERT_EQ(login["success"].asString(), "true");
    const int player = login["slPlayerUniqueNumber"].asInt();
    EXPECT_EQ(player, 10001);
    ASSERT_TRUE(world->sessionKey(player).has_value());
    EXPECT_EQ(login["ssSecurityKey"].asInt(), *world->sessionKey(player));
    // A member missing from the answer would read as 0 too, so a key of 0 could not be told from
    // no key.
    EXPECT_NE(login["ssSecurityKey"].asInt(), 0);
    EXPECT_EQ(login["wstrPlayerID"].asString(), "zqtester");
    EXPECT_EQ(login["wstrDownloadURL"].asString(), "http://127.0.0.1:1/");
    // Nineteen characters is the length of a YYYY-MM-DD HH:MM:SS text.
    EXPECT_EQ(login["dtCurrentServerTime"].asString().size(), 19u);

    // One request of the chain, with the member of its answer that must hold data.
    struct Step {
        std::function<void()> build;
        const char* key;  // the list or object the loader reads
    };
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // The lambdas capture the manager, the target and the player number by reference, so the table
    // may only be used while these locals exist, as the loop below does.
    const Step chain[] = {
        {[&] { n.req_loadplayerinfo(t, kCollect, player); }, "userinfo"},
        {[&] { n.req_loadcollectioninfo(t, kCollect, player); }, "collection"},
        {[&] { n.req_loadavatarinfo(t, kCollect, player); }, "avatar"},
        {[&] { n.req_loadachievementinfo(t, kCollect, player); }, "achievement"},
        {[&] { n.req_loadmapclear(t, kCollect, player); }, "mapclear"},
        {[&] { n.req_loadmapinfo(t, kCollect, player); }, "mapevent"},
        {[&] { n.req_get_raziderade_needs(t, kCollect, player); }, "raziderade_needs"},
        {[&] { n.req_loadhistorylibraryinfo(t, kCollect, player); }, "historylibrarydata"},
    };
    for (const Step& step : chain) {
        Json::Value reply = call(step.build);
        EXPECT_EQ(reply["success"].asString(), "true") << step.key;
        // empty() is true for null as well as for an empty list or object, so an answer that lacks
        // the member fails here too.
        EXPECT_FALSE(reply[step.key].empty()) << step.key;
        EXPECT_EQ(reply["slGoogleVersion"].asInt(), 18010820) << step.key;
    }
    Json::Value cards = call([&] { n.req_loadavatarinfo(t, kCollect, player); });
    // Compared as text because the number is larger than 32 bits hold, and asInt() throws on a
    // value out of its range.
    EXPECT_EQ(cards["avatar"][0]["sl64AvatarUniqueNumber"].asString(), "100000000001");
    EXPECT_EQ(cards["avatar"][0]["ucAvatarParty"].asInt(), 1);
}

TEST_F(DevServerWorldTest, ANicknameThatLooksLikeAFieldArrivesAsOneFieldHoldingExactlyThatText) {
    auto [player, key] = signIn();
    const std::string nick = "x&ssSecurityKey=1";
    Json::Value reply = call([&] { net().req_change_nick(target.get(), kCollect, player, key, nick); });
    EXPECT_EQ(reply["success"].asString(), "true");
    devserver::LoggedRequest entry = lastLogged();
    EXPECT_EQ(entry.cmd, "change_nick");
    EXPECT_EQ(entry.field("wstrNickName"), nick);
    // One key field, and the next check shows that it holds the session's key and not the 1 from
    // the nickname.
    EXPECT_EQ(fieldCount(entry, "ssSecurityKey"), 1u);
    EXPECT_EQ(entry.field("ssSecurityKey"), std::to_string(key));

    // The log only proves that the text arrived. Reading the player back shows that the world also
    // stored it unchanged.
    Json::Value info = call([&] { net().req_loadplayerinfo(target.get(), kCollect, player); });
    EXPECT_EQ(info["userinfo"]["wstrNickName"].asString(), nick);
}

TEST_F(DevServerWorldTest, HostileTextsArriveWholeAndUnchanged) {
    auto [player, key] = signIn();
    // Each round adds 15 bytes, six for two Korean syllables and nine for the separators and
    // spaces. The loop stops after 683 rounds at 10245 bytes, so the text never ends in the middle
    // of a character.
    std::string longText;
    while (longText.size() < 10 * 1024) longText += "\xED\x95\x9C\xEA\xB8\x80 & = % + ";
    // The explicit length of 10 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "nul". The "&&" would add fields if it went out
    // unescaped.
    const std::string texts[] = {"a+b", "100%", "k=v", std::string("nul\0inside", 10), "&&", longText};
    for (const std::string& text : texts) {
        call([&] { net().req_change_nick(target.get(), kCollect, player, key, text); });
        devserver::LoggedRequest entry = lastLogged();
        EXPECT_EQ(entry.fields.size(), 4u) << "cmd, player, key and the nickname only";
        EXPECT_EQ(entry.field("wstrNickName"), text);
    }
    // A text that gets no escape keeps its "&" and "+" as well.
    call([&] { net().req_check_transfer(target.get(), kCollect, "id&x=1", "p+w%"); });
    EXPECT_EQ(lastLogged().field("wstrHJID"), "id&x=1");
    EXPECT_EQ(lastLogged().field("wstrHJPWD"), "p+w%");
}

TEST_F(DevServerWorldTest, StateChangingCommandsWithoutTheSessionKeyAreRefused) {
    auto [player, key] = signIn();
    // Off by one from the real key, so it is wrong whatever key the seed gives.
    const short wrong = static_cast<short>(key + 1);
    EXPECT_EQ(call([&] { net().req_withdrawal(target.get(), kCollect, player, wrong); })["errcode"].asInt(),
              11013);
    EXPECT_EQ(call([&] { net().req_party_change(target.get(), kCollect, player, {}, 1, wrong); })["errcode"]
                  .asInt(),
              11013);
    // Entering a dungeon refuses with a code of its own, so it can't share the expectation of its
    // neighbours.
    EXPECT_EQ(call([&] {
                  net().req_dungeon_enter(target.get(), kCollect, player, 0, 1, wrong, 0, 0, 0, 0, 1);
              })["errcode"]
                  .asInt(),
              11006)
        << "the battle-start screen's own sign-in-again code";
    // The key is right but the number isn't its owner's, which has to be refused like a wrong key.
    EXPECT_EQ(
        call([&] { net().req_update_score(target.get(), kCollect, player + 1, 1, 1, 1, 1, key); })["errcode"]
            .asInt(),
        11013)
        << "another player's number with this key";
    // This request carries no key at all. What is missing is a session for the number it names.
    EXPECT_EQ(call([&] { net().req_loadplayerinfo(target.get(), kCollect, player + 1); })["errcode"].asInt(),
              11013)
        << "data of a player who has not signed in";

    // A body that names the key twice (what an unencoded text could do) is refused.
    CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(
        net().getBaseURL() + "qap_login.php",
        "cmd=withdrawal&slPlayerUniqueNumber=" + std::to_string(player) +
            "&ssSecurityKey=1&ssSecurityKey=" + std::to_string(key),
        target.get(), kCollect, 10, 15);
    // The second of the two keys is the right one, so a server that let the later value win would
    // carry out the withdrawal. The body went out without call(), so bodies still holds the
    // previous answer and the new one has to be taken from the end.
    ASSERT_TRUE(runFramesUntilIdle());
    EXPECT_EQ(parse(target->bodies.back())["errcode"].asInt(), 11013);

    // The accepted withdrawal comes last: it can only succeed if none of the refused requests
    // above closed the account or its session.
    EXPECT_EQ(call([&] { net().req_withdrawal(target.get(), kCollect, player, key); })["success"].asString(),
              "true");
}

TEST_F(DevServerWorldTest, ASecondLoginReplacesTheSessionKey) {
    auto first = signIn();
    auto second = signIn();
    ASSERT_EQ(first.first, second.first);
    // If the keys were equal, the refusal expected below would show nothing about the old one
    // being replaced.
    ASSERT_NE(first.second, second.second) << "the fixed seed gives two different session keys";
    EXPECT_EQ(
        call([&] { net().req_withdrawal(target.get(), kCollect, first.first, first.second); })["errcode"]
            .asInt(),
        11013);
}

TEST_F(DevServerWorldTest, DungeonClearProofArrivesWholeThroughTheServersDecoding) {
    auto [player, key] = signIn();
    auto source = std::make_shared<FixedRequestDataSource>();
    // The proof is made from the stored value, so the store has to be filled and the source
    // installed before the request is built. SetUp installs no source in this fixture; TearDown
    // takes this one out again.
    source->store["Dungeon_Enter_Key"] = "WlFg";  // proof bytes 4E 00 00
    net().setDataSource(source);
    Json::Value reply = call([&] { net().req_dungeon_clear(target.get(), kCollect, player, 12, key); });
    EXPECT_EQ(reply["success"].asString(), "true");
    // The last two bytes are zero, so the expected string needs its length given. A comparison
    // that stopped at the first zero would miss a proof that had been cut short.
    EXPECT_EQ(lastLogged().field("wstrSoulKey"), std::string("N\0\0", 3));
}

TEST_F(DevServerWorldTest, LoginRefusalsCarryTheirCodes) {
    // Replaces the world from SetUp with the fixture world, which holds the accounts named in the
    // table.
    startWith(std::string(ZQ_FIXTURES_DIR) + "/world");
    struct Case {
        short type;
        const char* id;
        const char* secret;
        int errcode;
    };
    // An unknown id and a wrong password get the same code. The blocked account shows the order of
    // the checks: with a token it answers that it is blocked, with an empty one only that the
    // login failed. An empty id or password alone is refused, unlike the pair with both empty,
    // which another test uses to get a new account.
    const Case cases[] = {
        {2, "alice", "wrong", devserver::GameWorld::kLoginFailed},
        {2, "nobody", "x", devserver::GameWorld::kLoginFailed},
        {2, "walt", "w-pass", devserver::GameWorld::kWithdrawn},
        {3, "k503", "token", devserver::GameWorld::kBlocked},
        {3, "k503", "", devserver::GameWorld::kLoginFailed},
        {2, "", "x", devserver::GameWorld::kLoginFailed},
        {2, "alice", "", devserver::GameWorld::kLoginFailed},
    };
    for (const Case& c : cases) {
        Json::Value reply =
            call([&] { net().req_login(target.get(), kCollect, c.type, 1, c.id, c.secret, 0, "", ""); });
        EXPECT_EQ(reply["success"].asString(), "false") << c.id;
        EXPECT_EQ(reply["errcode"].asInt(), c.errcode) << c.id;
    }
    // The same account that was refused twice above signs in with its right password, so those
    // refusals were about the password and not the account.
    Json::Value alice =
        call([&] { net().req_login(target.get(), kCollect, 2, 1, "alice", "a-pass", 0, "", ""); });
    EXPECT_EQ(alice["slPlayerUniqueNumber"].asInt(), 501);
    EXPECT_EQ(alice["wstrHJPWD"].asString(), "a-pass");
    EXPECT_EQ(alice["wstrChatIP"].asString(), "127.0.0.1:9999");
}

TEST_F(DevServerWorldTest, GuildBaseInfoTellsAPlayerWithoutAGuildOnlyThatAndAMemberTheWholeGuild) {
    const auto [player, key] = signIn();
    Json::Value none = call([&] { net().req_guild_info_base(target.get(), kCollect, player); });
    ASSERT_EQ(none["success"].asString(), "true");
    EXPECT_EQ(none["info"]["ucJoinGuild"].asInt(), 0);
    // Without a guild the name has to be absent, not just empty, so that nothing in the answer
    // looks like guild data.
    EXPECT_FALSE(none["info"].isMember("wstrGuildName"));

    Json::Value made = call(
        [&] { net().req_guild_create(target.get(), kCollect, player, "Lanterns", 1, 0, "Hello", key); });
    ASSERT_EQ(made["success"].asString(), "true");
    const int guildNumber = made["slGuildUniqueNumber"].asInt();
    Json::Value base = call([&] { net().req_guild_info_base(target.get(), kCollect, player); });
    EXPECT_EQ(base["info"]["ucJoinGuild"].asInt(), 1);

    // The answer goes through the game's own guild class, so this checks that the server's member
    // names and types are those the class reads, not merely that something was sent.
    ZQGuildData guild;
    guild.setGuildInfoBase(base["info"]);
    guild.setGuildInfoDefine(base["GuildDefine"]);
    guild.setGuildOccupyPointInfo(base["GuildOccupyPointInfo"]);
    EXPECT_EQ(guild.getGuildUniqueNumber(), guildNumber);
    EXPECT_FALSE(guild.getGuildName().empty());
    EXPECT_GT(guild.getGuildLevel(), 0);
    // Compared with each other instead of with fixed numbers, so the guild's size may change in
    // the data without breaking the test.
    EXPECT_LE(guild.getGuildMemberNow(), guild.getGuildMemberMax());
    EXPECT_EQ(guild.getBattleStatus(), 0);
    EXPECT_GT(guild.getCreateDate(), 0);
    EXPECT_EQ(guild.getDefine_GuildDistributionCoolTimeDay(), 3);
    EXPECT_EQ(guild.getGuildOccupyPointInfo().size(), 3u);
    // Checks the type alone; an empty text passes as well.
    EXPECT_TRUE(base["GuildBoardURL"].isString());
}

TEST_F(DevServerWorldTest, EachExchangeHouseAnswersItsOwnTradeList) {
    // A structured binding has to name both parts of the pair. The list request takes no key, so
    // it is marked as unused below.
    const auto [player, key] = signIn();
    (void)key;
    // Shared by all three rounds: insert() reports false for a number already there, so a trade
    // listed twice fails, whether in one list or in two.
    std::set<int> seen;
    for (int type = 1; type <= 3; ++type) {
        Json::Value reply = call([&] { net().req_exchangehouse_list(target.get(), kCollect, player, type); });
        ASSERT_EQ(reply["success"].asString(), "true") << type;
        ASSERT_TRUE(reply["rows"].isArray()) << type;
        EXPECT_GT(reply["rows"].size(), 0u) << type;
        EXPECT_FALSE(reply.isMember("rowsByType"));
        for (const Json::Value& row : reply["rows"]) EXPECT_TRUE(seen.insert(row["slUniqueNumber"].asInt()).second);
    }
    Json::Value zone = call([&] { net().req_exchangehouse_list(target.get(), kCollect, player, 4); });
    EXPECT_EQ(zone["rows"].size(), 0u) << "the campaign's exchange zone lists its own trades";
}

TEST_F(DevServerWorldTest, FirstIdSignInWithTheEmptyPairIsIssuedAPairThatSignsInLater) {
    // Id and password both empty ask for a new pair to be issued, where one of them alone is
    // refused as a failed login.
    Json::Value first = call([&] { net().req_login(target.get(), kCollect, 2, 1, "", "", 0, "", ""); });
    ASSERT_EQ(first["success"].asString(), "true");
    const std::string id = first["wstrPlayerID"].asString();
    const std::string password = first["wstrHJPWD"].asString();
    EXPECT_EQ(id.size(), 9u);
    // With a start position of 0, rfind can match only at the very beginning, so this tests for
    // the prefix "hj". With the size above, seven more characters follow it.
    EXPECT_EQ(id.rfind("hj", 0), 0u);
    EXPECT_FALSE(password.empty());
    Json::Value again = call([&] { net().req_login(target.get(), kCollect, 2, 1, id, password, 0, "", ""); });
    EXPECT_EQ(again["slPlayerUniqueNumber"].asInt(), first["slPlayerUniqueNumber"].asInt());
    // The login type decides which accounts an id is looked up among. The pair that has just
    // worked as type 2 fails as type 0, and the guest's id fails the other way round.
    Json::Value guest = call([&] { net().req_login(target.get(), kCollect, 0, 1, id, password, 0, "", ""); });
    EXPECT_EQ(guest["errcode"].asInt(), devserver::GameWorld::kLoginFailed) << "a guest sign-in reaches no pair";
    Json::Value asPair =
        call([&] { net().req_login(target.get(), kCollect, 2, 1, "guest-9001", "ZQ.guest.signin", 0, "", ""); });
    EXPECT_EQ(asPair["errcode"].asInt(), devserver::GameWorld::kLoginFailed) << "a pair sign-in reaches no guest";
}

TEST_F(DevServerWorldTest, TransferCheckAcceptsOnlyThePairOfAnIdAccount) {
    struct Case {
        const char* id;
        const char* password;
        bool accepted;
    };
    // The guest row is refused although the id follows the guest pattern, because the check covers
    // id accounts only. In the last row the id contains what looks like a password field; it has
    // to arrive as one long id, which no account has.
    const Case cases[] = {
        {"zqhalvo02", "moved-pw-8830", true},
        {"zqhalvo02", "wrong", false},
        {"zqhalvo02", "", false},
        {"", "moved-pw-8830", false},
        {"guest-9001", "ZQ.guest.signin", false},
        {"zqhalvo02&wstrHJPWD=x", "moved-pw-8830", false},
    };
    for (const Case& c : cases) {
        // Adds the pair to every failure message of this round, since the checks below don't name
        // the row themselves.
        SCOPED_TRACE(std::string(c.id) + " / " + c.password);
        Json::Value reply = call([&] { net().req_check_transfer(target.get(), kCollect, c.id, c.password); });
        EXPECT_EQ(reply["success"].asString(), c.accepted ? "true" : "false");
        // A refusal must not echo what was typed. A missing member reads as an empty text as well,
        // so either form of answer passes.
        EXPECT_EQ(reply["wstrHJID"].asString(), c.accepted ? c.id : "");
        EXPECT_EQ(reply["wstrHJPWD"].asString(), c.accepted ? c.password : "");
    }
}

TEST_F(DevServerWorldTest, AnUnknownGuestGetsANewPlayerMadeFromTheTemplate) {
    const int before = world->playerCount();
    Json::Value reply =
        call([&] { net().req_login(target.get(), kCollect, 0, 1, "guest-77", "gpw", 0, "", ""); });
    ASSERT_EQ(reply["success"].asString(), "true");
    // Exactly one player more, so the unknown id led to a new account and not to an existing one.
    EXPECT_EQ(world->playerCount(), before + 1);
    const int player = reply["slPlayerUniqueNumber"].asInt();
    EXPECT_GT(player, 10001);
    // A guest is not sent a password back, unlike the id accounts, whose answers carry one.
    EXPECT_FALSE(reply.isMember("wstrHJPWD"));
    Json::Value cards = call([&] { net().req_loadavatarinfo(target.get(), kCollect, player); });
    EXPECT_EQ(cards["avatar"].size(), 41u);

    // The same guest signs in again into the same player.
    Json::Value again =
        call([&] { net().req_login(target.get(), kCollect, 0, 1, "guest-77", "gpw", 0, "", ""); });
    EXPECT_EQ(again["slPlayerUniqueNumber"].asInt(), player);
}

TEST_F(DevServerWorldTest, AGuestWithoutAnIdGetsOneIssuedAndSignsInWithItLater) {
    // Unlike the guest above, this one names no id and leaves it to the server to issue one.
    Json::Value first = call([&] { net().req_login(target.get(), kCollect, 0, 2, "", "gpw", 0, "", ""); });
    ASSERT_EQ(first["success"].asString(), "true");
    EXPECT_EQ(first["ssLoginType"].asInt(), 0);
    const int player = first["slPlayerUniqueNumber"].asInt();
    const std::string issued = first["wstrPlayerID"].asString();
    // The issued id is built from the new player's number: number 10500 would get "guest-10500".
    EXPECT_EQ(issued, "guest-" + std::to_string(player));
    // The same password again, but still without an id, so the server has nothing to recognise the
    // first guest by.
    Json::Value other = call([&] { net().req_login(target.get(), kCollect, 0, 2, "", "gpw", 0, "", ""); });
    EXPECT_NE(other["slPlayerUniqueNumber"].asInt(), player) << "every first start is a new guest";

    Json::Value again = call([&] { net().req_login(target.get(), kCollect, 0, 2, issued, "gpw", 0, "", ""); });
    EXPECT_EQ(again["slPlayerUniqueNumber"].asInt(), player);
    // An issued id with another password is refused and doesn't fall back to creating a guest. The
    // next request shows that a first start needs a password too.
    Json::Value wrong = call([&] { net().req_login(target.get(), kCollect, 0, 2, issued, "other", 0, "", ""); });
    EXPECT_EQ(wrong["errcode"].asInt(), devserver::GameWorld::kLoginFailed);
    Json::Value noPassword = call([&] { net().req_login(target.get(), kCollect, 0, 2, "", "", 0, "", ""); });
    EXPECT_EQ(noPassword["errcode"].asInt(), devserver::GameWorld::kLoginFailed);
}

TEST_F(DevServerWorldTest, SocialFriendsChangeWithTheRelationCommandsAndAreListedAsTheyStand) {
    // The host's Kakao account is the sample player, whose server list holds three friends.
    Json::Value login = call([&] { net().req_login(target.get(), kCollect, 3, 1, "88000001", "token", 1, "Me", ""); });
    ASSERT_EQ(login["success"].asString(), "true");
    const int player = login["slPlayerUniqueNumber"].asInt();
    const short key = static_cast<short>(login["ssSecurityKey"].asInt());
    ASSERT_EQ(player, 10001);
    // Asks the server afresh each time and keeps the order of the answer, so the comparisons below
    // check the order of the friends as well as who they are.
    auto listed = [&] {
        Json::Value reply = call([&] { net().req_snsfriend_list_get(target.get(), kCollect, player, 3); });
        EXPECT_EQ(reply["success"].asString(), "true");
        std::vector<std::pair<std::string, int>> friends;
        for (const Json::Value& entry : reply["aSNSFriendList"])
            friends.emplace_back(entry["sl64UID"].asString(), entry["slPlayerUniqueNumber"].asInt());
        return friends;
    };
    using Friends = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(listed(), (Friends{{"88000101", 10101}, {"88000201", 10201}, {"88000999", 10999}}));

    // Unknown ids, the player's own and a friend already listed are passed over.
    Json::Value connect = call([&] {
        net().req_snsfriend_relation_connect(target.get(), kCollect, player,
                                             "88000102:88000103:88000101:nobody:88000001", 3, key);
    });
    EXPECT_EQ(connect["success"].asString(), "true");
    // Five ids were sent and two count: 88000102 and 88000103 are new, 88000101 is already listed,
    // "nobody" is unknown and 88000001 is the account that signed in.
    EXPECT_EQ(connect["slConnectCount"].asInt(), 2);
    Json::Value disconnect = call([&] {
        // Disconnecting goes by player numbers, where connecting went by social ids. 4242 is no
        // friend and is passed over, so two of the three count.
        net().req_snsfriend_relation_disconnect(target.get(), kCollect, player, "10201:10999:4242", 3, key);
    });
    EXPECT_EQ(disconnect["slDisconnectCount"].asInt(), 2);
    // Three friends, two added and two removed leave three, with the new ones after the one that
    // stayed.
    EXPECT_EQ(listed(), (Friends{{"88000101", 10101}, {"88000102", 10102}, {"88000103", 10103}}));

    // The second row starts with a valid friend, 10101, before the part that is no number. The
    // request must be refused as a whole, so that friend has to be in the list checked after the
    // loop.
    const struct {
        const char* name;
        std::function<void()> build;
        int errcode;
    } refused[] = {
        {"empty connect list",
         [&] { net().req_snsfriend_relation_connect(target.get(), kCollect, player, "", 3, key); },
         devserver::GameWorld::kBadField},
        {"a number that is none",
         [&] { net().req_snsfriend_relation_disconnect(target.get(), kCollect, player, "10101:x", 3, key); },
         devserver::GameWorld::kBadField},
        {"wrong key",
         [&] { net().req_snsfriend_relation_disconnect(target.get(), kCollect, player, "10101", 3, key + 1); },
         devserver::GameWorld::kSignInAgain},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(call(c.build)["errcode"].asInt(), c.errcode) << c.name;
    }
    // Read from the world itself, so the check doesn't depend on the list command.
    EXPECT_EQ(world->snsFriendIds(player), (std::vector<std::string>{"88000101", "88000102", "88000103"}))
        << "a refused request changes nothing";

    // A new player made from the sample player starts without friends.
    Json::Value guest = call([&] { net().req_login(target.get(), kCollect, 0, 1, "guest-91", "gpw", 0, "", ""); });
    EXPECT_TRUE(world->snsFriendIds(guest["slPlayerUniqueNumber"].asInt()).empty());
}

TEST(GameWorld, AMissingOrBrokenDataFolderFailsToLoad) {
    // Loads the world directly, with no server or transport, as only load() and its error text
    // matter here.
    devserver::GameWorld world;
    devserver::GameWorldConfig config;
    config.dataDir = std::string(ZQ_FIXTURES_DIR) + "/no-such-folder";
    std::string error;
    EXPECT_FALSE(world.load(config, &error));
    // The error has to name the file it stumbled on, so whoever starts the server knows what to
    // look for.
    EXPECT_NE(error.find("world.json"), std::string::npos);
    EXPECT_EQ(world.playerCount(), 0);
}

// A data folder holding world.json and, when given, one player file "p.json".
class WorldFolder {
 public:
    // An empty playerText leaves out p.json altogether. The folder member is initialised before
    // this body runs, so it exists when the files are written.
    WorldFolder(const std::string& worldText, const std::string& playerText) {
        testing_support::TempFolder::writeAll(folder_ / "world.json", worldText);
        if (!playerText.empty()) testing_support::TempFolder::writeAll(folder_ / "p.json", playerText);
    }
    std::string path() const { return folder_.path().string(); }

 private:
    testing_support::TempFolder folder_{"zq-world"};
};

TEST(GameWorld, DataFilesTheParserCannotTakeFailToLoadInsteadOfStoppingTheServer) {
    // Nesting deeper than the JSON parser's depth limit makes it throw.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::string deepObject = "{\"a\":" + deep + "}";
    // These two texts fit together: the world lists p.json, and its template number is that file's
    // player number. Each bad case below replaces one of them and keeps the other.
    const std::string world = R"({"template":1,"players":["p.json"]})";
    const std::string player = R"({"slPlayerUniqueNumber":1})";
    struct Case {
        const char* what;
        std::string world;
        std::string player;
        // The file name the error text has to contain.
        const char* blamed;
    };
    const Case cases[] = {
        {"deep world", deep, player, "world.json"},
        {"deep member of the world", deepObject, player, "world.json"},
        {"deep player", world, deep, "p.json"},
        {"world not an object", "[1]", player, "world.json"},
    };
    for (const Case& c : cases) {
        WorldFolder folder(c.world, c.player);
        ASSERT_FALSE(folder.path().empty());
        // A new world for each case, so the player count can't come from an earlier round.
        devserver::GameWorld loaded;
        devserver::GameWorldConfig config;
        config.dataDir = folder.path();
        std::string error;
        EXPECT_FALSE(loaded.load(config, &error)) << c.what;
        EXPECT_NE(error.find(c.blamed), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(loaded.playerCount(), 0) << c.what;
    }
    // The same folder with readable files loads.
    WorldFolder good(world, player);
    devserver::GameWorld loaded;
    devserver::GameWorldConfig config;
    config.dataDir = good.path();
    std::string error;
    EXPECT_TRUE(loaded.load(config, &error)) << error;
    EXPECT_EQ(loaded.playerCount(), 1);
}

}  // namespace

// Stands after the unnamed namespace, whose fixture and helpers stay visible to the end of the
// file. It checks both the answers and the player's cards and money in the world, before and after
// the trade.
TEST_F(DevServerWorldTest, AnExchangeTakesWhatItNamesAndWhatTheServerChoosesOnce) {
    const auto [player, key] = signIn();
    using Lists = std::array<std::array<long long, 5>, 4>;
    auto exchange = [&](int trade, const Lists& materials) {
        return call([&] { net().req_exchangehouse_exchange(target.get(), kCollect, player, key, trade, 1, 0, materials); });
    };
    // A slot holding -1 names no card, so this is an exchange that offers nothing. The other lists
    // start as copies of it and fill only their first two slots.
    Lists none;
    for (auto& list : none) list.fill(-1);
    const std::vector<std::int64_t> fifth = world->freeCardsOf(player, 5);
    // Fatal, because the first two entries are used below as the cards the player offers.
    ASSERT_GE(fifth.size(), 2u);
    const std::int64_t money = world->amountOf(player, "slGameMoney");
    // Counted before any exchange, because the request never names these cards: only the count can
    // show that the server took one by itself.
    const std::size_t chosenByServer = world->freeCardsOf(player, 11).size();
    ASSERT_GE(chosenByServer, 1u);

    Lists foreign = none;
    foreign[0][0] = 1;
    foreign[0][1] = 2;
    EXPECT_EQ(exchange(104, foreign)["slResult"].asInt(), 10720) << "cards not owned";
    EXPECT_EQ(exchange(104, none)["slResult"].asInt(), 10720) << "no cards named";
    // Both refusals have been answered by now, so cards or money taken by either of them would
    // show.
    EXPECT_EQ(world->freeCardsOf(player, 11).size(), chosenByServer) << "a refusal takes nothing";
    EXPECT_EQ(world->amountOf(player, "slGameMoney"), money);

    Lists mine = none;
    mine[0][0] = fifth[0];
    mine[0][1] = fifth[1];
    const Json::Value made = exchange(104, mine);
    ASSERT_EQ(made["slResult"].asInt(), 1);
    EXPECT_EQ(made["Reward"][0]["ucRewardType"].asInt(), 3);
    EXPECT_EQ(made["Reward"][0]["slParam"].asInt(), 6);
    // The whole price of trade 104 is checked here: 300 of the money, one card the server picks
    // and the two cards the request named.
    EXPECT_EQ(world->amountOf(player, "slGameMoney"), money - 300);
    EXPECT_EQ(world->freeCardsOf(player, 11).size(), chosenByServer - 1) << "the server's own choice is taken";
    EXPECT_EQ(world->freeCardsOf(player, 5).size(), fifth.size() - 2);
    // The same request again now names cards the player no longer has, so it gets the code for
    // cards not owned.
    EXPECT_EQ(exchange(104, mine)["slResult"].asInt(), 10720) << "the cards are gone";

    // No cards are named here either, yet the answers differ from the 10720 that trade 104 gave: a
    // used-up trade and an unknown one have codes of their own.
    EXPECT_EQ(exchange(103, none)["slResult"].asInt(), 10711) << "made as often as allowed";
    EXPECT_EQ(exchange(999, none)["slResult"].asInt(), 10710) << "no such trade";
    Json::Value list = call([&] { net().req_exchangehouse_list(target.get(), kCollect, player, 1); });
    // Fatal, because the next line indexes into the list.
    ASSERT_TRUE(list["rows"].isArray());
    EXPECT_EQ(list["rows"][0]["ssRewardedCount"].asInt(), 1) << "the list counts the trade made";
}
