// The shop, social, guild and PVP builders against the development servers started as one unit
// (DevServers, as the host and zq-devserver start them), over the real transport: every command
// is answered, state changes are tied to the session, guild changes to the player's guild, and
// texts arrive whole.

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>

#include "devserver/DevServers.h"
#include "manager/NetworkManager.h"
#include "platform/BuildSettings.h"
#include "requests/BodyShape.h"

namespace {

// Anything that isn't JSON becomes a null value, so a broken answer reads as an empty one: members
// looked up on it are null and the expectations on them fail.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors)) return Json::Value();
    return v;
}

// Each test gets freshly started servers, an empty world session and its own collector. A request
// travels from a builder through the shared transport to the server and back into target, while
// the tests check the other end through world() and the server's request log.
class DevServerCommandsTest : public ::testing::Test {
 protected:
    void SetUp() override {
        devserver::DevServersConfig config;
        config.dataDir = std::string(ZQ_BINARY_DIR) + "/tests/requests/no-downloads";
        config.world.seed = 7;
        // The lambda reads a member of the fixture on every call, so worldNow has to outlive the
        // servers. It does, because it is declared before them and members are destroyed in
        // reverse order.
        config.world.clock = [this] { return worldNow.load(); };
        // The base URL can only be asked for once the servers run. A fatal failure in SetUp also
        // keeps the test body from running against servers that did not start.
        ASSERT_TRUE(servers.start(config)) << servers.lastError();
        const std::string base = servers.gameBaseUrl();
        // Plain http on loopback: the sign-in with a password goes there only in development.
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kAllowLoopbackHttp, "1"));
        net().setURL(base.c_str(), base.c_str(), (base + "patchlist.php").c_str(), "NONE");
        // The fixture keeps its own pointer to the data source, so a test can change it after
        // SetUp and the builders see the change, as the tournament test does with the nickname.
        source = std::make_shared<FixedRequestDataSource>();
        net().setDataSource(source);
        target = engine::RefPtr<ReplyCollector>::adopt(new ReplyCollector);
    }

    void TearDown() override {
        // The settings, the network manager and the shared transport are process-wide and outlive
        // the fixture. Whatever SetUp put into them is undone here, or the next test would inherit
        // the loopback permission, the old server address and the data source. The servers stop
        // last, so they are still up while the transport is purged.
        BuildSettings::instance().resetToDefaults();
        CCAsyncHttp::purgeSharedAsyncHttp();
        CCAsyncHttp::setOriginalGameServerURL("");
        net().setDataSource(nullptr);
        servers.stop();
    }

    NetworkManager& net() { return *NetworkManager::getNetworkManager(); }
    devserver::GameWorld& world() { return *servers.world(); }
    // The world's clock, which a test may move on.
    std::atomic<std::time_t> worldNow{std::time(nullptr)};

    // Sends what build queues and returns the last answer as JSON (null when none came).
    Json::Value call(const std::function<void()>& build) {
        // Without this, a request that brings no answer would be judged by the answer to an
        // earlier one.
        target->bodies.clear();
        build();
        // EXPECT rather than ASSERT, because the fatal form returns without a value and so can't
        // be used in a function that returns one.
        EXPECT_TRUE(runFramesUntilIdle());
        return target->bodies.empty() ? Json::Value() : parse(target->bodies.back());
    }
    // A member that is missing reads as 0 in jsoncpp, so an accepted command is expected to give 0
    // here.
    int errcode(const std::function<void()>& build) { return call(build)["errcode"].asInt(); }

    // Signs in the world's test account (player 10001); returns its key.
    short signIn() {
        // Also opens the session in the world, which is why some tests call this and drop the key.
        // The key is narrowed to short because the builders take it in that type.
        Json::Value reply = call(
            [&] { net().req_login(target.get(), kCollect, 2, 1, "zqtester", "zqtester-pass", 0, "", ""); });
        EXPECT_EQ(reply["success"].asString(), "true");
        return static_cast<short>(reply["ssSecurityKey"].asInt());
    }

    // Returns a copy of the newest entry, so it must be read right after the call it is meant to
    // describe. An empty log gives a default entry instead of reading past the end.
    devserver::LoggedRequest lastLogged() {
        auto entries = servers.log().entries();
        return entries.empty() ? devserver::LoggedRequest() : entries.back();
    }

    devserver::DevServers servers;
    std::shared_ptr<FixedRequestDataSource> source;
    engine::RefPtr<ReplyCollector> target;
};

// A constant rather than a value taken from the sign-in answer, so that requests naming this
// player can also be built before any session exists.
constexpr int P = 10001;
using devserver::GameWorld;

TEST_F(DevServerCommandsTest, DevServersAnswerALoginThatNamesTheirDownloadServer) {
    // Signs in by hand instead of through signIn(), which returns the key alone; this test needs
    // the other members of the answer.
    Json::Value reply =
        call([&] { net().req_login(target.get(), kCollect, 2, 1, "zqtester", "zqtester-pass", 0, "", ""); });
    EXPECT_EQ(reply["success"].asString(), "true");
    EXPECT_EQ(reply["slPlayerUniqueNumber"].asInt(), P);
    EXPECT_EQ(reply["wstrDownloadURL"].asString(), servers.downloadBaseUrl());
    // Has to be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(world().sessionKey(P).has_value());
    EXPECT_EQ(reply["ssSecurityKey"].asInt(), *world().sessionKey(P));
    Json::Value info = call([&] { net().req_loadplayerinfo(target.get(), kCollect, P); });
    EXPECT_EQ(info["success"].asString(), "true");
    EXPECT_FALSE(info["userinfo"].empty());
}

TEST_F(DevServerCommandsTest, EveryCommandOfTheShopSocialGuildAndPvpScriptsIsAnswered) {
    const short key = signIn();
    // Membership is set directly in the world, with no request, so it adds nothing to the request
    // log.
    ASSERT_TRUE(world().joinGuild(P, 77));
    std::vector<Shape> shapes;
    // The four tables are functions of the same type, which lets them stand in one braced list.
    // Their rows are gathered so that a single loop puts the same checks to each of them.
    for (auto table : {shopShapes, socialShapes, guildShapes, pvpShapes})
        for (Shape& shape : table()) shapes.push_back(std::move(shape));

    for (const Shape& shape : shapes) {
        // The table's rows carry a fixed key; this session's goes in its place.
        std::string body = shape.body;
        NetworkManager::vekStringReplace(body, "ssSecurityKey=-1234", "ssSecurityKey=" + std::to_string(key));
        target->bodies.clear();
        // The row already holds a finished body, so it goes straight to the transport and past the
        // builders. That is also why bodies is cleared by hand above: call() isn't involved.
        CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(net().getBaseURL() + shape.script, body, target.get(),
                                                     kCollect, 10, 15);
        ASSERT_TRUE(runFramesUntilIdle());
        devserver::LoggedRequest entry = lastLogged();
        EXPECT_EQ(entry.status, 200) << shape.name;
        EXPECT_EQ(entry.outcome, "ok") << shape.name;
        ASSERT_EQ(target->bodies.size(), 1u) << shape.name;
        Json::Value answer = parse(target->bodies[0]);
        ASSERT_TRUE(answer.isObject()) << shape.name;
        // Only the sign-in-again code is ruled out. A command may still refuse for a reason of its
        // own, because this test is about being answered and about the key being accepted, not
        // about success.
        EXPECT_NE(answer["errcode"].asInt(), GameWorld::kSignInAgain) << shape.name;
    }
}

TEST_F(DevServerCommandsTest, KeyedCommandsRefuseAnotherKeyAndAnotherPlayersNumber) {
    const short key = signIn();
    // The sum is made in int and then narrowed, so the result differs from the key for every value
    // it can have, the largest short included.
    const short wrong = static_cast<short>(key + 1);
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // Each entry takes the key as its argument, so the refused and the accepted request differ in
    // nothing else.
    const std::function<void(short)> keyed[] = {
        [&](short k) { EXPECT_TRUE(n.req_buy_soulstar(t, kCollect, P, 0, k, 1, "receipt", nullptr, 0, 0)); },
        [&](short k) { n.req_message_send(t, kCollect, P, 20002, 1, "hi", k); },
        [&](short k) { n.req_set_avatar_rate(t, kCollect, P, 20002, 5, k); },
        [&](short k) { n.req_pvp_entersinglecombat(t, kCollect, P, 20002, 1, k); },
        [&](short k) { n.req_vungle_reward_receive(t, kCollect, P, k); },
        [&](short k) { n.req_guild_join_request(t, kCollect, 101, P, k); },  // a listed guild with room
    };
    // The wrong key goes first: the success that follows then also shows that the refusal left the
    // command usable. The streamed command name is evaluated only on a failure, after the request
    // was sent, so it names the right one.
    for (const auto& send : keyed) {
        EXPECT_EQ(errcode([&] { send(wrong); }), GameWorld::kSignInAgain) << lastLogged().cmd;
        EXPECT_EQ(call([&] { send(key); })["success"].asString(), "true") << lastLogged().cmd;
    }
    // The key itself is valid here, but it belongs to another number. The server has to check the
    // two as a pair.
    EXPECT_EQ(errcode([&] { n.req_set_avatar_rate(t, kCollect, P + 1, P, 5, key); }), GameWorld::kSignInAgain)
        << "a rating in another player's name";
    EXPECT_EQ(errcode([&] { n.req_gift_receive_all(t, kCollect, P + 1, key); }), GameWorld::kSignInAgain);
}

TEST_F(DevServerCommandsTest, KeylessStateChangesNeedTheNamedPlayersSession) {
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // These builders take no key, so the server can only go by whether the named player has an
    // open session. The same four requests are sent before and after the sign-in, which is the one
    // thing that changes between the loops.
    const std::function<void()> keyless[] = {
        [&] { n.req_push_device_add(t, kCollect, P, 2, "device-token"); },
        [&] { n.req_push_send(t, kCollect, P, "title", "message", 1); },
        [&] { n.req_guild_create_message_send(t, kCollect, P, 77); },
        [&] { n.req_guild_create_message_receive(t, kCollect, P); },
    };
    for (const auto& send : keyless) EXPECT_EQ(errcode(send), GameWorld::kSignInAgain) << lastLogged().cmd;
    signIn();
    for (const auto& send : keyless) EXPECT_EQ(call(send)["success"].asString(), "true") << lastLogged().cmd;
}

TEST_F(DevServerCommandsTest, GuildChangesAreTiedToThePlayersOwnGuild) {
    const short key = signIn();
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // Gives 0 when the post is accepted, otherwise the refusal's code.
    auto write = [&](int guild, const std::string& title, const std::string& content) {
        return errcode([&] { n.req_guild_board_write(t, kCollect, guild, P, title, content, key); });
    };
    EXPECT_EQ(write(77, "T", "C"), GameWorld::kGuildMembership) << "not a member of any guild yet";
    // There is neither a membership nor an applicant at this point, and the answer is about the
    // membership. The same command is repeated further down from inside the guild, where the
    // missing applicant is what gets refused.
    EXPECT_EQ(errcode([&] { n.req_guild_join_refuse(t, kCollect, 77, P, 20002); }),
              GameWorld::kGuildMembership);
    EXPECT_EQ(errcode([&] { n.req_guild_create(t, kCollect, P, "", 1, 1, "intro", key); }),
              GameWorld::kBadField);
    EXPECT_EQ(errcode([&] { n.req_guild_check_name(t, kCollect, ""); }), GameWorld::kBadField);

    // The name and the introduction hold the characters that separate form fields. Unescaped,
    // "a=b&c" would end at the ampersand and leave a stray field "c".
    Json::Value created =
        call([&] { n.req_guild_create(t, kCollect, P, "Night & Day", 1, 2, "a=b&c", key); });
    ASSERT_EQ(created["success"].asString(), "true");
    const int guild = created["slGuildUniqueNumber"].asInt();
    // The creation refused above used up no number, so the first accepted guild gets the first
    // one.
    EXPECT_EQ(guild, GameWorld::kFirstGuildNumber);
    EXPECT_EQ(lastLogged().field("wstrGuildName"), "Night & Day");
    EXPECT_EQ(lastLogged().field("wstrGuildIntroduce"), "a=b&c");
    Json::Value base = call([&] { n.req_guild_info_base(t, kCollect, P); });
    EXPECT_EQ(base["info"]["ucJoinGuild"].asInt(), 1);
    EXPECT_EQ(base["info"]["slGuildUniqueNumber"].asInt(), guild);
    EXPECT_EQ(errcode([&] { n.req_guild_create(t, kCollect, P, "Second", 1, 1, "", key); }),
              GameWorld::kGuildMembership);

    EXPECT_EQ(write(guild, "", "content"), GameWorld::kBadField);
    EXPECT_EQ(write(guild, "title", ""), GameWorld::kBadField);
    // Unescaped, this content would bring a second ssSecurityKey into the body. It has to be
    // accepted as a post and show up whole in the log.
    EXPECT_EQ(write(guild, "Raid & loot", "x&ssSecurityKey=1"), 0);
    EXPECT_EQ(lastLogged().field("wstrTitle"), "Raid & loot");
    EXPECT_EQ(lastLogged().field("wstrContent"), "x&ssSecurityKey=1");
    EXPECT_EQ(write(guild + 1, "T", "C"), GameWorld::kGuildMembership) << "another guild's board";
    EXPECT_EQ(errcode([&] { n.req_guild_join_refuse(t, kCollect, guild, P, 20002); }), GameWorld::kBadField)
        << "the own guild, but no such applicant";
    EXPECT_EQ(errcode([&] { n.req_guild_notice_edit(t, kCollect, guild, P, "", key); }),
              GameWorld::kBadField);

    EXPECT_EQ(errcode([&] { n.req_guild_leave(t, kCollect, guild + 1, P, key); }),
              GameWorld::kGuildMembership);
    // Leaving comes after the checks that need a member; the lines below then expect the state
    // from before the guild was made.
    EXPECT_EQ(errcode([&] { n.req_guild_leave(t, kCollect, guild, P, key); }), 0);
    EXPECT_EQ(write(guild, "T", "C"), GameWorld::kGuildMembership) << "after leaving";
    EXPECT_EQ(call([&] { n.req_guild_info_base(t, kCollect, P); })["info"]["ucJoinGuild"].asInt(), 0);
    // An invitation names its inviter, and nobody invited this player.
    EXPECT_EQ(errcode([&] { n.req_guild_join_accept_invite(t, kCollect, guild, P, key); }), GameWorld::kGuildMembership);
    EXPECT_EQ(world().guildOf(P), 0);
}

TEST_F(DevServerCommandsTest, WarEndCallIsAcceptedOnlyForAWarASessionRegistered) {
    const short key = signIn();
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    auto endCall = [&](int attack, int defense) {
        return errcode([&] { n.req_guild_battle_end_call(t, kCollect, attack, defense); });
    };
    // No war has been registered yet, so even the pair that is accepted later is unknown.
    EXPECT_EQ(endCall(77, 88), GameWorld::kNoSuchWar);
    EXPECT_EQ(errcode([&] { n.req_guild_battle_regist(t, kCollect, 77, 88, P, key); }),
              GameWorld::kGuildMembership)
        << "only a member of the attacking guild registers";
    ASSERT_TRUE(world().joinGuild(P, 77));
    EXPECT_EQ(errcode([&] { n.req_guild_battle_regist(t, kCollect, 77, 77, P, key); }), GameWorld::kBadField);
    EXPECT_EQ(errcode([&] { n.req_guild_battle_regist(t, kCollect, 77, 88, P, key + 1); }),
              GameWorld::kSignInAgain);
    EXPECT_EQ(errcode([&] { n.req_guild_battle_regist(t, kCollect, 77, 88, P, key); }), 0);
    EXPECT_EQ(endCall(88, 77), GameWorld::kNoSuchWar) << "the sides are not interchangeable";
    // Sends the same request as endCall but reads slResult, which tells the accepted calls apart:
    // 20 while the war still runs, 1 when this call ends it, 10 when it had ended before.
    auto endResult = [&](int attack, int defense) {
        return call([&] { n.req_guild_battle_end_call(t, kCollect, attack, defense); })["slResult"].asInt();
    };
    EXPECT_EQ(endCall(77, 88), 0);
    EXPECT_EQ(endResult(77, 88), 20) << "a war that still runs does not end";
    EXPECT_NE(world().guildWarSide(77), 0);
    // Moves the world's clock on by an hour, which is enough for the war to be over, without the
    // test having to wait.
    worldNow += 3600;
    EXPECT_EQ(endResult(77, 88), 1);
    EXPECT_EQ(world().guildWarSide(77), 0);
    EXPECT_EQ(endResult(77, 88), 10) << "a war ends once";
}

TEST_F(DevServerCommandsTest, BattleLogIdHoldingAnAmpersandArrivesAsOneFieldAndIsRefused) {
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // Nobody has signed in during this test, so the refusal is about the id and not about a
    // session.
    EXPECT_EQ(errcode([&] { n.req_guild_battle_log(t, kCollect, 77, "5&slGuildUniqueNumber=1"); }),
              GameWorld::kBadField);
    devserver::LoggedRequest entry = lastLogged();
    // The command, the guild and the log id. An ampersand that got through unescaped would make a
    // fourth field.
    EXPECT_EQ(entry.fields.size(), 3u);
    EXPECT_EQ(entry.field("slGuildUniqueNumber"), "77");
    EXPECT_EQ(entry.field("sl64GuildBattleLogUniqueNumber"), "5&slGuildUniqueNumber=1");
    // Strict parsing is what these probe: nothing at all, a leading space that strtoll would skip,
    // trailing letters it would ignore, and twenty digits, which overflow 64 bits. The accepted id
    // below has nineteen digits and stays under the signed limit of 9223372036854775807.
    for (const char* bad : {"", " 5", "12x", "99999999999999999999"})
        EXPECT_EQ(errcode([&] { n.req_guild_battle_log(t, kCollect, 77, bad); }), GameWorld::kBadField)
            << bad;
    EXPECT_EQ(
        call([&] { n.req_guild_battle_log(t, kCollect, 77, "9000000000000000001"); })["success"].asString(),
        "true");
}

TEST_F(DevServerCommandsTest, TypedTextsAndProofsArriveExactlyAsTheyWereGiven) {
    const short key = signIn();
    NetworkManager& n = net();
    engine::Ref* t = target.get();
    // In a form body a bare "+" decodes to a space and "%20" as well, so this text survives only
    // if it is escaped once and decoded once.
    call([&] { n.req_message_send(t, kCollect, P, 20002, 1, "A&B+C%20", key); });
    EXPECT_EQ(lastLogged().field("wstrMessage"), "A&B+C%20");
    call([&] { n.req_search_friend(t, kCollect, P, "x&slPlayerUniqueNumber=1"); });
    EXPECT_EQ(lastLogged().field("wstrFriendNickName"), "x&slPlayerUniqueNumber=1");
    EXPECT_EQ(lastLogged().fields.size(), 3u);
    call([&] { n.req_help_push_send(t, kCollect, P, 20002, key, "T&T", "i+OS", "an=droid", 1); });
    EXPECT_EQ(lastLogged().field("title"), "T&T");
    EXPECT_EQ(lastLogged().field("message_iOS"), "i+OS");
    EXPECT_EQ(lastLogged().field("message_Android"), "an=droid");
    EXPECT_EQ(
        call([&] {
            EXPECT_TRUE(n.req_buy_soulstar(t, kCollect, P, 0, key, 2, "{\"a\":\"1+2\"}", "s+g==", 0, 0));
        })["success"]
            .asString(),
        "true");
    // The receipt and its signature have to match to the character, and both contain a "+" that
    // would turn into a space if it were sent unescaped.
    EXPECT_EQ(lastLogged().field("responseData"), "{\"a\":\"1+2\"}");
    EXPECT_EQ(lastLogged().field("signature"), "s+g==");
}

TEST_F(DevServerCommandsTest, TournamentPushMessageCarriesTheNicknameLiterally) {
    const short key = signIn();
    // The template has two places, filled with the card's name and then the player's nickname.
    loadStringTable({{"strPushTournamentTitle", "Tournament"}, {"strPushTournament", "%s was raided by %s"}});
    source->materialCardNames[6001] = "Fire Drake";
    // The nickname brings its own "%s". If the message were formatted again after the name went
    // in, that would be taken for a third place; the expected text keeps it as it is.
    source->nickName = "50%s & co";
    Json::Value reply =
        call([&] { net().req_pvp_entertournament(target.get(), kCollect, P, 20002, 6001, 1, key); });
    EXPECT_EQ(reply["success"].asString(), "true");
    devserver::LoggedRequest entry = lastLogged();
    EXPECT_EQ(entry.cmd, "pvp_entertournament");
    EXPECT_EQ(entry.field("wstrPushTitle"), "Tournament");
    EXPECT_EQ(entry.field("wstrPushMsg"), "Fire Drake was raided by 50%s & co");
    // The nickname's ampersand must not raise this count.
    EXPECT_EQ(entry.fields.size(), 8u);
}

}  // namespace
