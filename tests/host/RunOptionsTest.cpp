/*
 * Turns command lines into parse results and checks both ways they can end: a filled result whose
 * fields hold the values given, or no result and an error text. Each test passes its words to
 * parseArguments, through split when no value holds a blank, and reads either r.parsed or r.error.
 * The options are reached only after ASSERT_TRUE on r.parsed, since an empty result must not be
 * dereferenced. Refused lines are mostly tables of cases, which also hold the error to a single
 * line. The tests share no state, so their order does not matter.
 */
#include "host/RunOptions.h"
#include "host/ServerUrl.h"

#include <gtest/gtest.h>

#include <sstream>

namespace host {
namespace {

// Cuts at white space only and knows no quotes, so a value holding a blank, such as "purchase
// fail", cannot pass through it and its test builds the vector by hand. An empty line gives an
// empty vector, which the "no command" case relies on.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

TEST(RunOptions, DefaultsDescribeAPhoneSizedFastRun) {
    ParseResult r = parseArguments({"run"});
    ASSERT_TRUE(r.parsed) << r.error;
    const RunOptions& o = r.parsed->options;
    EXPECT_EQ(r.parsed->command, Command::Run);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seconds);
    EXPECT_FALSE(o.realtime);
    EXPECT_FALSE(o.fresh);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.writable.empty());
    EXPECT_TRUE(o.trace.empty());
}

// Repeatable options appear in both spellings here, "--screenshot 10:a.png" and
// "--screenshot=20:b.png", to show that both land in one list in the order given.
TEST(RunOptions, EveryOptionIsParsedIntoItsField) {
    ParseResult r = parseArguments(
        split("run --frames 120 --seconds 2.5 --realtime --lockstep --size 720x1280 --writable /tmp/w --fresh "
              "--assets /tmp/a --trace - --script s.txt --seed 42 --tz Asia/Seoul --until scene_replaced "
              "--screenshot 10:a.png --screenshot=20:b.png --publisher 0 --config c.xml "
              "--screenshot-at scene_replaced:s.png --screenshot-at=logo_shown:dir:l.png "
              "--server http://127.0.0.1:8080/zq --video-seconds 0.25 --start-road maintenance --language 2 "
              "--start-layer halvo"));
    ASSERT_TRUE(r.parsed) << r.error;
    const RunOptions& o = r.parsed->options;
    EXPECT_EQ(o.frames, 120);
    // The seconds are optional, so they are dereferenced for the comparison; "2.5" shows that
    // fractions are taken, while --frames refuses them.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_TRUE(o.realtime);
    EXPECT_TRUE(o.lockstepNetwork);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.writable, "/tmp/w");
    EXPECT_TRUE(o.fresh);
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.trace, "-");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.timeZone, "Asia/Seoul");
    EXPECT_EQ(o.until, "scene_replaced");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].frame, 10);
    EXPECT_EQ(o.screenshots[0].file, "a.png");
    EXPECT_EQ(o.screenshots[1].frame, 20);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_EQ(o.publisher, 0);
    EXPECT_EQ(o.config, "c.xml");
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[0].event, "scene_replaced");
    EXPECT_EQ(o.screenshotsAt[0].file, "s.png");
    EXPECT_EQ(o.screenshotsAt[1].event, "logo_shown");
    // The first colon ends the event's name and the rest is the file: "logo_shown:dir:l.png" gives
    // the event "logo_shown" and the file "dir:l.png".
    EXPECT_EQ(o.screenshotsAt[1].file, "dir:l.png");
    // The address was given without its last slash and comes back with one, so that a path can be
    // appended directly.
    EXPECT_EQ(o.server, "http://127.0.0.1:8080/zq/");
    EXPECT_DOUBLE_EQ(*o.videoSeconds, 0.25);
    EXPECT_EQ(o.startRoad, "maintenance");
    EXPECT_EQ(o.startLayer, "halvo");
    EXPECT_EQ(o.language, 2);
    EXPECT_FALSE(o.demoScene);
}

TEST(RunOptions, ServerTakesOnlyAnHttpOrHttpsBaseUrlOfAServer) {
    struct Case {
        const char* given;
        const char* base;  // null: refused
    };
    // Accepted bases come first, then the refusals by part: scheme, host, port, user name, query,
    // fragment, blanks, brackets. Ports 1 and 8080 pass while 0, 65536, "80a" and an empty one do
    // not. The scheme may be in capitals and is kept as typed.
    const Case cases[] = {
        {"http://127.0.0.1:8080/zq/", "http://127.0.0.1:8080/zq/"},
        {"https://game.example/ZQ/ZQServer", "https://game.example/ZQ/ZQServer/"},
        {"HTTPS://game.example", "HTTPS://game.example/"},
        {"http://[::1]:9000/zq/", "http://[::1]:9000/zq/"},
        {"http://localhost:1/", "http://localhost:1/"},
        {"ftp://game.example/", nullptr},
        {"game.example/zq/", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://", nullptr},
        {"http:///zq/", nullptr},
        {"http://:8080/zq/", nullptr},
        {"http://game.example:/", nullptr},
        {"http://game.example:0/", nullptr},
        {"http://game.example:65536/", nullptr},
        {"http://game.example:80a/", nullptr},
        {"http://user:pw@game.example/", nullptr},
        {"http://game.example/zq/?cmd=x", nullptr},
        {"http://game.example/zq/#top", nullptr},
        {"http://game example/", nullptr},
        {"http://game.example/z\tq/", nullptr},
        {"http://[::1/", nullptr},
        {"http://[::1]x/", nullptr},
    };
    for (const Case& c : cases) {
        ParseResult r = parseArguments({"run", "--server", c.given});
        if (c.base) {
            ASSERT_TRUE(r.parsed) << c.given << ": " << r.error;
            EXPECT_EQ(r.parsed->options.server, c.base);
        } else {
            EXPECT_FALSE(r.parsed) << c.given;
            // rfind with position 0 is a prefix test: the message has to begin with these words,
            // and what follows them is free.
            EXPECT_EQ(r.error.rfind("--server needs an http or https URL", 0), 0u)
                << c.given << ": " << r.error;
            EXPECT_EQ(r.error.find('\n'), std::string::npos);
        }
    }
    // A development server run separately: its answers name loopback http addresses too.
    EXPECT_TRUE(isLoopbackHttp("http://127.0.0.1:8080/zq/"));
    EXPECT_TRUE(isLoopbackHttp("http://localhost/zq/"));
    EXPECT_FALSE(isLoopbackHttp("https://127.0.0.1/zq/"));
    EXPECT_FALSE(isLoopbackHttp("http://game.example/zq/"));
    ParseResult none = parseArguments({"run"});
    ASSERT_TRUE(none.parsed);
    EXPECT_TRUE(none.parsed->options.server.empty()) << "no --server: the development servers";
}

TEST(RunOptions, DemoSceneRunsWithoutTheGameOptions) {
    ParseResult r = parseArguments(split("run --demo-scene --frames 10 --screenshot-at demo_tick:t.png"));
    ASSERT_TRUE(r.parsed) << r.error;
    EXPECT_TRUE(r.parsed->options.demoScene);
    // The conflict is found whichever option comes first. "--publisher 0" is refused too, so
    // having been given is what counts, not a value other than zero.
    for (const char* line : {"run --demo-scene --server http://127.0.0.1/zq/",
                             "run --config c.txt --demo-scene", "run --demo-scene --publisher 0"}) {
        ParseResult refused = parseArguments(split(line));
        EXPECT_FALSE(refused.parsed) << line;
        EXPECT_NE(refused.error.find("configures the game, not --demo-scene"), std::string::npos)
            << refused.error;
    }
}

// A single-valued option is overwritten, so 5 and then 7 leaves 7 frames. The equals sign also
// lets a value start with a minus, as "--seed=-3" does, and "4:dir:with:colons.png" is cut at its
// first colon only.
TEST(RunOptions, ValuesMayFollowAnEqualsSignAndLaterOptionsWin) {
    ParseResult r =
        parseArguments(split("run --frames=5 --frames 7 --seed=-3 --screenshot 4:dir:with:colons.png"));
    ASSERT_TRUE(r.parsed) << r.error;
    EXPECT_EQ(r.parsed->options.frames, 7);
    EXPECT_EQ(r.parsed->options.seed, -3);
    EXPECT_EQ(r.parsed->options.screenshots.at(0).file, "dir:with:colons.png");
}

TEST(RunOptions, HelpIsRecognisedAloneAndAfterRun) {
    // Help wins after other options and after bench, although bench refuses options otherwise.
    for (const char* line : {"--help", "-h", "help", "run --help", "run --frames 3 -h", "bench --help"}) {
        ParseResult r = parseArguments(split(line));
        ASSERT_TRUE(r.parsed) << line << ": " << r.error;
        EXPECT_EQ(r.parsed->command, Command::Help) << line;
    }
    EXPECT_NE(usageText().find("--screenshot FRAME:FILE"), std::string::npos);
}

TEST(RunOptions, OutcomesAreCollectedInOrderAndBadOnesRefused) {
    // Each outcome is one argument with blanks inside. The quotes in "ad error \"no fill\"" only
    // group words, so the description reads them back without quotes.
    ParseResult r = parseArguments(
        {"run", "--outcome", "purchase fail", "--outcome=ad error \"no fill\"", "--outcome", "kakao fail"});
    ASSERT_TRUE(r.parsed) << r.error;
    std::vector<std::string> seen;
    for (const DeviceOutcome& o : r.parsed->options.outcomes) seen.push_back(describeOutcome(o));
    EXPECT_EQ(seen, (std::vector<std::string>{"purchase fail", "ad error no fill", "kakao fail"}));

    r = parseArguments({"run", "--outcome", "purchase maybe"});
    EXPECT_FALSE(r.parsed);
    EXPECT_NE(r.error.find("--outcome \"purchase maybe\": usage: purchase success|fail"), std::string::npos)
        << r.error;
    // A line break inside the value must neither be accepted nor be copied into the message, which
    // has to stay one line.
    r = parseArguments({"run", "--outcome", "ad skip\n@0 stop"});
    EXPECT_FALSE(r.parsed);
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "the error is one line";
}

TEST(RunOptions, FaultsAreCollectedInOrderForTheServersAndAutoplayBelongsToABattle) {
    // In "--fault=*=delay:20" the first equals sign ends the option's name and the second parts
    // the command "*" from the fault. "drop#1" carries its number of times after the "#", and
    // "delay:20" its length after the colon.
    ParseResult r = parseArguments({"run", "--battle", "5", "--autoplay", "--fault", "dungeon_clear=drop#1",
                                    "--fault=*=delay:20"});
    ASSERT_TRUE(r.parsed) << r.error;
    const RunOptions& o = r.parsed->options;
    EXPECT_TRUE(o.battleAutoplay);
    ASSERT_EQ(o.faults.size(), 2u);
    EXPECT_EQ(o.faults[0].first, "dungeon_clear");
    EXPECT_EQ(o.faults[0].second.kind, devserver::FaultKind::Drop);
    EXPECT_EQ(o.faults[0].second.times, 1);
    EXPECT_EQ(o.faults[1].first, "*");
    EXPECT_EQ(o.faults[1].second.delay.count(), 20);

    r = parseArguments({"run", "--download-fault", "ZQ.dat=500#1", "--download-fault=*=cutshort", "--fault",
                        "login=500"});
    ASSERT_TRUE(r.parsed) << r.error;
    const RunOptions& d = r.parsed->options;
    ASSERT_EQ(d.downloadFaults.size(), 2u);
    EXPECT_EQ(d.downloadFaults[0].first, "ZQ.dat");
    EXPECT_EQ(d.downloadFaults[0].second.kind, devserver::FaultKind::ServerError);
    EXPECT_EQ(d.downloadFaults[0].second.times, 1);
    EXPECT_EQ(d.downloadFaults[1].first, "*");
    EXPECT_EQ(d.downloadFaults[1].second.kind, devserver::FaultKind::CutShort);
    ASSERT_EQ(d.faults.size(), 1u) << "the game server's faults stay apart";
    EXPECT_EQ(d.faults[0].second.kind, devserver::FaultKind::ServerError);

    // A chat fault has no command in front and is a single optional value, not a list:
    // "badlength:4#1" gives kind BadLength, length 4 and one time.
    r = parseArguments({"run", "--chat-fault", "badlength:4#1"});
    ASSERT_TRUE(r.parsed) << r.error;
    ASSERT_TRUE(r.parsed->options.chatFault);
    EXPECT_EQ(r.parsed->options.chatFault->kind, devserver::ChatFaultKind::BadLength);
    EXPECT_EQ(r.parsed->options.chatFault->length, 4);
    EXPECT_EQ(r.parsed->options.chatFault->times, 1);

    // The first element is spelled out as a vector so that the braced list gets its type; the
    // others follow it. The cases cover a missing "=", an empty name, an unknown kind, a count of
    // 0, a missing value, a flag given a value, and --autoplay without --battle.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"run", "--fault", "dungeon_clear"}, {"run", "--fault", "=drop"},
          {"run", "--chat-fault", "explode"}, {"run", "--chat-fault"},
          {"run", "--fault", "dungeon_clear=explode"}, {"run", "--fault", "dungeon_clear=drop#0"},
          {"run", "--autoplay"}, {"run", "--battle", "5", "--autoplay=1"}, {"run", "--download-fault", "ZQ.dat"},
          {"run", "--download-fault", "=500"}, {"run", "--download-fault", "ZQ.dat=explode"}}) {
        r = parseArguments(bad);
        EXPECT_FALSE(r.parsed) << bad.back();
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(RunOptions, BenchTakesNoOptions) {
    ParseResult bench = parseArguments(split("bench"));
    ASSERT_TRUE(bench.parsed) << bench.error;
    EXPECT_EQ(bench.parsed->command, Command::Bench);
    ParseResult seeded = parseArguments(split("bench --seed 3"));
    EXPECT_FALSE(seeded.parsed);
    EXPECT_NE(seeded.error.find("bench takes no options"), std::string::npos) << seeded.error;
}

TEST(RunOptions, WorldAndPlayerChooseTheDevelopmentWorldAndWhoSignsIn) {
    ParseResult r = parseArguments(split("run --world /tmp/world --player 9001"));
    ASSERT_TRUE(r.parsed) << r.error;
    EXPECT_EQ(r.parsed->options.world, "/tmp/world");
    EXPECT_EQ(r.parsed->options.player, 9001);
    // Without the options the world is empty and the player is 0. Since 0 stands for "no player
    // given", the table of errors below has "--player 0" refused.
    ParseResult plain = parseArguments(split("run"));
    ASSERT_TRUE(plain.parsed);
    EXPECT_EQ(plain.parsed->options.world, "") << "the built-in world";
    EXPECT_EQ(plain.parsed->options.player, 0) << "the device's own sign-in";
}

TEST(RunOptions, BadArgumentsGiveOneLineErrors) {
    struct Case {
        const char* line;
        const char* message;  // a part of the expected error
    };
    // Each message is only a part of the expected error, so its wording may grow around it. Rows
    // that name just the option check that the error says which option was wrong.
    const Case cases[] = {
        {"", "no command"},
        {"walk", "unknown command \"walk\""},
        {"--frames 3", "unknown option --frames"},
        {"run --fly", "unknown option --fly"},
        {"run stray", "unexpected argument \"stray\""},
        {"run --frames", "--frames needs a value"},
        {"run --frames=", "--frames needs a value"},
        {"run --frames -1", "non-negative"},
        {"run --frames 1.5", "non-negative whole number"},
        {"run --frames 99999999999999999999", "non-negative whole number"},
        {"run --player 0", "--player needs a player number"},
        {"run --player guest", "--player needs a player number"},
        {"run --world=", "--world needs a value"},
        {"run --seconds abc", "--seconds"},
        {"run --seconds -2", "--seconds"},
        {"run --seconds 1e3", "--seconds"},
        {"run --seconds nan", "--seconds"},
        {"run --seconds 99999999", "--seconds"},
        {"run --size 1080", "--size"},
        {"run --size 0x100", "--size"},
        {"run --size 100x", "--size"},
        {"run --size x100", "--size"},
        {"run --size 100x-5", "--size"},
        {"run --size 20000x100", "--size"},
        {"run --size 10x10x10", "--size"},
        {"run --seed twelve", "--seed"},
        {"run --screenshot a.png", "--screenshot needs FRAME:FILE"},
        {"run --screenshot 10:", "--screenshot needs FRAME:FILE"},
        {"run --screenshot -1:a.png", "--screenshot needs FRAME:FILE"},
        {"run --screenshot x:a.png", "--screenshot needs FRAME:FILE"},
        {"run --shot-width 0", "--shot-width needs a width in pixels"},
        {"run --shot-width 270px", "--shot-width needs a width in pixels"},
        {"run --shot-width 20000", "--shot-width needs a width in pixels"},
        {"run --shot-width", "--shot-width needs a value"},
        {"run --publisher 3000000000", "--publisher"},
        {"run --start-road closed", "--start-road"},
        {"run --start-layer kakao", "--start-layer needs halvo or facebook"},
        {"run --language 7", "--language"},
        {"run --realtime=yes", "--realtime takes no value"},
        {"run --lockstep=1", "--lockstep takes no value"},
        {"run --fresh=1", "--fresh takes no value"},
        {"run --trace", "--trace needs a value"},
        {"run --screenshot-at tick", "--screenshot-at needs EVENT:FILE"},
        {"run --screenshot-at :a.png", "--screenshot-at needs EVENT:FILE"},
        {"run --screenshot-at tick:", "--screenshot-at needs EVENT:FILE"},
        {"run --screenshot-at", "--screenshot-at needs a value"},
        {"run --server", "--server needs a value"},
        {"run --video-seconds -1", "--video-seconds"},
        {"run --video-seconds soon", "--video-seconds"},
        {"run --demo-scene=1", "--demo-scene takes no value"},
        {"run --battle five", "--battle needs a map number"},
        {"run --battle 0", "--battle needs a map number"},
        {"run --battle", "--battle needs a value"},
        {"run --battle 5 --demo-scene", "--battle and --demo-scene are two different runs"},
    };
    for (const Case& c : cases) {
        ParseResult r = parseArguments(split(c.line));
        EXPECT_FALSE(r.parsed) << c.line;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.line << " gave: " << r.error;
        // Holds for every row, so a caller can print the error as one line whatever was typed.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.line;
    }
}

}  // namespace
}  // namespace host
