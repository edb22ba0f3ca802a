// The enemies on screen: the targeting marks chosen by taps, the enemy information popup, the
// strikes of the enemy phase, and a killed enemy's drop counted into the top bar.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "game/zq/ui/battle/core/PuzzleHint.h"
#include "manager/ActionManager.h"
#include "ui/UiFixture.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

// Frames here are 1/60 s, while the motions written below count 30 frames a second, so one motion
// frame lasts two of these: a 12-frame motion is over after 24.
constexpr float kFrame = 1.0f / 60;

// Reads one sample battle from the source tree. The checks are EXPECT, since ASSERT cannot be used
// in a function that returns a value; a sample that cannot be read fails the test and yields a
// default setup instead of dereferencing an empty optional.
BattleSetup sampleSetup(int map) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-" + std::to_string(map) + ".json");
    std::ostringstream text;
    // A file that could not be opened leaves this text empty, and the parse below then reports the
    // failure.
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

// A stage of five enemies that outlive every hit and strike every turn.
BattleSetup fiveEnemies() {
    BattleSetup setup = sampleSetup(5);
    // The first stage alone is changed. The padding loop copies its first enemy, so the sample
    // must have at least one there; the tests then address slots 0 to 4.
    BattleStageSetup& first = setup.stages.front();
    while (first.stage.enemies.size() < 5) first.stage.enemies.push_back(first.stage.enemies.front());
    for (int slot = 0; slot < 5; ++slot) {
        _ST_BATTLE_ENEMY& enemy = first.stage.enemies[static_cast<std::size_t>(slot)];
        // Ids run from 1 to 5, so no slot starts with 0, the id for which the information popup
        // opens unfilled.
        enemy.enemyId = slot + 1;
        // Both values are set together so that the enemies begin at full health.
        enemy.maxHP = enemy.HP = 100000000;
        first.attackIntervals[static_cast<std::size_t>(slot)] = {1, 1};
    }
    return setup;
}

// Builds a motion whose two keyframes do nothing but fix its length, frames / 30 seconds: 12 gives
// 0.4 s and 45 gives 1.5 s. The tests check these lengths as waits.
std::string motion(const std::string& name, int frames) {
    return "<Motion name=\"" + name + "\"><node bitmapData=\"none.png\" Tag=\"1\"><Keyframe frameCount=\"0\"/>"
           "<Keyframe frameCount=\"" + std::to_string(frames) + "\"/></node></Motion>";
}

// The battle dialog's top bar with the drop counters and the field part with five enemy views.
std::string battleLayout() {
    std::string views;
    for (int i = 1; i <= 5; ++i) {
        // The views stand 128 apart, symmetric about their parent: x is -256, -128, 0, 128 and 256
        // for i from 1 to 5. Their tags count from 1, whereas the tests count slots from 0.
        views += "<DefaultDialog tag=\"DEFAULTDLG" + std::to_string(i) + "\" src=\"ZQ/Image/zeropoint.png\" x=\"" +
                 std::to_string(-256 + 128 * (i - 1)) + "\" y=\"64\">"
                 "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/zeropoint.png\">"
                 "<TargetingSprite tag=\"SPRITE_1\" src=\"ZQ/Image/enemy.png\"/>"
                 "<UnitSprite tag=\"SPRITE_2\" src=\"ZQ/Image/zeropoint.png\" hide=\"1\"/></DefaultDialog>"
                 "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/zeropoint.png\">"
                 "<DefaultCounter tag=\"COUNTER_1\" src=\"ZQ/Image/zeropoint.png\">"
                 "<UnitTTF fontName=\"Arial\" fontSize=\"18\" src=\"0\"/></DefaultCounter>"
                 "<UnitTTF tag=\"FONT_IMG_1\" fontName=\"Arial\" fontSize=\"18\" src=\"0\"/>"
                 "<UnitTTF tag=\"FONT_IMG_2\" fontName=\"Arial\" fontSize=\"18\" src=\"0\"/>"
                 "</DefaultDialog></DefaultDialog>";
    }
    // The two parts hang side by side under the root: the middle one carries the enemy views, the
    // top one the text in which the coin test reads its total.
    return "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/root.png\">"
           "<DefaultDialog tag=\"DEFAULTDLG_MIDDLE\" src=\"ZQ/Image/zeropoint.png\" x=\"320\" y=\"622\">"
           "<UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/enemy.png\" y=\"130\"/>" +
           views +
           "</DefaultDialog>"
           "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/zeropoint.png\" x=\"320\" y=\"920\">"
           "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/zeropoint.png\" x=\"-270\"/>"
           "<UnitTTF tag=\"FONT_IMG_1\" fontName=\"Arial\" fontSize=\"24\" src=\"0\" x=\"-200\"/>"
           "</DefaultDialog></DefaultDialog></ROOT>";
}

// Runs a whole battle layer in a scene on generated pictures, layout and motions. A test calls
// start() first, then mostly untilInputWait(), which uses layer_ without a null check, and then
// either taps through the view's callbacks or hands it records made by hand.
class EnemyViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        // The manager is shared by the whole process, so motions loaded by an earlier test would
        // still be found without this reset.
        ZQ::ActionManager::getActionManager()->reset();
        // Instance() hands out a reference, so the assignment sets the shared counter itself back
        // to 0 and the tests do not depend on the order they run in.
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        picture("ZQ/Image/root.png", 640, 960, 10, 10, 10);
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/enemy.png", 150, 170);
        write("ZQBattleGame.xml", battleLayout());
        write("ZQBattleCardInfoPopup.xml",
              "<ROOT><ZQPoupupCardInfo tag=\"CARDPOPUPDLG1\" src=\"ZQ/Image/zeropoint.png\">"
              "<UnitSprite tag=\"ZQCardInfo_front\" src=\"ZQ/Image/enemy.png\"/></ZQPoupupCardInfo></ROOT>");
        // The frame counts are part of the expectations: EnemyAttack at 12 gives the 0.4 s strike,
        // ZQ_MapMove at 10 is added to the stage banners' waits, and ZQ_EFF_SkillInfoSimple at 40
        // gives the skill banner's 40/30 s. Changing one here means changing the matching test.
        write(ZQBattleView::kPuzzleEffects, "<Motions>" + motion("ZQ_EFF_BattleStart", 30) +
                                                motion("EnemyAttack", 12) + motion("EFF_Get", 15) +
                                                motion("EnemyHit", 9) + motion("Targetting_EFF", 15) +
                                                motion("ZQ_MapMove", 10) + motion("ZQ_EFF_Battle_Number", 30) +
                                                motion("ZQ_EFF_BattleFinal", 45) + motion("ZQ_EFF_BattleBoss", 60) +
                                                motion("ZQ_EFF_EnemyBoss", 75) + motion("ZQ_EFF_SkillInfoSimple", 40) +
                                                "</Motions>");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its motions.
        ASSERT_TRUE(ZQ::ActionManager::getActionManager()->LoadXML(ZQBattleView::kPuzzleEffects));
    }
    void TearDown() override {
        // The fixture's own reference goes first, before the motions are dropped and the base
        // class takes down what it set up.
        layer_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    // Creates the layer, puts it in the running scene and only then builds its view. The returned
    // pointer is owned by layer_ and is null if creation failed; a failing InitView is recorded,
    // but the layer is still returned. The fixed seed makes the battle repeatable.
    ZQBattleLayer* start(const BattleSetup& setup, long seed = 3) {
        layer_ = engine::RefPtr<ZQBattleLayer>(ZQBattleLayer::create(setup, seed));
        EXPECT_TRUE(layer_);
        if (!layer_) return nullptr;
        scene_->addChild(layer_.get());
        engine::Director::instance().runWithScene(scene_.get());
        EXPECT_TRUE(layer_->InitView());
        return layer_.get();
    }

    // Drives the director with a fixed step, so the time in these tests is simulated: frames(30)
    // is half a second however long the machine takes.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::instance().mainLoop(kFrame);
    }

    // Runs frames until the battle waits for the player's move.
    bool untilInputWait(int bound = 2000) {
        for (int i = 0; i < bound; ++i) {
            // Checked before a frame is run, so a battle that is already waiting moves no further.
            // The bound of 2000 frames, about 33 s of battle time, turns a battle that never gets
            // there into a false result instead of an endless loop.
            if (layer_->flow()->CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT) return true;
            frames(1);
        }
        return false;
    }

    engine::RefPtr<ZQBattleLayer> layer_;
};

// The taps build on one another in a single battle, so the order of the steps matters. One choice
// alone shows the ring without numbers; from the second on, the newest choice is mark 1 and the
// older one moves to mark 2.
TEST_F(EnemyViewTest, TapsOnEnemiesChooseTargetsWhoseMarksShowTheirOrder) {
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ZQBattleView& view = *layer->view();
    // The first argument tells the kind of touch: these tests pass 2 for a tap and 3 for a long
    // touch. The second is the enemy's slot.
    EXPECT_FALSE(view.callback_TargetSprite(2, 2, 0, 0)) << "no choice before the battle waits for input";
    ASSERT_TRUE(untilInputWait());

    struct Step {
        int tapped;
        int target;
        // The mark image of each slot ("" hidden).
        std::vector<std::string> marks;
        bool ring;
    };
    const std::string none;
    // Traced through: tapping 2 targets it; tapping 4 makes 4 first and 2 second; tapping 2 again,
    // which is not the current target now, swaps them; tapping 2 once more hits the current
    // target, so the target becomes -1 and both marks and ring go.
    const Step steps[] = {
        {2, 2, {none, none, none, none, none}, true},
        {4, 4, {none, none, "ZQ/Image/UI_target_2.png", none, "ZQ/Image/UI_target_1.png"}, true},
        {2, 2, {none, none, "ZQ/Image/UI_target_1.png", none, "ZQ/Image/UI_target_2.png"}, true},
        // The current target touched again clears every choice.
        {2, -1, {none, none, none, none, none}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("tap on " + std::to_string(step.tapped));
        // A new capture for each tap keeps the marks traced by earlier taps out of this step's
        // check.
        engine::trace::Capture capture;
        EXPECT_TRUE(view.callback_TargetSprite(2, step.tapped, 0, 0));
        EXPECT_EQ(layer->flow()->combat().touchTarget, step.target);
        for (int slot = 0; slot < 5; ++slot) {
            engine::Node* mark = view.enemies().mark(slot);
            ASSERT_NE(mark, nullptr);
            const std::string& expected = step.marks[static_cast<std::size_t>(slot)];
            EXPECT_EQ(mark->isVisible(), !expected.empty()) << "slot " << slot;
            // A hidden mark has no image to look for.
            if (expected.empty()) continue;
            bool traced = false;
            for (const engine::TraceEvent& e : capture.named("enemy_target_mark")) {
                // Later events overwrite the result, so if a slot's mark is set more than once in
                // one tap, the last image counts.
                if (e.integer("slot") == slot) traced = e.text("image") == expected;
            }
            EXPECT_TRUE(traced) << "slot " << slot << " shows " << expected;
        }
        EXPECT_EQ(view.enemies().targetEffect() != nullptr, step.ring);
    }
}

// Both cases open the popup; the enemy's id decides whether it is filled. Each case needs a battle
// of its own, because the id goes in with the setup.
TEST_F(EnemyViewTest, LongTouchOpensTheEnemyPopupEmptyForEnemyIdZero) {
    struct Case {
        const char* what;
        int enemyId;
        bool filled;
    };
    const Case cases[] = {{"an enemy with its id", 7, true}, {"an enemy id of 0", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleSetup setup = fiveEnemies();
        // Index 1 is the slot that the long touch below names.
        setup.stages.front().stage.enemies[1].enemyId = c.enemyId;
        ZQBattleLayer* layer = start(setup);
        ASSERT_TRUE(layer);
        ASSERT_TRUE(untilInputWait());
        // Started after the wait, so that the single expected event can come from nothing but the
        // touch.
        engine::trace::Capture capture;
        EXPECT_TRUE(layer->view()->callback_TargetSprite(3, 1, 100, 700));
        const std::vector<engine::TraceEvent> shown = capture.named("enemy_info");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text("shown"), "true");
        EXPECT_EQ(shown[0].text("filled"), c.filled ? "true" : "false");
        // The layout manager keeps the open popup, so this pointer shows both that it opened and,
        // after HideEnemyInfoDlg(), that it has gone.
        EXPECT_NE(LayoutManager::getLayoutManager()->getCardInfoPopup(), nullptr);
        layer->view()->HideEnemyInfoDlg();
        EXPECT_EQ(LayoutManager::getLayoutManager()->getCardInfoPopup(), nullptr);
        // The scene outlives the case. Dropping layer_ alone would leave the old battle in it to
        // run beside the next one, so the layer is taken out of the scene first, and one frame
        // runs without it.
        layer->removeFromParent();
        layer_.reset();
        frames(1);
    }
}

// The record goes straight to the view, past the battle flow, so the slot, delay and counter
// checked here are the ones written below.
TEST_F(EnemyViewTest, EnemyStrikesPlayAfterTheirDelaysWithTheirHitSounds) {
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(untilInputWait());
    engine::trace::Capture capture;
    EnemyAttackRecord record;
    record.slot = 3;
    record.element = 2;
    record.rankGroup = 7;  // counts as 4
    record.hpBefore = 900;
    record.hpAfter = 700;
    record.reloadedCounter = 2;
    // The delay of 0.5 s is 30 frames. After the first 20 frames (0.33 s) nothing may have struck;
    // after 40 (0.67 s) the strike must have been traced.
    record.delay = 0.5f;
    layer->view()->EnemyAttack(record);
    frames(20);
    EXPECT_TRUE(capture.named("enemy_strike").empty()) << "not before its delay";
    frames(20);
    const std::vector<engine::TraceEvent> strikes = capture.named("enemy_strike");
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].integer("slot"), 3);
    // The length comes back as text, hence the conversion and the small tolerance around 0.4.
    EXPECT_NEAR(std::stod(strikes[0].text("length")), 12.0 / 30, 1e-5) << "the strike motion's own length";
    std::vector<long long> sounds;
    // The numbers are gathered and searched, not counted, so other sounds in the same frames do
    // not upset the test.
    for (const engine::TraceEvent& e : capture.named("battle_sound")) sounds.push_back(e.integer("number"));
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 5053), sounds.end()) << "wind, rank group 4 and above";
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 12), sounds.end());
    const std::vector<engine::TraceEvent> counters = capture.named("enemy_attack_turn");
    ASSERT_FALSE(counters.empty());
    // The last traced value is what stays on the counter, so earlier events do not matter.
    EXPECT_EQ(counters.back().integer("value"), 2) << "the reloaded counter shows";
}

// The function is static and needs no battle, so no fixture is set up.
TEST(EnemyHitSounds, FollowElementAndRankGroup) {
    struct Case {
        int element, rankGroup, sound;
    };
    // The expected sound is a base for the element plus the rank group held between 0 and 4:
    // element 2 starts at 5049, so rank group 9 counts as 4 and gives 5053, and element 4 with -3
    // stays at its base of 5059. Elements 0 and 5 lie outside the range 1 to 4 and give 0, no
    // sound.
    const Case cases[] = {{1, 0, 5054}, {1, 4, 5058}, {2, 0, 5049}, {2, 9, 5053}, {3, 2, 5066},
                          {4, 1, 5060}, {4, -3, 5059}, {0, 0, 0},    {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZQBattleEnemyView::hitSound(c.element, c.rankGroup), c.sound) << c.element << "/" << c.rankGroup;
    }
}

// Follows one drop over time: the enemy dies, the drop appears, and the top bar changes only when
// the coins arrive.
TEST_F(EnemyViewTest, KilledEnemyCountsItsCoinsUpAndAddsThemToTheTopBar) {
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(untilInputWait());
    // Layout tags become numbers on the nodes, and these two lead to the coin text of the top
    // dialog. The cast gives null if the node is of another type, which the next line catches.
    auto* coins = dynamic_cast<UnitTTF*>(layer->battleDialog()->childByTag(51000)->childByTag(330));
    ASSERT_NE(coins, nullptr);
    // Starts from 35 and not 0, so that adding 120 to give 155 can be told from simply showing the
    // drop's amount.
    layer->view()->drops().InitTopDialog(35, 0, 0);
    EXPECT_EQ(coins->string(), "35");

    engine::trace::Capture capture;
    // The hit is filled by hand and says that the enemy dies, although the flow's own enemy has
    // 100000000 HP: the view shows the outcome in the record and does not work it out.
    _ST_ATTACKORB hit;
    hit.enemySlot = 0;
    hit.hpBefore = 500;
    hit.hpAfter = 0;
    hit.maxHP = 800;
    hit.killed = true;
    hit.dropKind = kDropCoins;
    hit.dropAmount = 120;
    // The answer is the time at which this step is over, 3.1 s in all. It is returned at once,
    // before any frame has run.
    const float end = layer->view()->AttackOrb(hit, 0, 0.0f, false);
    EXPECT_FLOAT_EQ(end, 0.2f + 1.5f + 1.0f + 0.4f) << "a death with a drop";
    // At 0.5 s the death and the drop are on screen, but the total must still read 35.
    frames(30);
    ASSERT_EQ(capture.named("enemy_death").size(), 1u) << "the death shows as the orb lands";
    ASSERT_EQ(capture.named("battle_drop").size(), 1u);
    EXPECT_EQ(coins->string(), "35") << "the coins are not there before they arrive";
    // This makes 2 s in all. The coins have been added by then, well before the step's end at 3.1
    // s.
    frames(90);
    const std::vector<engine::TraceEvent> counted = capture.named("battle_coin_count");
    ASSERT_EQ(counted.size(), 1u);
    // The counted value is the drop's own amount; the new total of 155 is checked separately, both
    // as shown text and as the stored number.
    EXPECT_EQ(counted[0].integer("value"), 120) << "\"+%d\" counted up to the amount";
    EXPECT_EQ(coins->string(), "155");
    EXPECT_EQ(layer->view()->drops().coins(), 155);
    const std::vector<engine::TraceEvent> added = capture.named("battle_drop_counter");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].integer("added"), 120);
}

TEST_F(EnemyViewTest, StageEnemiesStandInTheirViewsWithThePlaceholderPicture) {
    // The capture must exist before start(), because the enemies are put into their views on the
    // way to the first input wait.
    engine::trace::Capture capture;
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(untilInputWait());
    const std::vector<engine::TraceEvent> set = capture.named("enemy_view");
    ASSERT_EQ(set.size(), 5u);
    for (const engine::TraceEvent& e : set) EXPECT_EQ(e.text("placeholder"), "true") << "no card pictures here";
    const std::vector<engine::TraceEvent> rows = capture.named("enemy_reposition");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().integer("count"), 5);
    // The scale is traced as text and compared as such, so a change in how it is printed would
    // fail here too.
    EXPECT_EQ(rows.front().text("scale"), "0.66");
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_NE(layer->view()->enemies().view(slot), nullptr);
        EXPECT_TRUE(layer->view()->enemies().view(slot)->isVisible());
        EXPECT_TRUE(layer->view()->enemies().sprite(slot)->isVisible());
        EXPECT_TRUE(layer->view()->enemies().gauges(slot)->isVisible());
    }
    // Each view stands where the row puts it, left to right, centred on the dialog.
    float previous = -1e9f;
    for (int slot = 0; slot < 5; ++slot) {
        engine::Node* v = layer->view()->enemies().view(slot);
        // A position is relative to its node's parent, so it is taken through world coordinates
        // into the dialog's space, where the five values can be compared.
        const float x = layer->battleDialog()->convertToNodeSpace(v->parent()->convertToWorldSpace(v->position())).x;
        // Strictly greater, so two views on the same spot fail as well.
        EXPECT_GT(x, previous);
        previous = x;
    }
}

// No frames run between the calls: the wait is the return value, and the effect and the sound are
// traced during the call itself.
TEST_F(EnemyViewTest, StageBannersWaitForTheMapMoveAndTheirKindsBanner) {
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    struct Case {
        int kind;
        const char* banner;
        int sound;
        float wait;
    };
    // The map move takes 10 frames of 30 a second, the banners 30 to 75.
    const Case cases[] = {
        {0, "ZQ_EFF_Battle_Number", 24, 40.0f / 30}, {1, "ZQ_EFF_BattleFinal", 26, 55.0f / 30},
        {2, "ZQ_EFF_BattleBoss", 26, 70.0f / 30},    {3, "ZQ_EFF_EnemyBoss", 26, 85.0f / 30},
        {4, "ZQ_EFF_Battle_Number", 24, 40.0f / 30}, {5, nullptr, 0, 0.0f},
    };
    // The waits are the map move's 10 frames plus the banner's: kind 1 gives 10 + 45 = 55 frames,
    // or 1.83 s. Kinds 0 and 4 share the number banner. Kind 5 has no banner and gives 0, without
    // even the map move's time.
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        engine::trace::Capture capture;
        EXPECT_NEAR(layer->view()->StageBanner(1, 3, c.kind), c.wait, 1e-5);
        const std::vector<engine::TraceEvent> effects = capture.named("battle_effect");
        const std::vector<engine::TraceEvent> sounds = capture.named("battle_sound");
        if (!c.banner) {
            EXPECT_TRUE(effects.empty());
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].text("motion"), c.banner);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].integer("number"), c.sound);
    }
    // The 0.5 passed in is not part of the answer, which is just the motion's 40 frames at 30 a
    // second.
    EXPECT_NEAR(layer->view()->EnemySkillBanner(0, 77, 0.5f), 40.0f / 30, 1e-5) << "the skill banner's own length";
}

}  // namespace

// An enemy's hit reaction: without a skill sequence only the red flash (0.3 s, after the delay);
// with a sequence whose pictures are missing the flash alone still plays, and the missing
// sequence is traced once however often it is asked for.
TEST_F(EnemyViewTest, HitReactionFlashesTheEnemyRedAfterItsDelay) {
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ASSERT_TRUE(untilInputWait());
    ZQBattleView& view = *layer->view();
    struct Case {
        int index;
        float answer;
        int missingTraces;
    };
    // Both cases answer 0.3 s, the length of the flash without the 0.5 s delay. Index 0 asks for
    // no sequence; index 7 asks for one whose pictures do not exist here.
    const Case cases[] = {{0, 0.3f, 0}, {7, 0.3f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        engine::trace::Capture capture;
        TargetingSprite* sprite = view.enemies().sprite(1);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(view.HitEnemyAni(1, 0.5f, c.index), c.answer);
        // The same call again on purpose: the answer must not change, and the missing sequence
        // must not be traced a second time.
        EXPECT_FLOAT_EQ(view.HitEnemyAni(1, 0.5f, c.index), c.answer);
        EXPECT_EQ(static_cast<int>(capture.named("battle_missing").size()), c.missingTraces);
        // 29 frames are 0.483 s, one frame short of the delay.
        frames(29);  // within the delay: still white
        EXPECT_EQ(sprite->color().g, 255);
        int reddest = 255;
        for (int frame = 0; frame < 24; ++frame) {  // the next 0.4 s: red and back
            frames(1);
            // The frame with the strongest red is not known beforehand, so the lowest green value
            // over the 24 frames is kept. They reach 0.883 s, past the end of the flash at 0.5 +
            // 0.3 s.
            reddest = std::min<int>(reddest, sprite->color().g);
        }
        EXPECT_LE(reddest, 105);
        // The flash has to end on full white, and the next case also relies on that for its own
        // check within the delay.
        EXPECT_EQ(sprite->color().g, 255);
    }
    EXPECT_FLOAT_EQ(view.HitEnemyAni(9, 0.0f, 0), 0.0f) << "no enemy view: nothing to show";
}

// A strategy card's item popup opens for kind 2 only; any other kind opens nothing, silently.
TEST_F(EnemyViewTest, StrategyCardPopupOpensForStrategyCardsOnly) {
    // Written before the layer is started, so that a popup which stays closed for the other kinds
    // cannot be put down to a missing layout.
    write("ZQItemCardInfoPopup.xml",
          "<ROOT><ZQPoupupCardInfo tag=\"CARDPOPUPDLG1\" src=\"ZQ/Image/zeropoint.png\">"
          "<UnitSprite tag=\"ZQCardInfo_front\" src=\"ZQ/Image/enemy.png\"/></ZQPoupupCardInfo></ROOT>");
    ZQBattleLayer* layer = start(fiveEnemies());
    ASSERT_TRUE(layer);
    ZQBattleView& view = *layer->view();
    for (int kind : {0, 1, 3}) {
        engine::trace::Capture capture;
        view.ShowSelectCard(kind, 2001, nullptr);
        EXPECT_TRUE(capture.named("battle_strategy_card_info").empty()) << "kind " << kind;
        EXPECT_TRUE(capture.named("battle_sound").empty()) << "kind " << kind;
    }
    engine::trace::Capture capture;
    // The popup and its sound are traced within the call, so no frame has to run before the
    // checks.
    view.ShowSelectCard(2, 2001, nullptr);
    ASSERT_EQ(capture.named("battle_strategy_card_info").size(), 1u);
    EXPECT_EQ(capture.named("battle_strategy_card_info")[0].text("shown"), "true");
    ASSERT_EQ(capture.named("battle_sound").size(), 1u);
    EXPECT_EQ(capture.named("battle_sound")[0].integer("number"), 5037);
}
