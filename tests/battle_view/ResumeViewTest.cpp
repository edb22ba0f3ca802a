// A battle resumed in scene 4 shows what was saved: the board, the party HP on its counter and
// the buff icons of the functions in force with their slots; a snapshot the flow refuses starts
// the battle afresh. Also the scene's texture preload.

#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleParticles.h"
#include "game/zq/ui/battle/ZQBattleScene.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "manager/ActionManager.h"
#include "uicontrol/BaseCounter.h"
#include "ui/UiFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Loads a sample battle and reports trouble through EXPECT, because the function returns a value.
// If nothing could be read, a default setup comes back and the test is already marked as failed.
BattleSetup sampleSetup(int map) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value root;
    std::istringstream source(text.str());
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), source, &root, &errors)) << errors;
    std::optional<BattleSetup> setup = BattleSetupJson::read(root);
    EXPECT_TRUE(setup);
    return setup ? *setup : BattleSetup();
}

// Keeps several battles at once, since resuming takes two: one that is played and saved, and one
// that is built from the snapshot.
class ResumeViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        ZQ::ActionManager::getActionManager()->reset();
        // Both counters are shared by the whole process and are set to 0 through the returned
        // reference, so no test inherits numbers from another.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        picture("ZQ/Image/none.png", 4, 4);
        // A small layout with what the resume test reads, above all the party's HP counter in the
        // bottom part.
        write("ZQBattleGame.xml",
              "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/none.png\" w=\"640\" h=\"960\">"
              "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/none.png\" y=\"900\">"
              "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/none.png\"/>"
              "<UnitTTF tag=\"FONT_IMG_1\" fontName=\"Arial\" fontSize=\"20\" src=\"\"/></DefaultDialog>"
              "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/none.png\">"
              "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/none.png\">"
              "<DefaultCounter tag=\"COUNTER_1\" src=\"ZQ/Image/none.png\">"
              "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/><UnitSprite src=\"ZQ/Image/none.png\"/>"
              "</DefaultCounter></DefaultDialog></DefaultDialog></DefaultDialog></ROOT>");
        engine::Director::instance().runWithScene(scene_.get());
    }
    void TearDown() override {
        for (engine::RefPtr<ZQBattleLayer>& layer : layers_) {
            // An entry may be null, because makeLayer() stores what create() returned before it
            // checks it.
            if (layer) layer->removeFromParent();
        }
        layers_.clear();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    // Adds a new layer to the running scene but leaves InitView() to the test, since setResume()
    // has to come between the two. The pointer stays good while layers_ grows, because the vector
    // holds references to the layers and not the layers themselves.
    ZQBattleLayer* makeLayer(long seed) {
        layers_.emplace_back(ZQBattleLayer::create(sampleSetup(5), seed));
        ZQBattleLayer* layer = layers_.back().get();
        EXPECT_NE(layer, nullptr);
        if (layer) scene_->addChild(layer);
        return layer;
    }

    static void frames(ZQBattleLayer& layer, int count) {
        for (int i = 0; i < count; ++i) {
            layer.FrameMove(kFrame);
            engine::Director::instance().mainLoop(kFrame);
        }
    }

    // Frames until the battle waits for a move (with a bound).
    static void untilInput(ZQBattleLayer& layer) {
        // The waiting state is not enough while a move window is still open, so both are asked.
        // Nothing is returned when the 5000 passes run out, so a caller that depends on the state
        // has to check it afterwards.
        for (int i = 0; i < 5000 && !(layer.flow()->CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT &&
                                       !layer.flow()->MoveWindowOpen());
             ++i)
            frames(layer, 1);
    }

    std::vector<engine::RefPtr<ZQBattleLayer>> layers_;
};

// Plays one turn, adds a function in force and a changed HP, takes a snapshot, and compares a
// second battle built from it with the values noted from the first.
TEST_F(ResumeViewTest, ResumedBattleShowsItsSavedBoardHPAndBuffIcons) {
    ZQBattleLayer* first = makeLayer(7);
    ASSERT_TRUE(first->InitView());
    untilInput(*first);
    BattleFlow& played = *first->flow();
    // Looks for a move that the board itself suggests; colour 0 means that there is none. If there
    // is no hint, or the drag is refused, the first two blocks of the top row are swapped instead,
    // so that a turn is played either way.
    const PuzzleHint hint = FindSolutionIndicator(played.board().grid());
    if (!(hint.colour != 0 && played.DragBlock(hint.fromRow, hint.fromColumn, hint.toRow, hint.toColumn)))
        played.DragBlock(0, 0, 0, 1);
    untilInput(*first);
    ASSERT_EQ(played.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    // Past turn 1 the saved state differs from that of a battle just begun, so a restart could not
    // pass for a resume.
    ASSERT_GT(played.turn(), 1) << "a turn was played";

    // A party function in force with its icon.
    _ST_SKILL_FUNC function;
    function.functionInstance = 900;
    function.icon = 2;
    function.retentionKind = 3;
    function.retentionAmount = 2;
    function.duration = 2;
    function.skillId = 777;
    // The tag comes from the battle's own slots, so the slot is taken there as it would be in
    // play; a tag above 0 means that one was free.
    function.buffIconTag = played.buffIcons().MakeBuffIconTag(3, 2, false, 777, 0, played.stageIndex(), played.turn());
    ASSERT_GT(function.buffIconTag, 0);
    // The map's key repeats functionInstance. The entry has to be in place before the snapshot is
    // taken, or there would be no icon to restore.
    played.skill().GetMyTeamActivatedSkill()[900] = function;
    played.SetPartyHP(played.partyHP() - 123);
    const Json::Value saved = played.Snapshot();
    // Read back after SetPartyHP() rather than worked out, so it holds whatever HP the flow
    // accepted.
    const int savedHP = played.partyHP();
    // Declared as a value, so this is a copy and stays as it is whatever happens to the first
    // battle.
    const PuzzleGrid savedBoard = played.board().grid();
    // Out of the scene the first battle no longer runs beside the second, but layers_ still holds
    // it, so references into it remain valid.
    first->removeFromParent();

    // Back to 0 so that the resumed battle cannot lean on numbers the first one left behind.
    CSkillUnique::Instance() = 0;
    CFuncUnique::Instance() = 0;
    engine::trace::Capture capture;
    // A different seed from the first battle's 7: a matching board must then come from the
    // snapshot and not from the same random numbers.
    ZQBattleLayer* second = makeLayer(8);
    // The snapshot has to be set before InitView(), which decides between resuming and starting
    // afresh.
    second->setResume(saved);
    ASSERT_TRUE(second->InitView());
    EXPECT_TRUE(second->resumed());
    BattleFlow& resumed = *second->flow();
    EXPECT_NE(resumed.GetCurrentBattleState(), E_BATTLE_STATE_PREPARE_BATTLE) << "not started afresh";
    for (int r = 0; r < puzzle::kRows; ++r) {
        for (int c = 0; c < puzzle::kColumns; ++c) {
            EXPECT_EQ(resumed.board().cell(r, c).colour, savedBoard.cells[r][c].colour) << r << "," << c;
            EXPECT_EQ(resumed.board().cell(r, c).kind, savedBoard.cells[r][c].kind) << r << "," << c;
        }
    }
    EXPECT_EQ(resumed.partyHP(), savedHP);
    // A third of a second, so that the view can bring its counter and icons up to date before they
    // are read.
    frames(*second, 20);
    BaseCounter* counter = second->view()->team().partyHPCounter();
    ASSERT_NE(counter, nullptr);
    const int total = static_cast<int>(resumed.combat().TeamMaxHealthTotal());
    EXPECT_EQ(counter->ttf1()->string(), std::to_string(savedHP) + "/" + std::to_string(total));
    const std::vector<int> icons = second->view()->team().buffIconTags();
    // The whole list is compared, so an additional icon would fail just as a missing one would.
    EXPECT_EQ(icons, std::vector<int>{function.buffIconTag});
    EXPECT_GT(resumed.buffIcons().code(function.buffIconTag), 0) << "its slot is taken again";
    bool traced = false;
    for (const engine::TraceEvent& e : capture.events()) traced = traced || e.name == "battle_resumed";
    EXPECT_TRUE(traced);
}

// A bad snapshot is not an error for the layer: InitView() still succeeds, resumed() tells that
// the data was not used, and the flow stands at its first state.
TEST_F(ResumeViewTest, RefusedSnapshotStartsTheBattleAfresh) {
    ZQBattleLayer* layer = makeLayer(7);
    Json::Value broken(Json::objectValue);
    broken["7"] = "not a state";
    layer->setResume(broken);
    ASSERT_TRUE(layer->InitView());
    EXPECT_FALSE(layer->resumed());
    EXPECT_EQ(layer->flow()->CurrentStateId(), E_BATTLE_STATE_PREPARE_BATTLE);
}

// The pictures must exist before the scene is made, since its count is read straight after
// construction. These two are the ones it finds among those it looks for.
TEST_F(ResumeViewTest, SceneHoldsThePicturesItCanLoadAndParticlesAreKeptByPath) {
    picture("ZQ/Particle/HPEmitter.png", 8, 8);
    picture("ZQ/Image/ZQ_EFF_67_1.png", 8, 8);
    {
        engine::RefPtr<ZQBattleScene> scene(engine::makeNode<ZQBattleScene>());
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->preloadedCount(), 2) << "missing pictures are skipped";
        scene->UnLoadPreTexture();
        EXPECT_EQ(scene->preloadedCount(), 0);
    }
    write("ZQ/Particle/HPEmitter.plist",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><integer>20</integer>"
          "</dict></plist>");
    ZQBattleParticles particles;
    // One entry right after construction: the particle file that exists is loaded by then, before
    // anything is asked for.
    EXPECT_EQ(particles.size(), 1u);
    EXPECT_NE(particles.get("ZQ/Particle/HPEmitter.plist"), nullptr);
    // A failed request gives null and leaves the count at 1, so asking for a missing path does not
    // fill the store with empty entries.
    EXPECT_EQ(particles.get("ZQ/Particle/Missing.plist"), nullptr);
    EXPECT_EQ(particles.size(), 1u) << "a file that cannot be read is not kept";
}

}  // namespace
