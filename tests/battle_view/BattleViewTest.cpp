// The battle scene's presenter and layer: step waits are the lengths of the motions played,
// the music and the start voice, sounds by number, hit timings, and the same battle with the view
// as without it.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/EngineBattleRandom.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/NullBattlePresenter.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "manager/ActionManager.h"
#include "ui/UiFixture.h"

namespace {

// Runs the battle scene on sample setups and checks what the player would see and hear. A test
// writes motions, builds a layer from a setup and a seed and calls InitView, after which the flow
// is advanced frame by frame at this fixed step; results are read from the flow's state or from
// captured trace events. The action manager and the two skill counters are shared by the whole
// process, so they are reset between tests, and again wherever one test runs several battles that
// must not influence each other. The last test plays each battle twice, without a view and with
// one, and compares the final states.
constexpr float kFrame = 1.0f / 60;

// Reads one of the shipped sample battles. A parse or read failure is recorded as a test failure,
// and a default setup is returned so that an empty optional is not dereferenced.
BattleSetup sampleSetup(int map) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::istringstream source(text.str());
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(builder, source, &root, &errors)) << errors;
    std::optional<BattleSetup> setup = BattleSetupJson::read(root);
    EXPECT_TRUE(setup);
    return setup ? *setup : BattleSetup();
}

// A motion of one node lasting frames frames (30 a second).
std::string motion(const std::string& name, int frames) {
    // The last keyframe sets the length: 30 frames make one second, 45 make one and a half.
    return "<Motion name=\"" + name + "\"><node bitmapData=\"none.png\"><Keyframe frameCount=\"0\"/>"
           "<Keyframe frameCount=\"" + std::to_string(frames) + "\"/></node></Motion>";
}

// The player's move of a turn, as the simulator makes it: the idle hint's, else row 0 by one.
void playTurn(BattleFlow& flow) {
    const PuzzleHint hint = FindSolutionIndicator(flow.board().grid());
    // Colour 0 means there is no hint. A hinted drag counts as the move only if it was accepted
    // and left the move window open; otherwise the fixed drag below is tried, so the turn does not
    // depend on the hint.
    if (hint.colour != 0 && flow.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn) &&
        flow.MoveWindowOpen())
        return;
    flow.DragBlock(0, 0, 0, 1);
}

// Plays the battle to its end (or the frame bound) one frame at a time.
void playOut(BattleFlow& flow, int frameBound = 200000) {
    // A battle ends either with its result sent or with the retry popup. The bound keeps a stuck
    // battle from hanging the test: 200000 frames are about 55 minutes of battle time.
    for (int frame = 0; frame < frameBound && !flow.ResultSent() && !flow.RetryShown(); ++frame) {
        // With the window open a move is already under way, so a new drag is made only while input
        // is awaited and the window is closed.
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) playTurn(flow);
        flow.FrameMove(kFrame);
    }
}

class BattleViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        // Motions loaded by an earlier test would otherwise still be found and change the waits.
        ZQ::ActionManager::getActionManager()->reset();
        // Instance gives a reference to the counter itself, so the assignment restarts the
        // numbering for the whole process.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        write("ZQBattleGame.xml",
              "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/none.png\" w=\"640\" h=\"960\">"
              "<DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" src=\"ZQ/Image/none.png\"/></DefaultDialog></ROOT>");
    }
    void TearDown() override {
        // The layer goes first, before the motions are dropped and the base class takes down what
        // it set up.
        layer_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    void puzzleEffects(const std::string& motions) {
        write(ZQBattleView::kPuzzleEffects, "<Motions>" + motions + "</Motions>");
        // An ASSERT inside a helper leaves just the helper; the test that called it runs on with
        // the failure recorded.
        ASSERT_TRUE(ZQ::ActionManager::getActionManager()->LoadXML(ZQBattleView::kPuzzleEffects));
    }

    ZQBattleLayer* makeLayer(const BattleSetup& setup, long seed) {
        // layer_ holds the reference that keeps the returned raw pointer valid, until the next
        // makeLayer replaces it or TearDown releases it. If create fails, null is returned and the
        // scene is left as it is.
        layer_ = engine::RefPtr<ZQBattleLayer>(ZQBattleLayer::create(setup, seed));
        EXPECT_TRUE(layer_);
        if (layer_) scene_->addChild(layer_.get());
        return layer_.get();
    }

    engine::RefPtr<ZQBattleLayer> layer_;
};

TEST_F(BattleViewTest, StartWaitIsTheLengthOfTheStartMotion) {
    struct Case {
        const char* what;
        std::string motions;
        float wait;
    };
    // The file of the third case does hold a motion, but not the start motion, so the wait has to
    // be 0 and not the length of whatever was loaded.
    const Case cases[] = {
        {"a one-second start motion", motion("ZQ_EFF_BattleStart", 30), 1.0f},
        {"a two-second start motion", motion("ZQ_EFF_BattleStart", 60), 2.0f},
        {"no start motion in the file", motion("ZQ_EFF_BattleClear", 30), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the third case could still find the two-second start motion of the case
        // before it.
        ZQ::ActionManager::getActionManager()->reset();
        puzzleEffects(c.motions);
        ZQBattleLayer* layer = makeLayer(sampleSetup(5), 7);
        ASSERT_TRUE(layer->InitView());
        ASSERT_NE(layer->flow(), nullptr);
        EXPECT_EQ(layer->flow()->CurrentStateId(), E_BATTLE_STATE_PREPARE_BATTLE);
        EXPECT_FLOAT_EQ(layer->flow()->WaitSeconds(), c.wait);
        // Takes the finished layer out of the scene, so that the next case does not run beside it;
        // layer_ still holds it, which keeps the pointer good for this call.
        layer->removeFromParent();
    }
}

TEST_F(BattleViewTest, MissingLayoutAndMotionFilesStillStartTheBattle) {
    ZQBattleLayer* layer = makeLayer(sampleSetup(5), 7);
    // Removes the layout that SetUp wrote; no motion file was written in this test either, so both
    // are missing when InitView runs.
    std::remove((folder_ + "ZQBattleGame.xml").c_str());
    ASSERT_TRUE(layer->InitView());
    EXPECT_FLOAT_EQ(layer->flow()->WaitSeconds(), 0.0f);
    // Ten frames are a sixth of a second, enough to leave the first state only because the start
    // wait is 0.
    for (int i = 0; i < 10; ++i) layer->FrameMove(kFrame);
    EXPECT_NE(layer->flow()->CurrentStateId(), E_BATTLE_STATE_PREPARE_BATTLE) << "the battle moved on";
}

TEST_F(BattleViewTest, FreshBattleLoopsItsMusicAtHalfVolumeThenSaysTheStartVoice) {
    puzzleEffects(motion("ZQ_EFF_BattleStart", 30));
    // Capturing has to begin before InitView, as the music is already started there.
    engine::trace::Capture capture;
    ZQBattleLayer* layer = makeLayer(sampleSetup(5), 7);
    ASSERT_TRUE(layer->InitView());
    // -1 stands for not seen yet. The positions in the event list are compared at the end, which
    // proves the order and not just that both sounds were played.
    int musicAt = -1, voiceAt = -1;
    for (std::size_t i = 0; i < capture.events().size(); ++i) {
        const engine::TraceEvent& e = capture.events()[i];
        if (e.name == "battle_music" && musicAt < 0) {
            EXPECT_EQ(e.text("path"), "ZQ/Sound/ZQ_BATTLE_01.mp3");
            EXPECT_EQ(e.text("volume"), "0.5");
            EXPECT_EQ(e.text("loop"), "true");
            musicAt = static_cast<int>(i);
        }
        if (e.name == "battle_sound" && e.integer("number") == 39) {
            EXPECT_EQ(e.text("path"), "ZQ/ko/Sound/39.mp3") << "the voice of the string table's locale";
            voiceAt = static_cast<int>(i);
        }
    }
    ASSERT_GE(musicAt, 0);
    ASSERT_GE(voiceAt, 0);
    EXPECT_LT(musicAt, voiceAt) << "the music starts with the set-up, the voice with state 1";
}

TEST(BattleSoundPath, VoicesAreLocalisedAndOtherNumbersFollowTheirWidth) {
    struct Case {
        int number;
        const char* locale;
        const char* path;
    };
    // The numbers lie at the edges: 39, 46, 54, 71 and 78 get the locale's folder, while 47 and 70
    // do not. Numbers are padded to at least two digits, so 9 becomes 09 and 5017 stays as it is;
    // a negative number gives an empty path.
    const Case cases[] = {
        {39, "en", "ZQ/en/Sound/39.mp3"}, {46, "fr", "ZQ/fr/Sound/46.mp3"}, {54, "en", "ZQ/en/Sound/54.mp3"},
        {71, "en", "ZQ/en/Sound/71.mp3"}, {78, "en", "ZQ/en/Sound/78.mp3"}, {47, "en", "ZQ/Sound/47.mp3"},
        {70, "en", "ZQ/Sound/70.mp3"},    {5017, "en", "ZQ/Sound/5017.mp3"}, {10, "en", "ZQ/Sound/10.mp3"},
        {9, "en", "ZQ/Sound/09.mp3"},     {0, "en", "ZQ/Sound/00.mp3"},     {-1, "en", ""},
        // A locale that is not a plain folder name gives no voice rather than a path elsewhere.
        {39, "", ""},                     {39, "../x", ""},                 {40, "a/b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.locale);
        EXPECT_EQ(BattleSoundPath(c.number, c.locale), c.path);
    }
}

TEST_F(BattleViewTest, OrbEndTimesAddTheDeathTheBossAndTheDrop) {
    ZQBattleView view(nullptr);
    bool boss = false;
    // The lambda holds boss by reference, so the value set for each case further down is the one
    // the view sees.
    view.setBossOfBossStage([&boss](int) { return boss; });
    struct Case {
        const char* what;
        bool killed;
        bool bossOfBossStage;
        bool drop;
        int step;
        float end;  // after a delay of 1
    };
    // The sums keep their parts apart: delay, 0.2 before the hit, the hit itself, then 0.4. The
    // middle part is 0.2, or 0.3 for step 1; a death takes 1.5, and a boss and a drop add 1 each,
    // so a boss with a drop ends at 1 + 0.2 + 3.5 + 0.4 = 5.1.
    const Case cases[] = {
        {"plain hit", false, false, false, 0, 1.0f + 0.2f + 0.2f + 0.4f},
        {"advantaged hit", false, false, false, 1, 1.0f + 0.2f + 0.3f + 0.4f},
        {"death", true, false, false, 0, 1.0f + 0.2f + 1.5f + 0.4f},
        {"death of a boss", true, true, false, 0, 1.0f + 0.2f + 2.5f + 0.4f},
        {"death with a drop", true, false, true, 0, 1.0f + 0.2f + 2.5f + 0.4f},
        {"death of a boss with a drop", true, true, true, 0, 1.0f + 0.2f + 3.5f + 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _ST_ATTACKORB hit;
        hit.killed = c.killed;
        // Kept in step with killed, so the record does not describe a dead enemy with HP left.
        hit.hpAfter = c.killed ? 0 : 10;
        hit.dropKind = c.drop ? 1 : kDropNone;
        hit.step = c.step;
        boss = c.bossOfBossStage;
        EXPECT_FLOAT_EQ(view.AttackOrb(hit, 0, 1.0f, false), c.end);
    }
}

TEST_F(BattleViewTest, EnemyHitsOfOneTurnArePlayed1Point2SecondsApart) {
    puzzleEffects(motion("ZQ_EFF_BattleStart", 30));
    BattleSetup setup = sampleSetup(5);
    // Every enemy attacks every turn and outlives the party's hits, so an enemy phase holds
    // several hits.
    for (auto& entry : setup.stages) {
        for (auto& interval : entry.attackIntervals) interval = {1, 1};
        for (auto& enemy : entry.stage.enemies) enemy.maxHP = enemy.HP = 100000000;
    }
    engine::trace::Capture capture;
    ZQBattleLayer* layer = makeLayer(setup, 11);
    ASSERT_TRUE(layer->InitView());
    std::vector<std::vector<double>> phases;
    // Stays outside the frame loop so that each event is read once; starting from 0 every frame
    // would add old hits to the new phase.
    std::size_t seen = 0;
    // Two phases are enough. The frame bound and the two end checks stop the loop if the battle
    // finishes earlier or the hits do not come.
    for (int frame = 0; frame < 20000 && phases.size() < 2 && !layer->flow()->ResultSent() &&
                        !layer->flow()->RetryShown();
         ++frame) {
        BattleFlow& flow = *layer->flow();
        if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) playTurn(flow);
        layer->FrameMove(kFrame);
        std::vector<double> delays;
        for (; seen < capture.events().size(); ++seen) {
            const engine::TraceEvent& e = capture.events()[seen];
            if (e.name == "battle_enemy_attack") delays.push_back(std::stod(e.text("delay")));
        }
        // The hits of one enemy phase are traced in the same frame with rising delays, so the
        // delays of a frame form a phase. A frame with a single hit has no gap to measure and is
        // left out.
        if (delays.size() >= 2) phases.push_back(delays);
    }
    ASSERT_FALSE(phases.empty()) << "no enemy phase with two hits among " << capture.named("battle_enemy_attack").size();
    for (const std::vector<double>& delays : phases) {
        // It is the gap between neighbours that is checked, since the first delay may differ from
        // phase to phase. The small tolerance covers the way through the event's text.
        for (std::size_t i = 1; i < delays.size(); ++i) EXPECT_NEAR(delays[i] - delays[i - 1], 1.2, 1e-5);
    }
}

TEST_F(BattleViewTest, TheStageLineNamesTheMapAndAnUnknownMapShowsItsIdAndNoFieldPicture) {
    struct Case {
        const char* what;
        bool known;
        const char* name;
        const char* line;
        const char* traced;
    };
    // A name of one blank counts as no name, so the line falls back to the map id 9, just as it
    // does for an unknown map; the picture depends on known alone. 1/2 is the first of two stages.
    const Case cases[] = {
        {"a known map", true, "Skill Field", "[ Skill Field, 1/2 ]", "battle_map_picture"},
        {"a known map without a name", true, " ", "[ 9, 1/2 ]", "battle_map_picture"},
        {"no record of the map", false, "", "[ 9, 1/2 ]", "battle_map_unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSetup setup = sampleSetup(9);
        setup.map.known = c.known;
        setup.map.name = c.name;
        engine::trace::Capture capture;
        ZQBattleLayer* layer = makeLayer(setup, 3);
        ASSERT_TRUE(layer->InitView());
        EXPECT_EQ(capture.named(c.traced).size(), 1u);
        // The label appears some frames after InitView. The loop stops at the first one, so entry
        // 0 is the first stage's line, and gives up after 600 frames, which are ten seconds.
        for (int frame = 0; frame < 600 && capture.named("battle_stage_label").empty(); ++frame)
            layer->FrameMove(kFrame);
        ASSERT_FALSE(capture.named("battle_stage_label").empty());
        EXPECT_EQ(capture.named("battle_stage_label")[0].text("text"), c.line);
        layer->removeFromParent();
    }
}

TEST_F(BattleViewTest, ShownBattleEndsAsTheHeadlessBattleOfTheSameSeedAndMoves) {
    puzzleEffects(motion("ZQ_EFF_BattleStart", 30) + motion("ZQ_EFF_BattleClear", 45) +
                  motion("ZQ_EFF_BattleFail", 45));
    for (int map : {5, 6, 7}) {
        for (long seed : {1L, 42L}) {
            SCOPED_TRACE("map " + std::to_string(map) + " seed " + std::to_string(seed));
            const BattleSetup setup = sampleSetup(map);

            // Both battles number their skills from the same two counters. Without a restart
            // before each, the second would carry higher numbers and the snapshots would differ.
            CSkillUnique::Instance() = 0;
            CFuncUnique::Instance() = 0;
            EngineBattleRandom random(seed);
            NullBattlePresenter headless;
            // Does nothing for saving, the result and the popup, but hands out the real counters,
            // so the numbering runs as it does behind the layer.
            struct NoHost : BattleFlowHost {
                void SaveBattlePoint(BattleFlow&) override {}
                void callback_ResultBattle() override {}
                void ShowRetryPopup() override {}
                int& skillUniqueCounter() override { return CSkillUnique::Instance(); }
                int& funcUniqueCounter() override { return CFuncUnique::Instance(); }
            } host;
            // The flow is given the random source, the presenter and the host declared above it;
            // as the last declared it is also destroyed first, so this order should stay.
            BattleFlow alone(setup, random, headless, host);
            alone.InitView();
            playOut(alone);
            const Json::Value aloneSnapshot = alone.Snapshot();

            CSkillUnique::Instance() = 0;
            CFuncUnique::Instance() = 0;
            ZQBattleLayer* layer = makeLayer(setup, seed);
            ASSERT_TRUE(layer->InitView());
            // The layer's flow is driven directly, with the same loop, step and moves as the
            // battle without a view, so a difference can only come from the presenter, the host or
            // the random source.
            playOut(*layer->flow());

            EXPECT_EQ(layer->flow()->ResultSent(), alone.ResultSent());
            EXPECT_EQ(layer->flow()->RetryShown(), alone.RetryShown());
            EXPECT_EQ(layer->flow()->turn(), alone.turn());
            EXPECT_EQ(layer->flow()->partyHP(), alone.partyHP());
            // The whole battle state is the same but for the ranking's seconds played (the stage
            // time and its time bonus), which count the time the player watched.
            Json::Value shown = layer->flow()->Snapshot();
            // A copy, because the entries are removed from both sides and the snapshot itself is
            // const.
            Json::Value expected = aloneSnapshot;
            for (const char* secondsCounter : {"207", "213"}) {
                shown["201"].removeMember(secondsCounter);
                expected["201"].removeMember(secondsCounter);
            }
            EXPECT_EQ(shown, expected);
            layer->removeFromParent();
        }
    }
}

}  // namespace
