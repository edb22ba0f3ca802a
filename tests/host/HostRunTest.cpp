/*
 * Runs the host for short stretches on virtual time and checks what each run leaves behind: its
 * result, its JSON trace, its pictures and its folders. A test fills in run options over a
 * temporary folder, often writes a small script of timed and event-triggered steps, runs a host to
 * its end and then reads the trace back as a list of events. Frames last a sixtieth of a second,
 * so frame numbers and times can be compared exactly. The clock and the director are reached
 * through process-wide instances, which is why some tests also look at the state left there after
 * a run.
 */
#include "host/Host.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/TempFolder.h"
#include "common/TimeZoneGuard.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/JavaBridge.h"
#include "engine/Trace.h"
#include "host/DemoScene.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder holding the script, the trace, the pictures and the
// writable folder, so one test's files cannot reach another. Several runs inside one test do share
// that folder, along with its trace path and script path.
class HostRun : public ::testing::Test {
 protected:
    // The seed makes the wall clock start at a known second. The assets folder is the bare
    // temporary folder, so the demo runs without its sample resources unless a test changes that
    // option.
    RunOptions options(std::int64_t frames) const {
        RunOptions o;
        o.frames = frames;
        o.writable = (dir_ / "writable").string();
        o.assets = dir_.string();
        o.trace = (dir_ / "trace.jsonl").string();
        o.shotsFolder = dir_.string();
        o.seed = 7;
        return o;
    }

    // The path is the same on every call, so a second script replaces the first; write it just
    // before the run that reads it. The stream is a temporary that closes at the end of its
    // statement, which puts the text on disk before the path is returned.
    std::string writeScript(const std::string& text) const {
        std::string path = (dir_ / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

    // Every line parsed; a line that is not a JSON object fails the test.
    std::vector<Json::Value> trace() const {
        std::vector<Json::Value> out;
        // Call this only after the run has ended. A later run over the same path starts the trace
        // anew, so a test with several runs must read each trace before starting the next run.
        std::ifstream in(dir_ / "trace.jsonl");
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        for (std::string line; std::getline(in, line);) {
            Json::Value v;
            std::string errors;
            EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &v, &errors)) << line;
            EXPECT_TRUE(v.isObject()) << line;
            out.push_back(v);
        }
        return out;
    }

    // Returns copies in trace order, so an index into the result counts the occurrences of that
    // event alone, not lines of the trace.
    static std::vector<Json::Value> named(const std::vector<Json::Value>& lines, const std::string& name) {
        std::vector<Json::Value> out;
        for (const Json::Value& v : lines)
            if (v["ev"].asString() == name) out.push_back(v);
        return out;
    }

    // Must stay above the path below: members are initialised in the order they are declared, and
    // the path is taken from this folder.
    testing_support::TempFolder folder_{"zq-host-run"};
    const fs::path dir_ = folder_.path();
};

TEST_F(HostRun, RunsTheFramesAndFramesTheTraceWithStartAndEnd) {
    Host host(options(120));
    RunResult r = host.run();
    EXPECT_EQ(r.exitCode, 0) << r.reason;
    EXPECT_EQ(r.reason, "frames");
    EXPECT_EQ(r.frames, 120);
    // A sixtieth of a second is not a whole number of microseconds, so the 120 steps are compared
    // with 2.0 within a millisecond rather than exactly.
    EXPECT_NEAR(engine::Clock::instance().monotonicSeconds(), 2.0, 1e-3);
    EXPECT_EQ(engine::Clock::instance().wall().seconds, Host::kSeededWallStart + 2);

    std::vector<Json::Value> lines = trace();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["ev"].asString(), "run_started");
    EXPECT_EQ(lines.front()["width"].asInt(), 1080);
    EXPECT_EQ(lines.front()["height"].asInt(), 1920);
    EXPECT_EQ(lines.front()["seed"].asInt(), 7);
    // The trace names the writable folder with a closing slash although the option was given
    // without one.
    EXPECT_EQ(lines.front()["writable"].asString(), (dir_ / "writable").string() + "/");
    EXPECT_EQ(lines.back()["ev"].asString(), "run_ended");
    EXPECT_EQ(lines.back()["frames"].asInt(), 120);
    EXPECT_EQ(lines.back()["reason"].asString(), "frames");

    auto scenes = named(lines, "scene_replaced");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["class"].asString(), "DemoScene");
    // The demo's one-second timer fired twice in two seconds; frames and times only grow.
    EXPECT_EQ(named(lines, "demo_tick").size(), 2u);
    // Compares each line with the one before it. Equal values pass, since several events may fall
    // in the same frame.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GE(lines[i]["frame"].asInt(), lines[i - 1]["frame"].asInt());
        EXPECT_GE(lines[i]["t"].asDouble(), lines[i - 1]["t"].asDouble());
    }
    // The director outlives the host, so a scene left running here would still be there for the
    // next test in this process.
    EXPECT_FALSE(engine::Director::instance().runningScene()) << "the run takes its scene down";
}

TEST_F(HostRun, ScriptTapsAndPressesReachTheDemoButton) {
    RunOptions o = options(30);
    // On the 1080 by 1920 screen the first tap hits the centre, 1080/2 and 1920/2. The event step
    // fires once only: its own press emits the same event again, yet no third press follows. The
    // last tap lands in a corner, away from the button.
    o.script = writeScript(
        "# the button sits in the middle of the screen\n"
        "@5 tap 540 960\n"
        "on demo_button_pressed press 1\n"
        "@20 tap 10 10\n");
    Host host(o);
    RunResult r = host.run();
    ASSERT_EQ(r.exitCode, 0) << r.reason;
    std::vector<Json::Value> lines = trace();
    auto presses = named(lines, "demo_button_pressed");
    ASSERT_EQ(presses.size(), 2u) << "the tap, then the press it triggered";
    EXPECT_EQ(presses[0]["frame"].asInt(), 5);
    // The tap presses in its own frame, 5, while a step waiting for an event acts in the frame
    // after that event, here 6.
    EXPECT_EQ(presses[1]["frame"].asInt(), 6);
    auto touches = named(lines, "touch");
    // Two taps give a began and an ended each. The scripted press adds no touch; it is traced as
    // its own event, checked below.
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_EQ(touches[0]["phase"].asString(), "began");
    EXPECT_EQ(touches[1]["phase"].asString(), "ended");
    EXPECT_DOUBLE_EQ(touches[0]["x"].asDouble(), 540);
    auto pressed = named(lines, "press");
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_TRUE(pressed[0]["found"].asBool());
}

TEST_F(HostRun, StepWhoseTriggerNeverFiresEndsTheRunWithAScriptErrorNamingItsLine) {
    struct Case {
        const char* script;
        std::vector<int> lines;  // the lines reported, in order
        const char* error;       // the first report's text
    };
    const Case cases[] = {
        // The event comes, but never with the field's value the trigger waits for.
        {"@5 tap 540 960\non demo_button_pressed presses=5 +2 press 1\n", {2},
         "the trigger \"on demo_button_pressed presses=5 +2\" never fired before the run ended"},
        {"# late\n@5 tap 540 960\n@500 tap 1 1\non never_traced stop\n", {3, 4},
         "the trigger \"@500\" never fired before the run ended"},
        // Every step fired: nothing reported.
        {"@5 tap 540 960\non demo_button_pressed +3 tap 1 1\n", {}, ""},
        // A stop step ends the script on purpose: the steps after it are not errors.
        {"@5 stop\n@20 tap 1 1\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunOptions o = options(30);
        o.script = writeScript(c.script);
        Host host(o);
        // A step that never fired does not change the exit status; it shows only in the trace, so
        // a test that relies on its script has to look for these events.
        ASSERT_EQ(host.run().exitCode, 0);
        const std::vector<Json::Value> errors = named(trace(), "script_error");
        std::vector<int> lines;
        for (const Json::Value& e : errors) lines.push_back(e["line"].asInt());
        EXPECT_EQ(lines, c.lines);
        // The cases without errors have no first entry to read.
        if (!errors.empty()) {
            EXPECT_EQ(errors[0]["error"].asString(), c.error);
        }
    }
}

TEST_F(HostRun, UntilEndsTheRunAtTheEventAndAMissedEventIsATimeout) {
    RunOptions o = options(600);
    o.until = "demo_tick";
    // The host is a temporary, destroyed at the end of this statement, so the next run in the test
    // starts with no other host alive.
    RunResult r = Host(o).run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.reason, "until");
    EXPECT_EQ(r.frames, 60) << "the one-second tick comes with the sixtieth frame";

    // With an awaited event, using up the frames counts as failure: status 3 instead of the 0 that
    // a plain frame limit gives.
    o.until = "never_emitted";
    o.frames = 10;
    r = Host(o).run();
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.reason, "timeout");
    EXPECT_EQ(r.frames, 10);
}

TEST_F(HostRun, StopAndSecondsEndTheRunEarly) {
    RunOptions o = options(1000);
    // Half a second at sixty frames a second is 30 frames, well before the limit of 1000; the
    // first limit reached ends the run.
    o.seconds = 0.5;
    RunResult r = Host(o).run();
    EXPECT_EQ(r.frames, 30);

    // The time limit is cleared so that only the stop step can end this run early.
    o.seconds.reset();
    o.script = writeScript("@12 stop\n@40 tap 1 1\n");
    r = Host(o).run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.reason, "stop");
    // Frames 0 to 11 ran, which makes 12; the frame in which the stop step fires is not counted.
    // The tap set for frame 40 therefore leaves no touch.
    EXPECT_EQ(r.frames, 12);
    EXPECT_TRUE(named(trace(), "touch").empty());
}

TEST_F(HostRun, StartupVideoRequestIsAnsweredAndAnswersAreDelivered) {
    RunOptions o = options(60);
    // The step gives the event type, two texts and two numbers. The dash stands for a text that is
    // absent, which the handler sees as no value rather than as an empty text.
    o.script = writeScript("@2 answer 40 - \"x\" 1 2\n");
    Host host(o);
    std::vector<NativeEvent> delivered;
    host.nativeEvents().setHandler([&](const NativeEvent& e) { delivered.push_back(e); });
    // A game would ask for the video from its logo scene; ask through the bridge after launch.
    host.setStartup([](Host&, int, int) {
        // The lookup may find nothing, so its result is tested before the call, and a missing
        // method makes the startup report false. The request goes out before the first frame,
        // hence its answer at frame 30: half a second is 30 frames.
        auto& bridge = engine::JavaBridge::instance();
        auto method =
            bridge.findStaticMethod(kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid);
        return method && bridge.callStaticVoid(*method, std::string(""), std::string(""), 35, 0, 0);
    });
    RunResult r = host.run();
    ASSERT_EQ(r.exitCode, 0) << r.reason;
    // The scripted answer comes first because it is set for frame 2, long before the video's end.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].type, 40);
    EXPECT_FALSE(delivered[0].text1);
    EXPECT_EQ(delivered[0].text2, "x");
    EXPECT_EQ(delivered[1].type, NativeEventType::kVideoEnded);
    auto lines = trace();
    auto video = named(lines, "native_event_delivered");
    ASSERT_EQ(video.size(), 2u);
    EXPECT_EQ(video[1]["frame"].asInt(), 30) << "0.5 s after the request";
    EXPECT_EQ(named(lines, "java_channel").size(), 1u);
}

TEST_F(HostRun, BackgroundStopsTheFrameLoopUntilForeground) {
    RunOptions o = options(240);
    o.script = writeScript("@30 background\n@150 foreground\n");
    RunResult r = Host(o).run();
    ASSERT_EQ(r.exitCode, 0) << r.reason;
    // 30 frames run, 120 in the background run no game code, then 90 run: 120 frames of game
    // time, two one-second ticks, the first 30 frames after coming back.
    auto lines = trace();
    auto ticks = named(lines, "demo_tick");
    ASSERT_EQ(ticks.size(), 2u);
    // Frame numbers go on counting in the background while game time stands still. Frames 0 to 29
    // and 150 to 179 make the first 60 frames of game time, and 180 to 239 the next 60.
    EXPECT_EQ(ticks[0]["frame"].asInt(), 179);
    EXPECT_EQ(ticks[1]["frame"].asInt(), 239);
    EXPECT_EQ(named(lines, "background").size(), 1u);
    EXPECT_EQ(named(lines, "foreground").size(), 1u);
}

TEST_F(HostRun, ScreenshotsAreWrittenAtTheirFrameAndByScript) {
    RunOptions o = options(12);
    o.width = 108;
    o.height = 192;
    // The folder "shots" does not exist yet; the run has to create it for the picture to be
    // written.
    o.screenshots.push_back({3, (dir_ / "shots" / "frame3.png").string()});
    o.script = writeScript("@10 screenshot \"" + (dir_ / "step.png").string() + "\"\n");
    ASSERT_EQ(Host(o).run().exitCode, 0);
    for (const char* name : {"shots/frame3.png", "step.png"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((dir_ / name).string())) << name;
        EXPECT_EQ(image.width(), 108);
        EXPECT_EQ(image.height(), 192);
    }
    auto shots = named(trace(), "screenshot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["frame"].asInt(), 3);
    EXPECT_TRUE(shots[0]["ok"].asBool());
    EXPECT_EQ(shots[1]["frame"].asInt(), 10);
}

TEST_F(HostRun, EventScreenshotsAreTakenAtTheEndOfTheFrameOfTheirFirstEvent) {
    RunOptions o = options(150);
    o.width = 108;
    o.height = 192;
    // Requests are served in the order their events come, not in the order listed here. The third
    // one waits for the event that a picture itself emits, and is served once, so pictures do not
    // set off further pictures without end.
    o.screenshotsAt = {{"demo_tick", (dir_ / "tick.png").string()},
                       {"run_started", (dir_ / "start.png").string()},
                       {"screenshot", (dir_ / "after-shot.png").string()},
                       {"never_emitted", (dir_ / "never.png").string()}};
    ASSERT_EQ(Host(o).run().exitCode, 0);
    for (const char* name : {"tick.png", "start.png", "after-shot.png"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((dir_ / name).string())) << name;
        EXPECT_EQ(image.width(), 108);
    }
    EXPECT_FALSE(fs::exists(dir_ / "never.png"));

    std::vector<Json::Value> lines = trace();
    auto shots = named(lines, "screenshot");
    // Three pictures and one report for the request whose event never came. That report is written
    // at the end of the run, still ahead of the closing event.
    ASSERT_EQ(shots.size(), 4u);
    // Before the first frame only the start was traced: its picture comes with frame 0, and that
    // picture's own event is the one the third request waits for.
    EXPECT_EQ(shots[0]["path"].asString(), (dir_ / "start.png").string());
    EXPECT_EQ(shots[0]["frame"].asInt(), 0);
    EXPECT_EQ(shots[1]["path"].asString(), (dir_ / "after-shot.png").string());
    EXPECT_EQ(shots[1]["frame"].asInt(), 0);
    // The one-second tick comes with frame 59; the picture is taken once although it ticks again.
    EXPECT_EQ(shots[2]["path"].asString(), (dir_ / "tick.png").string());
    EXPECT_EQ(shots[2]["frame"].asInt(), 59);
    EXPECT_FALSE(shots[3]["ok"].asBool());
    EXPECT_EQ(shots[3]["reason"].asString(), "the event never_emitted was not emitted");
    EXPECT_EQ(lines.back()["ev"].asString(), "run_ended");
}

TEST_F(HostRun, HooksRunAtEveryFrameEndAndOnceAtTheEnd) {
    RunOptions o = options(5);
    Host host(o);
    std::vector<std::int64_t> frameEnds;
    int runEnds = 0;
    // Inside the hook the current frame is still the one just finished, so five frames give 0 to
    // 4.
    host.addFrameEndHook([&] { frameEnds.push_back(host.currentFrame()); });
    // The trace is still open when this hook runs, so whoever owns the host can record its last
    // events, and the closing event stays the final line.
    host.addRunEndHook([&] {
        ++runEnds;
        engine::trace::emit("owner_done");
    });
    ASSERT_EQ(host.run().exitCode, 0);
    EXPECT_EQ(frameEnds, (std::vector<std::int64_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(runEnds, 1);
    std::vector<Json::Value> lines = trace();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["ev"].asString(), "owner_done") << "before run_ended";
}

// Input hooks settle what a frame's input started before the director's frame runs: each frame
// calls them once, before its frame end hooks and before virtual time moves on.
TEST_F(HostRun, InputHooksRunEveryFrameBeforeTheDirectorsFrame) {
    Host host(options(3));
    // Both hooks write to one list, so the comparison below proves their order within a frame as
    // well as how often each ran.
    std::vector<std::string> calls;
    std::vector<std::int64_t> inputMicros;
    host.addFrameInputHook([&] {
        calls.push_back("input " + std::to_string(host.currentFrame()));
        inputMicros.push_back(engine::Clock::instance().monotonicMicros());
    });
    host.addFrameEndHook([&] { calls.push_back("end " + std::to_string(host.currentFrame())); });
    ASSERT_EQ(host.run().exitCode, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"input 0", "end 0", "input 1", "end 1", "input 2", "end 2"}));
    ASSERT_EQ(inputMicros.size(), 3u);
    EXPECT_EQ(inputMicros[0], 0) << "frame 0's input comes before its director's frame";
}

// A run on virtual time without a seed starts at the real time cut to a whole second, so the
// clock's seconds turn at the same frames in every run.
TEST_F(HostRun, AnUnseededVirtualRunStartsOnAWholeSecond) {
    RunOptions o = options(1);
    o.seed.reset();
    Host host(o);
    // Starts at a value the clock's part of a second cannot have, so the test also fails if the
    // hook is never called.
    std::int64_t startMicros = -1;
    host.addFrameInputHook([&] {
        // Only frame 0 shows the starting time; by the next frame virtual time has moved on from
        // the whole second.
        if (host.currentFrame() == 0) startMicros = engine::Clock::instance().wall().microseconds;
    });
    ASSERT_EQ(host.run().exitCode, 0);
    EXPECT_EQ(startMicros, 0);
}

TEST_F(HostRun, RefusedStartupEndsTheRunWithItsReason) {
    Host host(options(10));
    int runEnds = 0;
    host.addRunEndHook([&] { ++runEnds; });
    // The startup states its reason first and then returns false. The run ends with status 1, but
    // the end hook still runs once and the trace is still closed with that reason, so cleanup
    // placed in such a hook is not skipped.
    host.setStartup([](Host& h, int, int) {
        h.failStartup("the servers did not start");
        return false;
    });
    RunResult r = host.run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.reason, "the servers did not start");
    EXPECT_EQ(runEnds, 1);
    EXPECT_EQ(named(trace(), "run_ended").at(0)["reason"].asString(), "the servers did not start");
}

TEST_F(HostRun, SetupProblemsEndTheRunBeforeItStarts) {
    RunOptions o = options(10);
    // A tap needs two coordinates, so this script cannot be parsed. The reason names the script
    // file and its line.
    o.script = writeScript("@1 tap 1\n");
    RunResult r = Host(o).run();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.reason.find("script.txt:1:"), std::string::npos) << r.reason;

    // The options are built afresh before each case, so that each run has a single problem and its
    // status 2 can come from nothing else.
    o = options(10);
    o.script = (dir_ / "missing.txt").string();
    EXPECT_EQ(Host(o).run().exitCode, 2);

    o = options(10);
    o.assets = (dir_ / "no-assets").string();
    EXPECT_EQ(Host(o).run().exitCode, 2);

    o = options(10);
    // The trace file cannot be opened because its folder does not exist; unlike a picture's
    // folder, it is not created.
    o.trace = (dir_ / "no-folder" / "trace.jsonl").string();
    EXPECT_EQ(Host(o).run().exitCode, 2);
}

TEST_F(HostRun, WritableFolderThatCannotBeMadeOrWrittenEndsTheRunWithStatusOne) {
    // Tests run with every permission, so a file standing where a folder must go plays the
    // read-only disk.
    std::ofstream(dir_ / "blocker") << "a file";
    struct Case {
        const char* what;
        fs::path writable;
        const char* taken;  // a folder of the run that a file occupies ("" none)
    };
    const Case cases[] = {
        {"writable folder below a file", dir_ / "blocker" / "writable", ""},
        {"caches folder taken", dir_ / "w1", ".cache"},
        {"secrets folder taken", dir_ / "w2", ".secrets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.taken) {
            fs::create_directories(c.writable);
            std::ofstream(c.writable / c.taken) << "a file";
        }
        RunOptions o = options(10);
        o.writable = c.writable.string();
        RunResult r = Host(o).run();
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.reason.find("the writable folder cannot be used"), std::string::npos) << r.reason;
        // The reason must name the folder that was asked for, even when the trouble lies in a
        // folder inside it.
        EXPECT_NE(r.reason.find(c.writable.string()), std::string::npos) << r.reason;
    }
    // The counterpart to the cases above: with a usable folder the run succeeds, makes its inner
    // folder and leaves no probe file behind.
    RunOptions o = options(1);
    EXPECT_EQ(Host(o).run().exitCode, 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "writable" / ".secrets"));
    EXPECT_FALSE(fs::exists(dir_ / "writable" / ".write-probe"));
}

TEST_F(HostRun, TimeZoneOptionPinsLocalTimeForTheProcess) {
    const testing_support::TimeZoneGuard zone("UTC");  // puts back the zone the run pins
    RunOptions o = options(1);
    o.timeZone = "XYZ-3";  // three hours east of UTC, no daylight saving
    ASSERT_EQ(Host(o).run().exitCode, 0);
    // Second 0 is midnight UTC, so local time three hours to the east reads 3 o'clock. In this
    // notation a minus sign means east of UTC.
    std::time_t epoch = 0;
    std::tm local{};
    ASSERT_TRUE(::localtime_r(&epoch, &local));
    EXPECT_EQ(local.tm_hour, 3);
}

TEST_F(HostRun, DemoSceneShowsTheSampleResourcesAndRunsWithoutThem) {
    struct Case {
        const char* name;
        bool builtAssets;
    };
    for (const Case& c : {Case{"an empty assets folder", false}, Case{"the built sample assets", true}}) {
        // Frames count from 0, so 61 of them are needed for the picture asked for at frame 60.
        RunOptions o = options(61);
        if (c.builtAssets) {
            o.assets.clear();  // the default: the build's packed sample resources
            ASSERT_TRUE(fs::exists(std::string(ZQ_BINARY_DIR) + "/resources/assets/filelist_en.txt"))
                << "the build packs the sample resources";
        }
        o.screenshots.push_back({60, (dir_ / "demo.png").string()});
        ASSERT_EQ(Host(o).run().exitCode, 0) << c.name;
        std::vector<Json::Value> lines = trace();
        auto built = named(lines, "demo_scene_built");
        ASSERT_EQ(built.size(), 1u) << c.name;
        // Each part must be present exactly when the sample resources are there. Without them the
        // scene is still built and still gives a picture.
        for (const char* part : {"logo", "panel", "font", "particles"})
            EXPECT_EQ(built[0][part].asBool(), c.builtAssets) << c.name << ": " << part;
        auto shots = named(lines, "screenshot");
        ASSERT_EQ(shots.size(), 1u) << c.name;
        EXPECT_TRUE(shots[0]["ok"].asBool()) << c.name;
    }
}

// A file from an earlier run must be gone, yet the writable folder itself is set up again, as its
// caches folder shows.
TEST_F(HostRun, FreshStartEmptiesTheWritableFolder) {
    fs::create_directories(dir_ / "writable" / "ZQ");
    std::ofstream(dir_ / "writable" / "ZQ" / "old.txt") << "old";
    RunOptions o = options(1);
    o.fresh = true;
    ASSERT_EQ(Host(o).run().exitCode, 0);
    EXPECT_FALSE(fs::exists(dir_ / "writable" / "ZQ"));
    EXPECT_TRUE(fs::is_directory(dir_ / "writable" / ".cache"));
}

}  // namespace
}  // namespace host
