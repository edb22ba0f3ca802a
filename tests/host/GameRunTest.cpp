// The game run the way zq-host runs it by default: settings, the development servers, the
// library-load and native init entries, the Java part answering the start-up video, the native
// event queue delivering into the game, and the trace written as JSON lines.

#include "host/GameRun.h"
#include "host/JavaPart.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "common/TimeZoneGuard.h"
#include "devserver/DevServers.h"
#include "engine/Ref.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "platform/BuildSettings.h"
#include "platform/FileSecretStore.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// One step of the start-up as text, with the host frame it was traced in. Most comparisons use the
// text alone; the logo timing test also needs the frame.
struct Seen {
    std::string what;
    std::int64_t frame;
};

// Fixture for runs that are judged by their trace. A test takes options(), changes what it needs,
// runs a GameRun to its end and then reads the trace file. A test that runs more than once calls
// resetProcess() in between, so that what the second run knows comes from the writable folder.
class GameRunTest : public ::testing::Test {
 protected:
    void SetUp() override {
        resetProcess();
        fs::create_directories(dir_ / "assets");
    }
    void TearDown() override { resetProcess(); }

    static void resetProcess() { testing_support::resetProcess(); }

    // The common base: a fresh player, a fixed seed and paths inside the test's folder. Tests that
    // go beyond the logos replace the assets folder with the built resources.
    RunOptions options(std::int64_t frames) const {
        RunOptions o;
        o.frames = frames;
        o.fresh = true;
        o.writable = (dir_ / "writable").string();
        // An empty assets folder: missing logo images are empty sprites and the sequence goes on.
        o.assets = (dir_ / "assets").string();
        o.trace = (dir_ / "trace.jsonl").string();
        o.shotsFolder = dir_.string();
        o.seed = 1;
        return o;
    }

    // Returns the full path, ready for an option. Writing the same name again replaces the file,
    // as the loops over several cases do.
    std::string writeFile(const std::string& name, const std::string& text) const {
        std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // The raw text, for searches that must cover every field of every event, such as those for
    // secrets.
    std::string traceText() const {
        std::ifstream in(dir_ / "trace.jsonl");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Reads the file anew on each call, so the result belongs to the latest run and must be taken
    // before the next one starts.
    std::vector<Json::Value> trace() const {
        std::vector<Json::Value> lines;
        std::ifstream in(dir_ / "trace.jsonl");
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        for (std::string line; std::getline(in, line);) {
            Json::Value value;
            std::string errors;
            // Reports a bad line without stopping, so the remaining lines are still read.
            EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line;
            lines.push_back(value);
        }
        return lines;
    }

    static std::vector<Json::Value> named(const std::vector<Json::Value>& lines, const std::string& name) {
        std::vector<Json::Value> out;
        for (const Json::Value& v : lines)
            if (v["ev"].asString() == name) out.push_back(v);
        return out;
    }

    // The start-up as a person sees it: logos with their time, the video's channel and end, the
    // scenes created and the replaces with their fade, up to the init scene (what follows it, the
    // load chain's sign-in reporting to the analytics channel, depends on how fast the server
    // answers).
    static std::vector<Seen> startup(const std::vector<Json::Value>& lines) {
        std::vector<Seen> seen;
        for (const Json::Value& e : lines) {
            const std::string name = e["ev"].asString();
            const std::int64_t frame = e["frame"].asInt64();
            if (name == "logo_shown") {
                // to_string writes six decimals, so a duration of 1.0 becomes "1.000000" and its
                // first four characters "1.00"; 0.7 becomes "0.70".
                seen.push_back(
                    {e["path"].asString() + " " + std::to_string(e["duration"].asDouble()).substr(0, 4),
                     frame});
            } else if (name == "java_channel") {
                seen.push_back({"channel " + std::to_string(e["channel"].asInt()), frame});
            } else if (name == "native_event_delivered") {
                seen.push_back({"event " + std::to_string(e["type"].asInt()), frame});
            } else if (name == "scene_created") {
                seen.push_back(
                    {"created " + std::to_string(e["id"].asInt()) + " " + e["class"].asString(), frame});
            } else if (name == "scene_replaced") {
                // Same cut, to three characters: a fade of 0.6 reads "0.6".
                seen.push_back({"replaced " + e["class"].asString() + " " +
                                    std::to_string(e["fade"].asDouble()).substr(0, 3),
                                frame});
                // Ends the list at a fixed point. Later events vary with the server's speed and
                // would make the exact comparisons unsteady.
                if (e["class"].asString() == "ZQInitScene") break;
            }
        }
        return seen;
    }

    // Drops the frames, for tests that care about the order of the steps and not about their
    // timing.
    static std::vector<std::string> whats(const std::vector<Seen>& seen) {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.what);
        return out;
    }

    testing_support::TempFolder folder_{"zq-game-run"};
    // Built from folder_, which must therefore be declared before it.
    const fs::path dir_ = folder_.path();
};

// The one list with a video: channel 35 is the request to the Java part and event 35 its end. The
// logos after it wait for that event, so without an answer the sequence would stop at the fourth
// entry.
const std::vector<std::string> kPublisherOne = {"ZQ/Image/zeropoint.png 0.01",
                                                "replaced Scene 0.0",
                                                "channel 35",
                                                "event 35",
                                                "ZQ/Image/UI_Enter_Logo_Halvo.png 1.00",
                                                "ZQ/Image/UI_Enter_Logo.png 0.70",
                                                "created 1 ZQInitScene",
                                                "replaced ZQInitScene 0.6"};
// No channel or event entry: this edition shows its logos without asking for a video.
const std::vector<std::string> kPublisherZero = {
    "ZQ/Image/UI_Enter_Logo.png 1.00", "replaced Scene 0.0",    "ZQ/Image/UI_Enter_Logo_Halvo.png 1.00",
    "ZQ/Image/UI_Enter_Logo.png 0.70", "created 1 ZQInitScene", "replaced ZQInitScene 0.6"};
const std::vector<std::string> kPlainEdition = {"ZQ/Image/UI_Enter_Logo.png 1.00", "replaced Scene 0.0",
                                                "created 1 ZQInitScene", "replaced ZQInitScene 0.6"};

TEST_F(GameRunTest, EachEditionStartsUpAndReachesTheInitScene) {
    struct Case {
        const char* name;
        std::optional<int> publisher;
        std::string config;  // settings file text; none when empty
        // A reference to one of the lists above, which live as long as the program. A temporary
        // list here would be gone by the time the loop compares.
        const std::vector<std::string>& expected;
    };
    // The publisher can come from the option, from the settings file or from the built-in value.
    // The last case sets two at once: the file says 0 and the option 5, and the plain edition's
    // list shows that the option wins.
    const Case cases[] = {
        {"built-in publisher", std::nullopt, "", kPublisherOne},
        {"--publisher 1", 1, "", kPublisherOne},
        {"--publisher 0", 0, "", kPublisherZero},
        {"--publisher 5", 5, "", kPlainEdition},
        {"config publisher 0", std::nullopt, "# the maker's edition\npublisher = 0\n", kPublisherZero},
        {"--publisher over config", 5, "publisher = 0\n", kPlainEdition},
    };
    for (const Case& c : cases) {
        // The cases share one process, so a publisher set by one of them must not reach the next.
        resetProcess();
        RunOptions o = options(240);
        // An empty optional leaves the choice to the settings file or, without one, to the
        // built-in publisher.
        o.publisher = c.publisher;
        if (!c.config.empty()) o.config = writeFile("settings.txt", c.config);
        RunResult r = GameRun(o).run();
        EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.reason;
        EXPECT_EQ(whats(startup(trace())), c.expected) << c.name;
    }
}

// A reply that breaks off must count as a failure. The run ends at the first popup, and the trace
// must then hold neither a loaded login nor a step of the chain that follows it.
TEST_F(GameRunTest, LoginReplyCutShortStopsTheSignInAtItsRetryPopupInsteadOfPassingForAnAnswer) {
    RunOptions o = options(60 * 60);
    // A plain edition: its guest signs in at once, with no agreement popup first.
    o.publisher = 2;
    o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    // Ends the run at this event. If no popup opens, the run uses up its 3600 frames and the exit
    // code is not 0.
    o.until = "popup_opened";
    // The start road's checks and downloads come before the sign-in: in lockstep they take the
    // same few frames however slowly the machine answers.
    o.lockstepNetwork = true;
    GameRun run(o);
    // The servers exist only while the run lasts, so the fault is set from a hook at the end of
    // frame 0. That is early enough because the checks and downloads before the sign-in take
    // several frames.
    run.host().addFrameEndHook([&] {
        if (run.host().currentFrame() == 0 && run.servers())
            run.servers()->game().faults().set("login", devserver::Fault::of(devserver::FaultKind::CutShort));
    });
    ASSERT_EQ(run.run().exitCode, 0) << "the popup opens before the time-out";
    const std::vector<Json::Value> lines = trace();
    const auto popups = named(lines, "popup_opened");
    // Fatal, because the next line reads element 0. Exactly one popup also rules out a second one
    // stacked on the first.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["layout"].asString(), "ZQDefualtPopup.xml");
    EXPECT_TRUE(named(lines, "login_loaded").empty()) << "the cut-short login was not taken for an answer";
    EXPECT_TRUE(named(lines, "start_chain_step").empty());
}

// The plain edition's whole start road, twice on one writable folder: a new guest, then the same
// guest again.
TEST_F(GameRunTest, StartRoadSignsInAGuestLoadsTheAccountAndTheStartPressOpensTheMainMenu) {
    // 36000 frames, ten minutes of virtual time, are a limit and not a target: reaching the main
    // menu ends the run.
    RunOptions o = options(60 * 600);
    o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    o.publisher = 2;
    o.lockstepNetwork = true;
    o.until = "middle_changed";
    // The press is tied to the event and not to a frame number, so it cannot come before the start
    // button is there.
    o.script = writeFile("press.script", "on start_ready press 50105\n");
    ASSERT_EQ(GameRun(o).run().exitCode, 0) << "the main menu is reached before the time-out";
    std::vector<Json::Value> lines = trace();
    EXPECT_TRUE(named(lines, "message_box").empty()) << "every table the game data reads is installed";
    // What the start scene asks, after the init scene's checks.
    std::vector<std::string> commands;
    // Collecting begins with the first login and then takes each game server request. What the
    // init scene asks before it stays out of the list.
    for (const Json::Value& e : named(lines, "devserver_request"))
        if (e["server"].asString() == "game" && (!commands.empty() || e["cmd"].asString() == "login"))
            commands.push_back(e["cmd"].asString());
    EXPECT_EQ(commands, (std::vector<std::string>{"login", "loadplayerinfo", "loadcollectioninfo", "loadavatarinfo",
                                                  "loadachievementinfo", "loadmapclear", "loadmapinfo",
                                                  "get_raziderade_needs", "loadhistorylibraryinfo",
                                                  "push_device_add",
                                                  // the home screen's first feed: the trade list
                                                  "get_exchange_list"}));
    std::string loginBody;
    // The first body that starts with the login command; loginBody.empty() keeps later ones from
    // replacing it.
    for (const Json::Value& e : named(lines, "http_request"))
        if (loginBody.empty() && e["body"].asString().rfind("cmd=login&", 0) == 0) loginBody = e["body"].asString();
    // A new guest has no id or password yet, so both are sent empty, and ssPublisher carries the
    // option set above. The restart further down sends an id.
    EXPECT_EQ(loginBody, "cmd=login&ssLoginType=0&ssPublisher=2&wstrPlayerID=&wstrPlayerPW=&ucPlatform=2&ucMarket=2");
    ASSERT_EQ(named(lines, "cards_loaded").size(), 1u);
    EXPECT_EQ(named(lines, "cards_loaded")[0]["cards"].asInt(), 36);
    EXPECT_EQ(named(lines, "player_info_loaded")[0]["nickname"].asString(), "Tester");

    const auto pressed = named(lines, "start_pressed");
    ASSERT_EQ(pressed.size(), 1u);
    // If scene 3 is never created, the value stays -1 and the difference cannot come near 0.4.
    double created = -1;
    for (const Json::Value& e : named(lines, "scene_created"))
        if (e["id"].asInt() == 3) created = e["t"].asDouble();
    // The tolerance of 0.02 s is a little more than one frame, 1/60 s or about 0.017 s.
    EXPECT_NEAR(created - pressed[0]["t"].asDouble(), 0.4, 0.02);
    bool startSound = false;
    for (const Json::Value& e : named(lines, "sound"))
        startSound = startSound || e["path"].asString().find("ZQ/Sound/52.mp3") != std::string::npos;
    EXPECT_TRUE(startSound);
    // The guest password setting never shows, in the trace or in any file the game wrote.
    const std::string password = BuildSettings::instance().guestPassword();
    // Must hold for the searches below to mean anything: an empty text is found at position 0 of
    // any string.
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(traceText().find(password), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "writable")) {
        // Folders turn up in the walk as well and cannot be read as files.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
    }

    // The next start sends the id the server issued and stored.
    resetProcess();
    // Keeps the writable folder. As the process was reset just before, the id in the login below
    // can come from nowhere but the files of the first run.
    o.fresh = false;
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    lines = trace();
    std::string loginFields;
    for (const Json::Value& e : named(lines, "devserver_request"))
        if (loginFields.empty() && e["cmd"].asString() == "login") loginFields = e["fields"].asString();
    // fields is JSON kept as a string, hence the search for the quoted pair instead of a lookup.
    EXPECT_NE(loginFields.find("\"wstrPlayerID\":\"guest-10002\""), std::string::npos) << loginFields;
}

// The publisher's edition (the built-in one) from a fresh install with the sample scripts of
// `make demo` and `make demo-kakao` (their screenshots in the test's folder): the terms agreement first, then a
// guest or a Kakao sign-in whose friends the server's relations follow, then the main menu.
TEST_F(GameRunTest, SampleGuideRunsOnceForAFreshPlayerAndStaysCompleteAfterARestart) {
    // Plays the guide sample on a new player, then once more on the same writable folder. The
    // first run must show the guide's steps and store its completion; the second must skip the
    // guide because of the stored setting.
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/guide.script");
    std::string script;
    // The pictures go to the test's folder.
    for (std::string line; std::getline(in, line);) {
        // " screenshot " with both spaces has 12 characters, so the replace puts the test's folder
        // in front of the file name and keeps the name: " screenshot guide_speech.png" gets the
        // folder's path before guide_speech.png.
        if (const std::size_t at = line.find(" screenshot guide_"); at != std::string::npos)
            line.replace(at, 12, " screenshot " + (dir_ / "").string());
        script += line + "\n";
    }
    // Guards the checks below, which expect the setting's name to contain 10003. It also catches a
    // sample that could not be opened, since the script would then be empty.
    ASSERT_NE(script.find("guide 10003 0"), std::string::npos);
    RunOptions o = options(60 * 600);
    o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    o.publisher = 2;
    o.lockstepNetwork = true;
    o.script = writeFile("guide.script", script);
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    std::vector<Json::Value> lines = trace();
    EXPECT_TRUE(named(lines, "script_error").empty());
    // Shows that the replaced path was used and that the script got as far as this picture.
    EXPECT_TRUE(fs::exists(dir_ / "guide_speech.png"));
    std::vector<int> steps;
    for (const Json::Value& e : named(lines, "guide_step")) steps.push_back(e["type"].asInt());
    // Exact list: each step is shown once and in this order.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 7}));
    // The pointer step hands the title screen's start button to the screen.
    const std::vector<Json::Value> handed = named(lines, "screen_menu");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0]["tag"].asInt(), 50105);
    const std::vector<Json::Value> complete = named(lines, "guide_complete");
    ASSERT_EQ(complete.size(), 1u);
    const std::string setting = complete[0]["setting"].asString();
    // Compares just the beginning of the name; what follows "Guide_10003_" is left open.
    EXPECT_EQ(setting.rfind("Guide_10003_", 0), 0u) << setting;

    // The same device and player again: the stored setting keeps the guide complete.
    resetProcess();
    o.fresh = false;
    // Runs the same script, so the guide is asked for again. It must be answered with one
    // guide_skipped event and no step.
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    lines = trace();
    EXPECT_TRUE(named(lines, "guide_step").empty());
    const std::vector<Json::Value> skipped = named(lines, "guide_skipped");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0]["reason"].asString(), "complete");
}

// Takes two sample scripts from the agreement to the main menu. Both cases check the order of the
// server commands and the channels used; the Kakao case goes on to check the fields sent and that
// the access token stays out of the trace.
TEST_F(GameRunTest, PublishersEditionAgreesToTheTermsThenSignsInAsAGuestOrWithKakao) {
    struct Case {
        const char* script;
        std::vector<std::string> commands;  // the game server's, from the agreement to the chain
        std::vector<int> kakaoChannels;
        // An empty text sets no end event, so that script has to stop the run itself.
        const char* until;  // the event the run ends at; none: the script stops it
        bool firstRun = false;  // the new guest starts without cards (the script plays the first run)
    };
    // The lists give the beginning of the road only. The guest's three commands are compared with
    // the first three after the agreement, and whatever the server is asked later does not matter.
    const Case cases[] = {
        {"agreement_guest.script", {"setAgreementInfo", "login", "loadplayerinfo"}, {}, "", true},
        {"kakao_signin.script",
         {"setAgreementInfo", "login", "snsfriend_list_get", "snsfriend_relation_connect", "snsfriend_list_get",
          "snsfriend_relation_disconnect", "snsfriend_list_get", "loadplayerinfo"},
         {25, 28, 29}, "middle_changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        resetProcess();
        // The script as it is: its pictures go to the test's folder (the run's shots folder).
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/" + c.script);
        std::string script;
        for (std::string line; std::getline(in, line);) script += line + "\n";
        // A sample that could not be opened gives an empty script. This stops the test here
        // instead of letting it run to the frame limit.
        ASSERT_NE(script.find("press"), std::string::npos);
        RunOptions o = options(60 * 600);
        o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
        o.lockstepNetwork = true;
        o.until = c.until;
        o.firstRun = c.firstRun;
        o.script = writeFile("road.script", script);
        ASSERT_EQ(GameRun(o).run().exitCode, 0) << "the main menu is reached before the time-out";
        EXPECT_FALSE(named(trace(), "middle_changed").empty()) << "the main menu's first screen shows";
        const std::vector<Json::Value> lines = trace();
        EXPECT_TRUE(named(lines, "message_box").empty()) << "every file and text the road needs is installed";
        EXPECT_TRUE(named(lines, "script_error").empty());

        std::vector<std::string> commands;
        std::map<std::string, std::string> fields;
        for (const Json::Value& e : named(lines, "devserver_request")) {
            const std::string cmd = e["cmd"].asString();
            // Drops requests to the other servers and whatever the game server was asked before
            // the agreement was sent.
            if (e["server"].asString() != "game" || (commands.empty() && cmd != "setAgreementInfo")) continue;
            // Stops at the expected length, so requests that follow do not count as a difference.
            if (commands.size() < c.commands.size()) commands.push_back(cmd);
            // Keeps the fields of a command's first request only. The friend list is asked for
            // three times, and later requests must not overwrite the first.
            if (!fields.count(cmd)) fields[cmd] = e["fields"].asString();
        }
        EXPECT_EQ(commands, c.commands);
        // If the command was never sent, operator[] creates an empty text, the search finds
        // nothing and the check fails as it should.
        EXPECT_NE(fields["setAgreementInfo"].find("\"strUUID\":\""), std::string::npos);
        std::vector<int> kakao;
        for (const Json::Value& e : named(lines, "java_channel")) {
            const int channel = e["channel"].asInt();
            // Leaves out channels that other parts of the start-up use, such as 35 for the video.
            if (channel >= 25 && channel <= 29) kakao.push_back(channel);
        }
        EXPECT_EQ(kakao, c.kakaoChannels);
        // The guest case has nothing more to check; the rest is about Kakao.
        if (c.kakaoChannels.empty()) continue;
        // The sample player's friend world: Kakao's friends 88000102 and 88000103 play and are
        // connected; 88000201 (who does not play) and 88000999 (whom Kakao does not know) go.
        const std::string& login = fields["login"];
        EXPECT_NE(login.find("\"slKAKAOTALKUID\":\"88000001\""), std::string::npos) << login;
        // The trace shows that a token was sent but masks its value. The last check of the loop
        // searches the whole trace for the real one.
        EXPECT_NE(login.find("\"wstrAccessToken\":\"***\""), std::string::npos) << login;
        EXPECT_NE(login.find("\"ucPublisherInfoOpen\":\"1\""), std::string::npos) << login;
        EXPECT_NE(fields["snsfriend_relation_connect"].find("\"str64UIDList\":\"88000102:88000103\""),
                  std::string::npos);
        EXPECT_NE(fields["snsfriend_relation_disconnect"].find("\"strFriendUniqueNumberList\":\"10201:10999\""),
                  std::string::npos);
        EXPECT_EQ(traceText().find(JavaPart::kKakaoAccessToken), std::string::npos) << "the token is never traced";
    }
}

// Runs twice on one writable folder and compares what was fetched. The first run loads the patch
// list, the archive and three patch files; the second asks for the patch list alone and finds
// nothing to load or install.
TEST_F(GameRunTest, FirstRunFetchesTheCardArchiveAndPatchesAndTheNextRunNothingAlreadyCurrent) {
    RunOptions o = options(60 * 600);
    // A plain edition: its guest signs in and loads at once, with no agreement popup first.
    o.publisher = 2;
    o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
    // Ends the run once the start button is ready, so no press is needed.
    o.until = "start_ready";
    o.lockstepNetwork = true;
    // Reads the trace on each call and so describes the latest run. The cmd is added after a space
    // when there is one: "/zq/qap_login.php get_maintainence", but plain "/zq/patchlist.php".
    const auto fetched = [this](const char* server) {
        std::vector<std::string> out;
        for (const Json::Value& e : named(trace(), "devserver_request")) {
            if (e["server"].asString() != server) continue;
            out.push_back(e["path"].asString() + (e["cmd"].asString().empty() ? "" : " " + e["cmd"].asString()));
        }
        return out;
    };
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    // The patch files come in local-path order; the second bundle's from its version folder.
    EXPECT_EQ(fetched("download"),
              (std::vector<std::string>{"/patchlist.xml", "/ZQ_CardImage_en.zip", "/ZQ.dat",
                                        "/18010822/ZQ/Image/ZQ_Patch_Banner.png",
                                        "/18010822/ZQ/en/data/ZQ_StartStory.xml"}));
    const std::vector<std::string> first = fetched("game");
    // Makes the range of three below valid; with fewer entries begin() + 3 would lie past the end.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 3),
              (std::vector<std::string>{"/zq/qap_login.php get_connectserverinfo", "/zq/qap_login.php get_maintainence",
                                        "/zq/patchlist.php"}));
    const auto handOver = named(trace(), "init_hand_over");
    ASSERT_EQ(handOver.size(), 1u);
    // The same number as the folder of the second bundle in the paths above: the version handed
    // over is that of the newest bundle.
    EXPECT_EQ(handOver[0]["data_version"].asString(), "18010822");

    resetProcess();
    // The files of the first run stay, and the trace read below is that of the second.
    o.fresh = false;
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    EXPECT_EQ(fetched("download"), std::vector<std::string>{"/patchlist.xml"}) << "everything is current";
    EXPECT_TRUE(named(trace(), "init_install_progress").empty()) << "nothing is copied again";
}

TEST_F(GameRunTest, PublisherLogosKeepTheirTimesAfterTheVideoEnds) {
    // Host frames count from 0; an event delivered at the start of frame F is followed by the
    // frames F, F + 1, ..., so a 1.0 s timer set then fires in frame F + 59.
    RunOptions o = options(240);
    // 0.25 s are 15 frames at 60 per second. The request goes out in frame 0 and the answer is
    // delivered in frame 16.
    o.videoSeconds = 0.25;
    ASSERT_EQ(GameRun(o).run().exitCode, 0);
    const std::vector<Seen> seen = startup(trace());
    // Fatal, because the lines below use fixed positions in this list: 2 is the video request, 3
    // its end, 4 and 5 the two logos and 7 the switch to the init scene.
    ASSERT_EQ(whats(seen), kPublisherOne);
    const std::int64_t videoEnd = seen[3].frame;
    EXPECT_EQ(seen[2].frame, 0) << "the video is asked for in the first frame";
    EXPECT_EQ(videoEnd, 16) << "the host answers a quarter of a second later";
    EXPECT_EQ(seen[4].frame, videoEnd) << "the publisher's logo follows the end at once";
    // 16 + 59 = frame 75. The wait counts the frame in which it starts, so 60 frames end 59 later.
    EXPECT_EQ(seen[5].frame, videoEnd + 59) << "1.0 s later the maker's logo";
    // 0.7 s are 42 frames, so 75 + 42 = frame 117. This wait starts inside frame 75 and runs its
    // full length after it.
    EXPECT_EQ(seen[7].frame, videoEnd + 59 + 42) << "0.7 s later the init scene";
}

// Keeps the body of the reply handed to it.
class ReplyCatcher : public engine::Ref {
 public:
    void onReply(CCHttpData* reply) {
        result = reply->getResult();
        // Copies the bytes by their length, so a zero byte does not cut the text and the body can
        // be read after the run.
        body.assign(reply->bytes(), static_cast<std::size_t>(reply->size()));
        ++replies;
    }
    // Counts calls instead of setting a flag, so that an answer delivered twice is noticed.
    int replies = 0;
    // Stays -1 until a reply arrives; the test expects 0, so silence cannot pass for success.
    int result = -1;
    std::string body;
};

// A guest login sent through the game's transport from frame 5 of a run with the given seed: the
// run's trace lines and the parsed answer.
struct LoginRun {
    std::vector<Json::Value> lines;
    Json::Value answer;
    // Noted while the run is active, because the servers are gone once it ends.
    std::string gameBase, transportBase, downloadBase;
    // -1 tells that the hook never reached the frame in which the value is read.
    int allowLoopbackHttp = -1;
};

TEST_F(GameRunTest, DevelopmentServersAnswerTheGameAndTheirRequestsAreTracedWithoutSecrets) {
    const testing_support::TimeZoneGuard zone("UTC");  // puts back the zone the runs pin
    // One whole run for a seed. The checks directly in this lambda are EXPECT ones because a fatal
    // gtest assertion needs a function that returns nothing; the hook inside returns nothing and
    // may use ASSERT.
    auto loginRun = [&](std::int64_t seed) {
        LoginRun out;
        RunOptions o = options(30);
        o.seed = seed;
        o.timeZone = "UTC0";
        GameRun run(o);
        // adopt takes over the reference that new created. The test's pointer keeps the catcher
        // alive after the run, when its body is parsed.
        auto catcher = engine::RefPtr<ReplyCatcher>::adopt(new ReplyCatcher());
        run.host().addFrameEndHook([&] {
            devserver::DevServers* servers = run.servers();
            ASSERT_TRUE(servers);
            const std::int64_t frame = run.host().currentFrame();
            // The addresses are noted and the login is sent in the same frame; frame 6 then waits
            // for the answer.
            if (frame == 5) {
                out.gameBase = BuildSettings::instance().liveBaseURL();
                out.transportBase = CCAsyncHttp::getOriginalGameServerURL();
                out.downloadBase = servers->downloadBaseUrl();
                out.allowLoopbackHttp = BuildSettings::instance().integer(BuildSettings::kAllowLoopbackHttp);
                CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(
                    out.gameBase + "qap_login.php",
                    "cmd=login&ssLoginType=0&wstrPlayerID=guest1&wstrPlayerPW=hunter2", catcher.get(),
                    httpreply_selector(ReplyCatcher::onReply), 10, 15);
            } else if (frame == 6) {
                // This hook runs before the run's own, which traces what the servers logged.
                ASSERT_TRUE(servers->log().waitForCount(1, std::chrono::seconds(10)));
                // Frames run faster than the worker: let the answer reach the transport, whose
                // pump hands it over in the next frame.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // Ends when the reply was delivered, when it waits in the transport, or after ten
                // seconds. The last case does not fail here but at the check for one reply after
                // the run.
                while (catcher->replies == 0 && CCAsyncHttp::sharedAsyncHttp()->waitingReplies() == 0 &&
                       std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        RunResult r = run.run();
        EXPECT_EQ(r.exitCode, 0) << r.reason;
        EXPECT_FALSE(run.servers()) << "the servers stop with the run";
        EXPECT_EQ(catcher->replies, 1);
        EXPECT_EQ(catcher->result, 0);
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        EXPECT_TRUE(reader->parse(catcher->body.data(), catcher->body.data() + catcher->body.size(),
                                  &out.answer, &errors))
            << catcher->body;
        out.lines = trace();
        return out;
    };
    // Two runs with the same seed, so that the security keys can be compared. Both write the same
    // trace file; the lines of the first were read before the second began.
    const LoginRun first = loginRun(7);
    const LoginRun again = loginRun(7);

    auto started = named(first.lines, "devservers_started");
    ASSERT_EQ(started.size(), 1u);
    const std::string game = started[0]["game"].asString();
    // The port follows the prefix and is left open.
    EXPECT_EQ(game.rfind("http://127.0.0.1:", 0), 0u) << game;
    // The closing slash matters, because the game appends the script's name directly: "/zq/" and
    // "qap_login.php" give the path checked further down.
    EXPECT_EQ(game.substr(game.size() - 4), "/zq/");
    EXPECT_EQ(started[0]["download"].asString(), first.downloadBase);
    EXPECT_EQ(first.gameBase, game) << "the game's live base URL is the development server";
    EXPECT_EQ(first.transportBase, game);
    EXPECT_EQ(first.allowLoopbackHttp, 1) << "the game may take the servers' loopback addresses";
    auto server = named(first.lines, "game_server");
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0]["url"].asString(), game);
    EXPECT_TRUE(server[0]["development"].asBool());

    // The world answers the login: the download server, the virtual clock's time, and a security
    // key that the seed decides.
    EXPECT_EQ(first.answer["success"].asString(), "true") << first.answer.toStyledString();
    EXPECT_EQ(first.answer["wstrDownloadURL"].asString(), first.downloadBase);
    EXPECT_EQ(first.answer["dtCurrentServerTime"].asString(), "2026-01-01 00:00:00");
    EXPECT_NE(first.answer["ssSecurityKey"].asInt(), 0);
    // Equal for equal seeds. The line before rules out that both are merely 0, which a field not
    // sent would also give.
    EXPECT_EQ(first.answer["ssSecurityKey"].asInt(), again.answer["ssSecurityKey"].asInt());

    auto requests = named(first.lines, "devserver_request");
    // Exactly one request within the 30 frames, so the checks on element 0 surely concern the
    // login sent by the hook.
    ASSERT_EQ(requests.size(), 1u);
    // Logged by the end of the frame that sent it when the worker and the server beat the frame's
    // own hooks, else by the end of the next one.
    EXPECT_GE(requests[0]["frame"].asInt(), 5);
    EXPECT_LE(requests[0]["frame"].asInt(), 6);
    EXPECT_EQ(requests[0]["server"].asString(), "game");
    EXPECT_EQ(requests[0]["method"].asString(), "POST");
    EXPECT_EQ(requests[0]["path"].asString(), "/zq/qap_login.php");
    EXPECT_EQ(requests[0]["cmd"].asString(), "login");
    EXPECT_EQ(requests[0]["outcome"].asString(), "ok");
    EXPECT_EQ(requests[0]["status"].asInt(), 200);
    EXPECT_NE(requests[0]["fields"].asString().find("\"wstrPlayerID\":\"guest1\""), std::string::npos);
    // The password field stays visible as a name, but its value is masked. The search through the
    // whole file below covers the other events.
    EXPECT_NE(requests[0]["fields"].asString().find("\"wstrPlayerPW\":\"***\""), std::string::npos);
    std::ifstream in(dir_ / "trace.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("hunter2"), std::string::npos) << "no secret value anywhere in the trace";
}

// With a server named in the options the run must use that address and leave the development
// servers off. The hook watches this in each frame, while the trace shows what was announced.
TEST_F(GameRunTest, NamedGameServerIsUsedAndNoDevelopmentServerStarts) {
    RunOptions o = options(240);
    o.server = "https://game.example/ZQ/ZQServer/";
    GameRun run(o);
    bool serversSeen = false;
    std::string baseDuringRun;
    int allowLoopbackHttp = -1;
    bool serversReadyCalled = false;
    run.setServersReady([&](devserver::DevServers&) { serversReadyCalled = true; });
    run.host().addFrameEndHook([&] {
        // Once true it stays true, so servers that existed for a single frame would still be
        // noticed.
        serversSeen = serversSeen || run.servers() != nullptr;
        baseDuringRun = BuildSettings::instance().liveBaseURL();
        // Read during the run and compared after it. The starting value of -1 fails the check if
        // the hook never ran.
        allowLoopbackHttp = BuildSettings::instance().integer(BuildSettings::kAllowLoopbackHttp);
    });
    RunResult r = run.run();
    ASSERT_EQ(r.exitCode, 0) << r.reason;
    EXPECT_FALSE(serversSeen);
    EXPECT_FALSE(serversReadyCalled);
    EXPECT_EQ(baseDuringRun, "https://game.example/ZQ/ZQServer/");
    EXPECT_EQ(allowLoopbackHttp, 0) << "a real server's answers must name https addresses";

    std::vector<Json::Value> lines = trace();
    EXPECT_TRUE(named(lines, "devservers_started").empty());
    auto server = named(lines, "game_server");
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0]["url"].asString(), "https://game.example/ZQ/ZQServer/");
    EXPECT_FALSE(server[0]["development"].asBool());
    EXPECT_EQ(whats(startup(lines)), kPublisherOne) << "the start-up does not depend on the server";
}

// A screen of the game waiting for the platform's answers: it keeps every answer it is given.
class PlatformScreen : public engine::Ref {
 public:
    struct Answer {
        bool ok = false;
        std::optional<std::string> text1, text2;
    };
    // Keeps null apart from an empty text: null becomes nullopt. The test relies on this for the
    // refused purchase, which must bring no text at all.
    static std::optional<std::string> keep(const char* text) {
        return text ? std::optional<std::string>(text) : std::nullopt;
    }
    void onPurchase(bool ok, const char* a, const char* b) { purchases.push_back({ok, keep(a), keep(b)}); }
    void onAd(bool ok, const char* a, const char* b) { ads.push_back({ok, keep(a), keep(b)}); }
    void onSignIn(bool ok, const char* token, const char* profile) {
        signIns.push_back({ok, keep(token), keep(profile)});
    }
    // This answer has a single text, so the second one stays empty.
    void onFriends(bool ok, const char* json) { friends.push_back({ok, keep(json), std::nullopt}); }
    void onSwitches(int first, int second) { switches.emplace_back(first, second); }

    // In order of arrival. The tests check the sizes first, which also shows an answer that came
    // twice or not at all.
    std::vector<Answer> purchases, ads, signIns, friends;
    std::vector<std::pair<int, int>> switches;
};

// Calls the purchase, ad, Kakao and push bridges one after another, and checks both what the game
// is given and what the trace shows of it. Two answers are steered: an option makes the ad end as
// skipped, and a script line makes the second purchase fail.
TEST_F(GameRunTest, GameBridgesGetTheDevicesAnswersAndTheTraceKeepsTheirSecrets) {
    RunOptions o = options(150);
    DeviceOutcome skip;
    skip.subject = DeviceOutcome::Subject::Ad;
    skip.ad = DeviceOutcome::AdResult::Skipped;
    o.outcomes.assign(1, skip);
    // Frame 40 lies between the purchases in frames 5 and 45, so the first succeeds and the second
    // is refused.
    o.script = writeFile("script.txt", "@40 purchase fail\n");
    GameRun run(o);
    auto screen = engine::RefPtr<PlatformScreen>::adopt(new PlatformScreen());
    // A plain pointer for the hook and the checks; the reference in screen keeps the object alive
    // until the test ends.
    PlatformScreen* s = screen.get();
    run.host().addFrameEndHook([&] {
        // The calls are 20 frames apart, from 5 to 125, which gives each answer time to arrive
        // before the next call. After the last one 25 of the 150 frames remain.
        switch (run.host().currentFrame()) {
            case 5:
                CCInAppPurchase::sharedIAP()->buySoulStar("zq.soulstar.10", s,
                                                          iap_selector(PlatformScreen::onPurchase));
                break;
            case 25:
                CCInAppPurchase::sharedIAP()->playAd(s, iap_selector(PlatformScreen::onAd));
                break;
            case 45:
                CCInAppPurchase::sharedIAP()->buySoulStar("zq.soulstar.50", s,
                                                          iap_selector(PlatformScreen::onPurchase));
                break;
            case 65:
                CCKakao::sharedKKO()->kkologin(s, kakaologin_selector(PlatformScreen::onSignIn));
                break;
            case 85:
                CCKakao::sharedKKO()->kkoappfriends(s, kakaofriends_selector(PlatformScreen::onFriends), "");
                break;
            case 105:
                // Stores 0 and 1. The call in frame 125 asks for them again, so the same pair has
                // to arrive twice.
                CCPNS::sharedPNS()->setPushValue(s, pushvalue_selector(PlatformScreen::onSwitches), 0, 1);
                break;
            case 125:
                CCPNS::sharedPNS()->getPushValue(s, pushvalue_selector(PlatformScreen::onSwitches));
                break;
        }
    });
    RunResult r = run.run();
    ASSERT_EQ(r.exitCode, 0) << r.reason;

    ASSERT_EQ(s->purchases.size(), 2u);
    EXPECT_TRUE(s->purchases[0].ok);
    ASSERT_TRUE(s->purchases[0].text1);
    EXPECT_NE(s->purchases[0].text1->find("\"productId\":\"zq.soulstar.10\""), std::string::npos);
    ASSERT_TRUE(s->purchases[0].text2) << "the signature comes with the purchase";
    EXPECT_FALSE(s->purchases[1].ok) << "the script made the store refuse the second purchase";
    EXPECT_FALSE(s->purchases[1].text1);
    // One entry although two purchases were made: the refused one has no proof to keep.
    ASSERT_EQ(CCInAppPurchase::pendingPurchaseStore().pending().size(), 1u)
        << "the proof waits for the server's confirmation";
    // The stored proof is the very text the game was given.
    EXPECT_EQ(CCInAppPurchase::pendingPurchaseStore().pending()[0].data, *s->purchases[0].text1);
    ASSERT_EQ(s->ads.size(), 1u);
    EXPECT_FALSE(s->ads[0].ok) << "the option made the player skip the ad";
    ASSERT_EQ(s->signIns.size(), 1u);
    EXPECT_TRUE(s->signIns[0].ok);
    EXPECT_EQ(s->signIns[0].text1, JavaPart::kKakaoAccessToken);
    EXPECT_EQ(CCKakao::sharedKKO()->getAccessToken(), JavaPart::kKakaoAccessToken);
    ASSERT_EQ(s->friends.size(), 1u);
    EXPECT_TRUE(s->friends[0].ok);
    EXPECT_NE(s->friends[0].text1.value_or("").find("\"nickname\":\"Mira\""), std::string::npos)
        << "the friends come from the host's friend-list file";
    EXPECT_EQ(s->switches, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));

    const std::string all = traceText();
    // The secrets are the Kakao token, the purchase token and the signature. The signature is
    // taken from the answer itself, so the search uses the value that was really delivered.
    for (const std::string& secret : {std::string(JavaPart::kKakaoAccessToken),
                                      std::string("host-purchase-token"), *s->purchases[0].text2})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " is in the trace";
    auto outcomes = named(trace(), "java_outcome");
    // In the order they took effect: the ad of frame 25 before the purchase of frame 45.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0]["outcome"].asString(), "ad skip");
    EXPECT_EQ(outcomes[1]["outcome"].asString(), "purchase fail");
    // The successful purchase is delivered as an event of type 0 with its proof masked. The
    // refused one has no text to mask, so one is the right count.
    int maskedProofs = 0;
    for (const Json::Value& e : named(trace(), "native_event_delivered"))
        if (e["type"].asInt() == 0 && e["text1"].asString() == "***") ++maskedProofs;
    EXPECT_EQ(maskedProofs, 1);
}

// Starts from a local store with the password in clear. The run must still give the game that
// password, but afterwards no file may show it and the encrypted store must return it to a new
// reader.
TEST_F(GameRunTest, SecretsOfARunAreKeptEncryptedInUserOnlyFiles) {
    constexpr const char* kPassword = "clear-pw-4711";
    // An earlier version left the password in clear in the local store.
    const fs::path writable = dir_ / "writable";
    fs::create_directories(writable / "ZQ");
    std::ofstream(writable / "ZQ" / "ZQUserGameData.xml")
        << "<ROOT><PlayerID value=\"guest1\"/><UserPW value=\"" << kPassword << "\"/></ROOT>";
    RunOptions o = options(10);
    // The prepared file has to survive the start, so the run must not begin with an emptied
    // folder.
    o.fresh = false;
    GameRun run(o);
    std::optional<std::string> duringRun;
    run.host().addFrameEndHook([&] {
        // Reads once, in frame 2; duringRun stays empty if the hook never gets there, and the
        // check after the run fails.
        if (run.host().currentFrame() != 2) return;
        // The game data open the local store as the init scene does.
        auto data = std::make_unique<ZQUserGameData>();
        duringRun = data->getAccountPassword();
    });
    ASSERT_EQ(run.run().exitCode, 0);
    EXPECT_EQ(duringRun, std::optional<std::string>(kPassword)) << "the game reads it back from the store";

    const fs::path secrets = writable / ".secrets";
    auto mode = [](const fs::path& path) {
        // lstat does not follow links, so a link put in place of the folder or a file fails the
        // type checks below.
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode;
    };
    EXPECT_TRUE(S_ISDIR(mode(secrets)));
    // The mask removes the type bits and leaves the permissions: 0700 lets the owner alone enter
    // the folder, and 0600 below lets the owner alone read and write the files.
    EXPECT_EQ(mode(secrets) & 0777, 0700u);
    for (const char* name : {FileSecretStore::kKeyFileName, FileSecretStore::kSecretsFileName}) {
        EXPECT_TRUE(S_ISREG(mode(secrets / name))) << name;
        EXPECT_EQ(mode(secrets / name) & 0777, 0600u) << name;
    }
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string sealed = read(secrets / FileSecretStore::kSecretsFileName);
    // The name is stored readable at the start of the file; the loop below makes sure that the
    // value is not.
    EXPECT_EQ(sealed.rfind("UserPW ", 0), 0u) << "the secret is kept under its name";
    // The list includes the local store that held the password at the beginning, so the run must
    // have removed it there and not just copied it.
    for (const fs::path& file :
         {secrets / FileSecretStore::kSecretsFileName, secrets / FileSecretStore::kKeyFileName,
          writable / "ZQ" / "ZQUserGameData.xml", dir_ / "trace.jsonl"})
        EXPECT_EQ(read(file).find(kPassword), std::string::npos) << file << " holds the clear password";

    EXPECT_FALSE(SecretStore::current().get("UserPW")) << "after the run the process holds no secret";
    // A second store opened on the same folder has nothing in memory to rely on, so the password
    // must come from the two files.
    FileSecretStore again(secrets.string());
    EXPECT_EQ(again.get("UserPW"), std::optional<std::string>(kPassword)) << "the next start finds it";
}

TEST_F(GameRunTest, BadSettingsFileEndsTheRunBeforeAnythingStarts) {
    RunOptions o = options(10);
    // The first line is valid and the second names an unknown setting. The publisher must still be
    // 1 afterwards, so the file is taken as a whole or not at all.
    o.config = writeFile("settings.txt", "publisher = 0\nno_such_setting = 1\n");
    RunResult r = GameRun(o).run();
    EXPECT_EQ(r.exitCode, 2);
    // The message names the file, so the user can tell which one was rejected.
    EXPECT_NE(r.reason.find("settings.txt"), std::string::npos) << r.reason;
    EXPECT_FALSE(fs::exists(dir_ / "trace.jsonl")) << "nothing ran";
    EXPECT_EQ(BuildSettings::instance().publisher(), 1) << "a bad file changes no value";
    // No application object was made, which shows that the run ended before the game was set up.
    EXPECT_FALSE(gameApplication());

    o.config = (dir_ / "missing.txt").string();
    // A settings file that does not exist gives the same exit code as one with a bad line.
    EXPECT_EQ(GameRun(o).run().exitCode, 2);
}

}  // namespace
}  // namespace host
