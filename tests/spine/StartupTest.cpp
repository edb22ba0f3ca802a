/*
 * Drives the native entry points the way the platform would (nativeInit, nativeSendEvent,
 * background, foreground, nativeShutdown) and checks the outcome in captured trace events, in the
 * Java calls recorded by java_ and in the state of the engine and game singletons. Tests step
 * frames by hand, so a start-up step can be pinned to an exact frame number. The singletons
 * outlive one launch and a second nativeInit is ignored, so tests that loop over cases call
 * resetProcess() and SetUp() before each launch. Settings that shape the launch have to be written
 * before nativeInit.
 */
#include <string>
#include <vector>

#include "SpineFixture.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "game/zq/AbsScene.h"
#include "game/zq/ui/init/Enterance.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/GameApplication.h"

namespace spine_test {
namespace {

// One thing a person would see during start-up: a logo, the video request, or the init scene.
struct Step {
    std::string what;  // a logo path, "video", or the class of a scene replacing the logo scene
    int frame;         // frames after start-up
    // Stays 0 for a video request, which carries no time of its own.
    double seconds;    // how long a logo stays, or the scene's fade
};

// Turns trace events and Java calls into one timeline of Steps: watch() builds it, expectSteps()
// compares it, and describe() prints it when the number of steps is wrong.
class StartupTest : public SpineTest {
 protected:
    // Runs frames one by one and notes the frame of each step seen.
    std::vector<Step> watch(int maxFrames, int startFrame = 0) {
        std::vector<Step> steps;
        // Starting at 0 means events captured before the call, such as the first logo shown inside
        // nativeInit, are reported at startFrame. A test that watches twice must clear capture_ in
        // between or it sees the old steps again.
        std::size_t seen = 0;
        // Java calls start at the present count instead, so those made before watch() are not
        // reported.
        std::size_t calls = java_.calls().size();
        for (int frame = startFrame; frame <= startFrame + maxFrames; ++frame) {
            // The first pass runs no frame and only collects what has already happened; watch(400)
            // therefore makes 401 passes but runs 400 frames.
            if (frame > startFrame) frames(1);
            const auto& events = capture_.events();
            for (; seen < events.size(); ++seen) {
                const engine::TraceEvent& event = events[seen];
                if (event.name == "logo_shown") {
                    steps.push_back({event.text("path"), frame, std::stod(event.text("duration"))});
                } else if (event.name == "scene_replaced" && event.text("class") != "Scene") {
                    // A replacement by a plain Scene was skipped by the condition above, so it
                    // adds no step. The time kept here is the fade, not a stay.
                    steps.push_back({event.text("class"), frame, std::stod(event.text("fade"))});
                }
            }
            // Java calls are read after the trace events, so within one frame they come last in
            // the list whatever their real order was.
            for (; calls < java_.calls().size(); ++calls) {
                steps.push_back({"video channel " + std::to_string(java_.calls()[calls].channel), frame, 0});
            }
        }
        return steps;
    }

    static std::string describe(const std::vector<Step>& steps) {
        std::string text;
        for (const Step& s : steps) {
            text += s.what + " @" + std::to_string(s.frame) + " (" + std::to_string(s.seconds) + ")\n";
        }
        return text;
    }

    static void expectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected,
                            const std::string& label) {
        // The fatal check leaves this helper only, not the calling test; it keeps the loop below
        // from indexing past the end of a shorter list.
        ASSERT_EQ(actual.size(), expected.size()) << label << "\n" << describe(actual);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].what, expected[i].what) << label << " step " << i;
            EXPECT_EQ(actual[i].frame, expected[i].frame) << label << " step " << i;
            // The times have been through text and back, so they are compared with a tolerance
            // rather than exactly.
            EXPECT_NEAR(actual[i].seconds, expected[i].seconds, 1e-6) << label << " step " << i;
        }
    }

    // Holds the events since construction or the last clear(); watch() and the named() lookups
    // both read from it.
    engine::trace::Capture capture_;
};

const std::string kBlank = Enterance::kBlankImage;
const std::string kPublisherLogo = Enterance::kPublisherLogo;
const std::string kMakerLogo = Enterance::kMakerLogo;

TEST_F(StartupTest, EachEditionShowsItsLogoSequenceAndEndsInTheInitScene) {
    struct Case {
        int publisher;
        // Steps counted from nativeInit. Editions that request no video have their whole sequence
        // here and leave the second list empty.
        std::vector<Step> beforeVideoEnd;
        std::vector<Step> afterVideoEnd;  // frames counted from the video's end report
    };
    // Frames follow from the stays at 60 frames a second: for publisher 0, 1.0 s gives 60, another
    // 1.0 s gives 120, and 0.7 s adds 42 to reach 162. For publisher 1 the blank image's 0.01 s is
    // shorter than one frame, so the video request comes at frame 1; after the end report the
    // logos give 60 and 60 + 42 = 102.
    const Case cases[] = {
        {1,
         {{kBlank, 0, 0.01}, {"video channel 35", 1, 0}},
         {{kPublisherLogo, 0, 1.0}, {kMakerLogo, 60, 0.7}, {"ZQInitScene", 102, 0.6}}},
        {0,
         {{kMakerLogo, 0, 1.0}, {kPublisherLogo, 60, 1.0}, {kMakerLogo, 120, 0.7}, {"ZQInitScene", 162, 0.6}},
         {}},
        {2, {{kMakerLogo, 0, 1.0}, {"ZQInitScene", 60, 0.6}}, {}},
        {-1, {{kMakerLogo, 0, 1.0}, {"ZQInitScene", 60, 0.6}}, {}},
    };
    for (const Case& c : cases) {
        // Without the reset, nativeInit would be ignored from the second case on and the first
        // case's publisher would stay in force.
        resetProcess();
        java_.clear();
        capture_.clear();
        SetUp();
        const std::string label = "publisher " + std::to_string(c.publisher);
        // Must come before nativeInit, since the publisher decides the first image shown during
        // the launch.
        ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kPublisher, std::to_string(c.publisher)));

        nativeInit(1080, 1920);
        ASSERT_NE(gameApplication(), nullptr);
        EXPECT_EQ(gameApplication()->publisher(), c.publisher);
        EXPECT_EQ(GameContext::getCtx()->getPublisher(), c.publisher);
        // Long enough for every sequence; the publisher's edition waits for the video.
        expectSteps(watch(400), c.beforeVideoEnd, label);
        // Only publisher 1 asks Java for a video; for the others the sequence is already over and
        // no Java call may have been made.
        if (c.publisher != 1) {
            EXPECT_TRUE(java_.calls().empty()) << label;
            continue;
        }
        // Drops the blank image's event, which the second watch() would otherwise report again at
        // frame 0.
        capture_.clear();
        // Channel 35 carries both the video request and the report of its end. The publisher logo
        // appears within this call, which is why it is expected at frame 0.
        nativeSendEvent(35, nullptr, nullptr, 0, 0, 0);
        expectSteps(watch(200), c.afterVideoEnd, label);
        EXPECT_EQ(GameContext::getCtx()->getSceneID(), 1);
        EXPECT_EQ(engine::Director::instance().runningScene()->className(), "ZQInitScene");
    }
}

TEST_F(StartupTest, LaunchSetsUpTheDirectorAndTheLayoutScale) {
    nativeInit(1080, 1920);
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    // Read straight after the launch and checked further down, once the window size is known to be
    // right.
    const std::vector<float> factors = {layouts->getHorizontalScale(), layouts->getVerticalScale(),
                                        layouts->getLayoutScale()};
    NetworkManager* net = NetworkManager::getNetworkManager();
    const std::vector<std::string> urls = {CCAsyncHttp::getOriginalGameServerURL(), net->getBaseURL(),
                                           net->getPatchListURL(), net->getUpdateUrl()};
    engine::Director& director = engine::Director::instance();
    ASSERT_TRUE(director.hasGLView());
    EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60);
    EXPECT_FLOAT_EQ(director.winSize().width, 640);
    // The width is fixed at 640 and the height follows the window's shape: 1920 / (1080 / 640) =
    // 1137.8, hence the tolerance of 1.
    EXPECT_NEAR(director.winSize().height, 1138, 1);
    ASSERT_EQ(factors.size(), 3u);
    // 1080 / 640 = 1.6875 across and 1920 / 960 = 2.0 down; the layout scale equals the smaller of
    // the two.
    EXPECT_FLOAT_EQ(factors[0], 1.6875f);
    EXPECT_FLOAT_EQ(factors[1], 2.0f);
    EXPECT_FLOAT_EQ(factors[2], 1.6875f);

    const std::string live = BuildSettings::instance().liveBaseURL();
    // The patch list address is the base URL with the file name put straight after it, so the base
    // has to end in its own slash.
    EXPECT_EQ(urls, (std::vector<std::string>{live, live, live + "patchlist.php", "NONE"}));

    // The logo covers the window: its sprite sits in the middle, on top.
    auto* layer = dynamic_cast<Enterance*>(director.runningScene()->children().at(0));
    ASSERT_NE(layer, nullptr);
    engine::Node* sprite = layer->childByTag(Enterance::kLogoTag);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->zOrder(), 1);
    EXPECT_FLOAT_EQ(sprite->position().x, 320);
}

TEST_F(StartupTest, DefaultURLHookGivesTheContextTheConfiguredBaseURL) {
    // Set before nativeInit, because the launch is what hands the base URL to the context; it must
    // arrive there unchanged.
    ASSERT_TRUE(
        BuildSettings::instance().set(BuildSettings::kLiveBaseURL, "http://127.0.0.1:9/ZQ/ZQServer/"));
    nativeInit(640, 960);
    EXPECT_EQ(GameContext::getCtx()->getOriginalGameServerURL(), "http://127.0.0.1:9/ZQ/ZQServer/");
}

TEST_F(StartupTest, JavaEventDuringTheLaunchIsRefusedAndGoesOutOnceBound) {
    // The logo is shown while the engine launches, before the sender is bound.
    std::vector<int> answers;
    // Declared before setSink() runs, because the lambda refers to it and must find an initialised
    // sink even if an event arrives before the assignment.
    engine::TraceSink previous;
    // Passes each event on to the sink it replaces, so capture keeps working, and tries to send at
    // the first logo only, which gives exactly one answer.
    previous = engine::trace::setSink([&](const engine::TraceEvent& event) {
        if (previous) previous(event);
        if (event.name == "logo_shown" && answers.empty())
            answers.push_back(GameContext::getCtx()->sendJavaEvent(35, "", 0, 0, ""));
    });
    nativeInit(1080, 1920);
    // The lambda refers to locals of this test, so the old sink has to be back before they go out
    // of scope.
    engine::trace::setSink(previous);
    EXPECT_EQ(answers, std::vector<int>{-1});
    EXPECT_TRUE(java_.calls().empty()) << "nothing is sent before the sender is bound";
    EXPECT_EQ(GameContext::getCtx()->sendJavaEvent(44, "token", 0, 0, ""), 0);
    // One call in total shows that the event refused with -1 was not kept and sent later; only the
    // one on channel 44 went out.
    ASSERT_EQ(java_.calls().size(), 1u);
    EXPECT_EQ(java_.calls()[0].channel, 44);
    EXPECT_EQ(java_.calls()[0].first, "token");
}

TEST_F(StartupTest, SecondNativeInitChangesNothing) {
    nativeInit(1080, 1920);
    // A later change of address (the connect reply's) must survive a second init.
    NetworkManager::getNetworkManager()->setURL("https://moved.test/", "https://moved.test/",
                                                "https://moved.test/patchlist.php", "NONE");
    GameApplication* first = gameApplication();
    engine::Node* firstScene = engine::Director::instance().runningScene();
    const std::size_t logos = capture_.named("logo_shown").size();

    // The different window size makes a repeated launch visible: the frame width below would
    // become 720 instead of staying 1080.
    nativeInit(720, 1280);
    EXPECT_EQ(gameApplication(), first);
    EXPECT_EQ(engine::Director::instance().runningScene(), firstScene);
    EXPECT_EQ(NetworkManager::getNetworkManager()->getBaseURL(), "https://moved.test/");
    EXPECT_EQ(capture_.named("logo_shown").size(), logos) << "the engine does not run again";
    EXPECT_FLOAT_EQ(engine::GLView::shared().frameSize().width, 1080);
    EXPECT_EQ(capture_.named("native_init_ignored").size(), 1u);
}

TEST_F(StartupTest, MissingLogoImagesLeaveTheSpriteEmptyAndTheSequenceGoesOn) {
    // The test's assets folder holds no pictures at all.
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kPublisher, "0"));
    nativeInit(1080, 1920);
    auto* layer = dynamic_cast<Enterance*>(engine::Director::instance().runningScene()->children().at(0));
    ASSERT_NE(layer, nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->childByTag(Enterance::kLogoTag));
    ASSERT_NE(sprite, nullptr);
    // The sprite node exists even though its picture could not be loaded: no texture and zero
    // width, but still found by its tag.
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_FLOAT_EQ(sprite->contentSize().width, 0);
    for (const engine::TraceEvent& logo : capture_.named("logo_shown"))
        EXPECT_EQ(logo.text("loaded"), "false");
    // 162 is the frame at which publisher 0's sequence reaches the init scene, so missing pictures
    // do not change the timing.
    frames(162);
    EXPECT_EQ(GameContext::getCtx()->getSceneID(), 1);
}

TEST_F(StartupTest, NativeEventsBeforeStartUpAreDropped) {
    // The callback fails the test if it runs, so an end report delivered before nativeInit cannot
    // go unnoticed.
    VideoPlayer::SharedPlayer()->PlayVideo(engine::ScheduleCallback::named("end", [](float) { FAIL(); }));
    nativeSendEvent(35, nullptr, nullptr, 0, 0, 0);
    EXPECT_TRUE(VideoPlayer::SharedPlayer()->isPlaying()) << "the end report waits for start-up";
    nativeSendEvent(39, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(gameApplication(), nullptr);
}

TEST_F(StartupTest, VideoEndReachesTheLatestRequestOnce) {
    nativeInit(1080, 1920);
    std::vector<std::string> ends;
    VideoPlayer* player = VideoPlayer::SharedPlayer();
    // Replaced by the request that follows before any end is reported, so this callback never
    // runs.
    player->PlayVideo(engine::ScheduleCallback::named("first", [&](float) { ends.push_back("first"); }));
    // std::to_string writes six decimals, so a step of 0.1 gives "0.100000", and the first three
    // characters are "0.1".
    player->PlayVideo(engine::ScheduleCallback::named(
        "second", [&](float dt) { ends.push_back("second " + std::to_string(dt).substr(0, 3)); }));
    nativeSendEvent(35, nullptr, nullptr, 0, 0, 0);
    // The first report used up the callback, so a repeated one finds nothing to call and "second"
    // is not added twice.
    nativeSendEvent(35, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(ends, std::vector<std::string>{"second 0.1"});
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(StartupTest, BackgroundMarksAndSavesOnlyARunningBattleAfterTheTutorial) {
    struct Case {
        const char* name;
        bool gameData;
        bool battleEntered;
        bool tutorialComplete;
        std::vector<std::string> calls;
    };
    // Each of the first three cases turns off one condition and expects no save; the last has all
    // three and expects the battle data to be saved before the playing mark is set.
    const Case cases[] = {
        {"before the game data exist", false, true, true, {}},
        {"outside a battle", true, false, true, {}},
        {"tutorial unfinished", true, true, false, {}},
        {"in a battle after the tutorial", true, true, true, {"SaveZQBattleDataXML", "SaveZQIsPlaying(1)"}},
    };
    for (const Case& c : cases) {
        resetProcess();
        SetUp();
        nativeInit(1080, 1920);
        GameContext* context = GameContext::getCtx();
        context->CreateScene(4);
        context->RunScene();
        // Drops whatever opening the scene recorded, so that calls_ holds only what going to the
        // background causes.
        calls_.clear();
        if (c.gameData) {
            // Without this call the context has no game data, and the case's tutorialComplete
            // value is not used.
            FakeGameData* data = installGameData();
            data->tutorialComplete = c.tutorialComplete;
        }
        context->setEnterBattleSucess(c.battleEntered);
        capture_.clear();

        gameApplication()->applicationDidEnterBackground();
        engine::Director& director = engine::Director::instance();
        // Pausing does not depend on the battle: the director stops in all four cases, including
        // the one without game data.
        EXPECT_TRUE(director.isPaused()) << c.name;
        EXPECT_FALSE(director.isAnimating()) << c.name;
        EXPECT_EQ(calls_, c.calls) << c.name;

        gameApplication()->applicationWillEnterForeground();
        EXPECT_FALSE(director.isPaused()) << c.name;
        EXPECT_TRUE(director.isAnimating()) << c.name;
    }
}

TEST_F(StartupTest, SoundFollowsThePlayersSettingsThroughBackgroundAndSoundEvents) {
    struct Case {
        int music;
        int effects;
        bool musicPaused;
        bool effectPaused;
    };
    // In each case the expected pause equals the setting: a sound switched off (0) is left alone,
    // one switched on (1) is paused.
    for (const Case& c : {Case{1, 1, true, true}, Case{0, 1, false, true}, Case{1, 0, true, false},
                          Case{0, 0, false, false}}) {
        resetProcess();
        SetUp();
        nativeInit(1080, 1920);
        FakeGameData* data = installGameData();
        data->store["SOUNDBGM"] = c.music;
        data->store["SOUNDEFF"] = c.effects;
        engine::Audio& audio = engine::Audio::instance();
        // Started directly on the engine, so it plays even where the setting is 0; that is how a
        // sound left unpaused can be told from a paused one.
        audio.playMusic("ZQ/Sound/bgm.mp3", true);
        const unsigned effect = audio.playEffect("ZQ/Sound/20.mp3", true);
        const std::string label =
            "music " + std::to_string(c.music) + " effects " + std::to_string(c.effects);

        gameApplication()->applicationDidEnterBackground();
        EXPECT_EQ(audio.musicState() == engine::Audio::State::Paused, c.musicPaused) << label;
        // For an effect the test can see only whether it plays; the check after the return to the
        // foreground shows that it was paused and not ended.
        EXPECT_EQ(!audio.isEffectPlaying(effect), c.effectPaused) << label;
        gameApplication()->applicationWillEnterForeground();
        EXPECT_TRUE(audio.isMusicPlaying()) << label;
        EXPECT_TRUE(audio.isEffectPlaying(effect)) << label;

        // Event 39 pauses the music under the same setting as the background does, and event 40
        // resumes it.
        nativeSendEvent(39, nullptr, nullptr, 0, 0, 0);
        EXPECT_EQ(audio.musicState() == engine::Audio::State::Paused, c.musicPaused) << label;
        nativeSendEvent(40, nullptr, nullptr, 0, 0, 0);
        EXPECT_TRUE(audio.isMusicPlaying()) << label;
    }
}

TEST_F(StartupTest, SoundEventsWithoutGameDataDoNothing) {
    nativeInit(1080, 1920);
    engine::Audio& audio = engine::Audio::instance();
    audio.playMusic("ZQ/Sound/bgm.mp3", true);
    // With no game data there are no sound settings to read, so neither this event nor the
    // background pauses the music.
    nativeSendEvent(39, nullptr, nullptr, 0, 0, 0);
    gameApplication()->applicationDidEnterBackground();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Undoes the pause of the director that entering the background caused.
    gameApplication()->applicationWillEnterForeground();
}

TEST_F(StartupTest, LibraryLoadReportsInterfaceVersionOneFour) {
    int marker = 0;
    // The upper 16 bits hold the major version and the lower 16 the minor one, so 0x00010004 reads
    // as JNI 1.4. The pointer is the address of a plain int, so loading may store it but not use
    // it as a real VM.
    EXPECT_EQ(nativeLibraryLoad(&marker), 0x00010004);
    EXPECT_EQ(nativeJavaVM(), &marker);
    EXPECT_EQ(nativeLibraryLoad(nullptr), kNativeInterfaceVersion);
}

TEST_F(StartupTest, ShutdownDestroysTheContextAndAllowsAFreshStart) {
    nativeInit(1080, 1920);
    // Gives the context something to lose: the null game data after the shutdown then shows that
    // the old context is gone.
    installGameData();
    nativeShutdown();
    EXPECT_EQ(gameApplication(), nullptr);
    EXPECT_FALSE(engine::Director::instance().hasGLView());
    EXPECT_EQ(GameContext::getCtx()->getZQUserGameData(), nullptr);
    // Unlike a second nativeInit in a running app, one after nativeShutdown launches again.
    nativeInit(1080, 1920);
    EXPECT_NE(gameApplication(), nullptr);
}

}  // namespace
}  // namespace spine_test
