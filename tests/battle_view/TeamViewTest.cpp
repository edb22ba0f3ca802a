// The party's side of the battle view: the low-HP warning at its threshold, the buff icon bar
// with its nine slots, the waits of cut-ins and skill effects as the lengths of their motions,
// and the counters that orbs and hits run; the steps the view decides since it implements the
// presenter itself (the invoker, the enemy skill strike, the skill-hit cut-ins, buffs, the time
// bonus, the move window's bar) with what a missing motion or node shows: nothing, traced once.

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Trace.h"
#include "game/zq/ui/battle/ZQBattleTeamView.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/BuffIconSlots.h"
#include "manager/ActionManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "ui/UiFixture.h"

namespace {

// A motion of one node showing picture for frames frames (30 a second).
std::string motion(const std::string& name, int frames, const std::string& picture = "none.png") {
    // Two keyframes, at 0 and at the given count, set the length: 24 frames last 0.8 s. The buff
    // bar test passes a picture of its own, because there the icon's width matters.
    return "<Motion name=\"" + name + "\"><node bitmapData=\"" + picture +
           "\"><Keyframe frameCount=\"0\"/><Keyframe frameCount=\"" + std::to_string(frames) +
           "\"/></node></Motion>";
}

// The inner part shared by the members' attack counters and the party's HP counter. The tests read
// the shown number through ttf1().
const char* const kCounter =
    "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/><UnitSprite src=\"ZQ/Image/none.png\"/>"
    "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/>";

// One member of the party. The layout's slots count from 1, the view's from 0, so DEFAULTDLG1 is
// slot 0. The attack counter starts hidden, which lets a test see that a member who was fed no orb
// shows none.
std::string memberView(int slot) {
    return "<DefaultDialog tag=\"DEFAULTDLG" + std::to_string(slot) +
           "\" src=\"ZQ/Image/none.png\" x=\"" + std::to_string(slot * 100) +
           "\"><UnitSprite tag=\"SPRITE_1\" src=\"ZQ/Image/none.png\"/>"
           "<UnitSprite tag=\"SPRITE_3\" src=\"ZQ/Image/none.png\"/>"
           "<UnitSprite tag=\"SPRITE_6\" src=\"ZQ/Image/none.png\" hide=\"1\"/>"
           "<UnitSprite tag=\"SPRITE_7\" src=\"ZQ/Image/none.png\" hide=\"1\"/>"
           "<UnitTTF tag=\"FONT_IMG_1\" fontName=\"Arial\" fontSize=\"20\" src=\"\"/>"
           "<DefaultCounter tag=\"COUNTER_2\" src=\"ZQ/Image/none.png\" hide=\"1\">" +
           kCounter + "</DefaultCounter></DefaultDialog>";
}

// Tests the view on a bare dialog, with no battle layer or flow, so each step is called directly
// with chosen numbers. Motions are loaded by the test itself, before its first call of view().
class TeamViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        ZQ::ActionManager::getActionManager()->reset();
        picture("ZQ/Image/none.png", 4, 4);
        picture("ZQ/Image/skill0_icon.png", 40, 40);
        picture("ZQ/Image/skill3_icon.png", 40, 40);
        // Plain text in place of real sound: the tests look at the engine's list of playing
        // effects, not at what can be heard.
        write("ZQ/Sound/62.mp3", "sound");
        write("ZQ/Sound/09.mp3", "sound");
        std::string members;
        for (int slot = 1; slot <= 5; ++slot) members += memberView(slot);
        // The party members sit in the first bottom dialog. The second holds the HP counter and,
        // as the one BarCounter in the layout, the move window's bar.
        document_ = parse(
            "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/none.png\" w=\"640\" h=\"960\">"
            "<DefaultDialog tag=\"DEFAULTDLG_TOP\" src=\"ZQ/Image/none.png\" y=\"900\">"
            "<UnitSprite tag=\"SPRITE_4\" src=\"ZQ/Image/none.png\"/></DefaultDialog>"
            "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/none.png\">"
            "<DefaultDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/none.png\">" + members + "</DefaultDialog>"
            "<DefaultDialog tag=\"DEFAULTDLG2\" src=\"ZQ/Image/none.png\">"
            "<DefaultCounter tag=\"COUNTER_1\" src=\"ZQ/Image/none.png\">" + kCounter +
            "</DefaultCounter><BarCounter tag=\"COUNTER_2\" src=\"ZQ/Image/none.png\" alignment=\"left\">"
            "<UnitSprite src=\"ZQ/Image/none.png\"/></BarCounter></DefaultDialog></DefaultDialog>"
            "</DefaultDialog></ROOT>");
        dialog_ = manager().createDefaultDialog(scene_.get(), engine::MenuCallback(), DrawListItemCallback(),
                                                document_.get());
        ASSERT_NE(dialog_, nullptr);
        engine::Director::instance().runWithScene(scene_.get());
        // Stops whatever an earlier test left playing. The music volume of 0.5 is the value that
        // the warning test expects to come back once the warning is over.
        engine::Audio::instance().end();
        engine::Audio::instance().setMusicVolume(0.5f);
    }
    void TearDown() override {
        // The view was built on a plain pointer to the dialog, so it goes before the base class
        // takes the dialog down.
        view_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        engine::Audio::instance().end();
        UiTest::TearDown();
    }

    // Writes and loads the puzzle effects file. The ASSERT leaves this helper but not the calling
    // test, which goes on with the failure recorded. Tests that call it several times reset the
    // manager in between.
    void motions(const std::string& text) {
        write(ZQBattleView::kPuzzleEffects, "<Motions>" + text + "</Motions>");
        ASSERT_TRUE(ZQ::ActionManager::getActionManager()->LoadXML(ZQBattleView::kPuzzleEffects));
    }
    // The same for the second file of motions, which holds the invoker's effect and the skill-hit
    // cut-ins.
    void battleMotions(const std::string& text) {
        write(ZQBattleView::kBattleEffects, "<Motions>" + text + "</Motions>");
        ASSERT_TRUE(ZQ::ActionManager::getActionManager()->LoadXML(ZQBattleView::kBattleEffects));
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }

    static bool warningSoundLoops() {
        for (const engine::Audio::Effect& effect : engine::Audio::instance().playingEffects()) {
            // The path is searched for the file's name, since the engine may list it with a
            // directory in front. A paused effect or one that does not loop does not count as the
            // warning.
            if (effect.path.find("ZQ/Sound/62.mp3") != std::string::npos && effect.loop && !effect.paused) return true;
        }
        return false;
    }

    // Made on first use, so a test can load its motions before the view exists. After
    // view_.reset() the next call builds a new one without the old one's state.
    ZQBattleView& view() {
        if (!view_) view_ = std::make_unique<ZQBattleView>(dialog_);
        return *view_;
    }

    DefaultDialog* dialog_ = nullptr;
    std::unique_ptr<ZQBattleView> view_;
};

// The steps run on one view in order, so they cover the changes as well as the values: on, still
// on, off, on again, off.
TEST_F(TeamViewTest, LowHealthWarningStartsBelowFifteenPercentAndStopsAtIt) {
    motions(motion("BloodLoop", 30));
    struct Step {
        const char* what;
        int total;
        int hp;
        bool on;
    };
    // 150 / 1000 is 0.150000006 in single precision, above the double 0.15: no warning.
    const Step steps[] = {
        {"149 of 1000 starts it", 1000, 149, true},   {"still low keeps one sound", 1000, 100, true},
        {"150 of 1000 stops it", 1000, 150, false},   {"low again", 1000, 1, true},
        {"full stops it", 1000, 1000, false},         {"a party without max HP never warns", 0, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        view().SetTeamHPCounter(step.total, step.hp);
        frames(2);
        EXPECT_EQ(view().team().warningOn(), step.on);
        EXPECT_EQ(warningSoundLoops(), step.on);
        // While the warning sounds, the music is lowered to 0.2; when it stops, the 0.5 from SetUp
        // must be back.
        EXPECT_FLOAT_EQ(engine::Audio::instance().musicVolume(), step.on ? 0.2f : 0.5f);
        if (step.on) {
            // Going from 149 to 100 calls the view again while the warning is already on; a second
            // start would show as two effects here.
            EXPECT_EQ(engine::Audio::instance().playingEffects().size(), 1u) << "one warning sound";
        }
    }
    BaseCounter* counter = view().team().partyHPCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->ttf1()->string(), "0/0");
}

TEST_F(TeamViewTest, AnimatedGaugeWarnsOnlyOnceTheCountIsOver) {
    motions(motion("BloodLoop", 30));
    // Full health first, so that no warning is on before the gauge begins to fall.
    view().SetTeamHPCounter(1000, 1000);
    const float counting = view().PartyHealthGauge(1000, 149, 1000, 0.5f);
    // The answer is the counting time alone; the delay of 0.5 s comes on top, so the count ends at
    // 0.9 s.
    EXPECT_FLOAT_EQ(counting, 0.4f);
    frames(50);  // 0.83 s: not yet 0.9 s
    EXPECT_FALSE(view().team().warningOn());
    // With these the total is 60 frames, or 1 s, just past the end of the count.
    frames(10);
    EXPECT_TRUE(view().team().warningOn());
    EXPECT_TRUE(warningSoundLoops());
    EXPECT_EQ(view().team().partyHPCounter()->ttf1()->string(), "149/1000");
}

// Tags come from a separate BuffIconSlots, as the view only shows the tag it is given. Nine are
// handed out, 1 to 9; the tenth is 0, for which the view adds nothing and answers 0.
TEST_F(TeamViewTest, BuffBarHoldsNineIconsSideBySideAndATenthShowsNothing) {
    motions(motion("BuffIconStart", 15, "skill0_icon.png") + motion("BuffIconLoop", 30, "skill0_icon.png") +
            motion("BuffIconEnd", 30, "skill0_icon.png"));
    BuffIconSlots slots;
    slots.InitIconTag();
    std::vector<int> tags;
    for (int i = 0; i < 10; ++i) {
        _ST_SKILL_FUNC function;
        function.icon = 3;
        function.retentionKind = 3;
        function.retentionAmount = 2;
        // A different skill id on each pass, 100 to 109, so the ten requests are ten different
        // buffs.
        function.buffIconTag = slots.MakeBuffIconTag(3, 2, false, 100 + i, 0, 1, 1);
        tags.push_back(function.buffIconTag);
        const float added = view().ShowSkillFuncEffect(function, 0.0f);
        // 0.5 s is the 15 frames of BuffIconStart; the loop motion that follows does not lengthen
        // the wait.
        EXPECT_FLOAT_EQ(added, i < 9 ? 0.5f : 0.0f) << "icon " << i;
    }
    EXPECT_EQ(tags.back(), 0) << "no tenth slot";
    frames(2);
    EXPECT_EQ(view().team().buffIconTags(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A removed icon leaves no gap; one running out stays.
    view().CreateBuff({4}, {7});
    EXPECT_EQ(view().team().buffIconTags(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}));
    engine::Node* bar = view().team().buffBar();
    ASSERT_NE(bar, nullptr);
    std::vector<float> xs;
    for (int tag : view().team().buffIconTags()) xs.push_back(bar->childByTag(tag)->position().x);
    // The icon picture is 40 wide, so the eight icons left stand at 0, 40 and so on up to 280:
    // those after the removed one have moved up.
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], 40.0f * static_cast<float>(i));
}

// Each row loads its own motions, runs one step with no delay and compares the returned wait, with
// no frames run.
TEST_F(TeamViewTest, SkillStepsWaitTheLengthsOfTheirMotions) {
    struct Case {
        const char* what;
        std::string motions;
        std::function<float(ZQBattleView&)> step;
        float wait;
    };
    const auto leader = [](ZQBattleView& v) { return v.StartLeaderSkillEffect(0.0f, 0, 7, true); };
    const auto normal = [](ZQBattleView& v) { return v.StartNormalSkillEffect(0.0f, 1, 7); };
    const auto plan = [](ZQBattleView& v) { return v.StartSecretPlanSkillEffect(0.0f, 9); };
    const auto sequence = [](ZQBattleView& v) { return v.PlayEffect_Sequence(0.0f, 3); };
    const auto gauge = [](ZQBattleView& v) { return v.SetAvatarSkillGauge(2, 0, 0.0f); };
    // The waits follow from frames / 30. The active skill adds its parts, 0.5 + 1.0 = 1.5 s, but
    // without the icon the whole step gives 0 although the cut-in is there. The leader's 1 s is
    // divided by the speed of 1.5, and the sequence effect adds 0.3 s for the shade to its 1 s.
    const Case cases[] = {
        {"leader cut-in at speed 1.5", motion("ZQ_EFF_Skill_Leader_1", 30), leader, 1.0f / 1.5f},
        {"no leader cut-in", "", leader, 0.0f},
        {"active skill: icon then cut-in", motion("ZQ_EFF_SkillActive_Icon", 15) + motion("ZQ_EFF_SkillActive", 30),
         normal, 1.5f},
        {"active skill without its cut-in", motion("ZQ_EFF_SkillActive_Icon", 15), normal, 0.5f},
        {"active skill without its icon", motion("ZQ_EFF_SkillActive", 30), normal, 0.0f},
        {"strategy card", motion("ZQ_EFF_SkillActive", 45), plan, 1.5f},
        {"sequence effect and its shade", motion("deBuffEffect", 30), sequence, 1.3f},
        {"no sequence effect", "", sequence, 0.0f},
        {"skill ready", motion("ZQ_EFF_SkillReady", 24), gauge, 0.8f},
        {"skill ready without its motion", "", gauge, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, motions from the row before would still be found and the rows about
        // missing ones would prove nothing. The view is renewed as well, so that it keeps nothing
        // from that row.
        ZQ::ActionManager::getActionManager()->reset();
        view_.reset();
        // A row without motions still loads a file, holding one motion that no step asks for.
        motions(c.motions.empty() ? motion("Unrelated", 30) : c.motions);
        EXPECT_NEAR(c.step(view()), c.wait, 1e-5);
    }
}

TEST_F(TeamViewTest, OrbsRunTheMembersCountersAndHitsShowTheirDamage) {
    motions(motion("Move_Orb", 6) + motion("EnemyHit", 6));
    // Two members are fed, slot 0 up to 300 and slot 3 up to 40; the others must stay hidden.
    view().FindAvatarAttackOrbMove(BoardPoint{140, 50}, 1, 3, {MemberOrb{0, 0, 300}, MemberOrb{3, 10, 40}}, 0, 0,
                                   0.1f);
    // 72 frames are 1.2 s, just past the 1.1 s at which the counting ends.
    frames(72);  // 0.1 + 0.3 + 0.5 s flight, then 0.2 s counting
    for (int slot : {0, 3}) {
        BaseCounter* counter = view().team().attackCounter(slot);
        ASSERT_NE(counter, nullptr);
        EXPECT_TRUE(counter->isVisible()) << slot;
        EXPECT_EQ(counter->ttf1()->string(), slot == 0 ? "300" : "40");
    }
    EXPECT_FALSE(view().team().attackCounter(1)->isVisible()) << "fed nobody";

    engine::trace::Capture capture;
    _ST_ATTACKORB hit;
    hit.enemySlot = 2;
    // The raw attack and the damage differ on purpose, so that the trace shows which of the two
    // went where.
    hit.rawAttack = 300;
    hit.damage = 250;
    hit.hpBefore = 1000;
    hit.hpAfter = 750;
    hit.attackerElement = 1;
    const float end = view().AttackOrb(hit, 0, 0.5f, true);
    // The expected time is computed by the battle's own function and not written as a number, so
    // the view and the battle cannot drift apart unnoticed.
    EXPECT_FLOAT_EQ(end, AttackFlightEndTime(hit, 0.5f, false)) << "the flight keeps the battle's timing";
    frames(90);
    int numbers = 0;
    for (const engine::TraceEvent& e : capture.events()) {
        if (e.name != "battle_damage_number") continue;
        ++numbers;
        EXPECT_EQ(e.integer("damage"), 250);
        EXPECT_EQ(e.integer("raw"), 300);
    }
    EXPECT_EQ(numbers, 1);
    EXPECT_FALSE(view().team().attackCounter(0)->isVisible()) << "the counter hides once its points left";
}

// Steps with two sources of motions, one file for the puzzle and one for the battle; each row
// fills the one it needs and gives the other the unrelated motion.
TEST_F(TeamViewTest, StepsOfTheViewsOwnWaitTheirMotionsAndShowNothingWithoutThem) {
    struct Case {
        const char* what;
        std::string puzzle;
        std::string battle;
        std::function<float(ZQBattleView&)> step;
        float wait;
    };
    const auto invoker = [](ZQBattleView& v) { return v.SkillInvoker(false, 1, 3, 0.6f); };
    const auto bonus = [](ZQBattleView& v) { return v.RankingTimeBonus(120); };
    const auto kings = [](ZQBattleView& v) { return v.AttackEnemyBySkill(1057, 0, 1, 300, 0.5f); };
    const auto generals = [](ZQBattleView& v) { return v.AttackEnemyBySkill(1096, 0, 1, 300, 0.5f); };
    const auto plainHit = [](ZQBattleView& v) { return v.AttackEnemyBySkill(1056, 0, 1, 300, 0.5f); };
    const auto strike = [](ZQBattleView& v) {
        _ST_TARGET_LIST targets;
        targets.myTeam = {0, 2};
        return v.AttackAvatarBySkill(1, targets, 0, 0.5f);
    };
    // Where a step takes a delay, the wait includes it: the invoker gives 0.6 + 1.0 = 1.6 s, and
    // 0.6 alone without its motion; the kings' attack gives 0.5 + 0.5 = 1 s. Skill 1056 stays at
    // 0.5 although the kings' motion is loaded. The enemy strike gives 0.5 + 2.7 = 3.2 s, while
    // its motion lasts just 1 s.
    const Case cases[] = {
        {"invoker after the pose", "", motion("IncreasedDamageEffect", 30), invoker, 1.6f},
        {"no invoker motion: the pose's end", "", "", invoker, 0.6f},
        {"time bonus", motion("TimeBonusEffect", 45), "", bonus, 1.5f},
        {"no time bonus motion", "", "", bonus, 0.0f},
        {"the kings' attack shows its cut-in", "", motion("ZQ_EFF_KingsAttack", 15), kings, 1.0f},
        {"the generals' attack shows its cut-in", "", motion("ZQ_EFF_GeneralsAttack", 30), generals, 1.5f},
        {"another skill's hit has no cut-in", "", motion("ZQ_EFF_KingsAttack", 15), plainHit, 0.5f},
        {"an enemy skill strike takes 2.7 s", motion("EnemyAttack", 30), "", strike, 3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZQ::ActionManager::getActionManager()->reset();
        view_.reset();
        motions(c.puzzle.empty() ? motion("Unrelated", 30) : c.puzzle);
        battleMotions(c.battle.empty() ? motion("Unrelated", 30) : c.battle);
        EXPECT_NEAR(c.step(view()), c.wait, 1e-5);
    }

    // A missing motion is traced once however often its step runs.
    ZQ::ActionManager::getActionManager()->reset();
    view_.reset();
    motions(motion("Unrelated", 30));
    battleMotions(motion("Unrelated", 30));
    engine::trace::Capture capture;
    for (int i = 0; i < 3; ++i) view().SkillInvoker(true, 2, 1, 0.6f);
    for (int i = 0; i < 3; ++i) view().RankingTimeBonus(10);
    const std::vector<engine::TraceEvent> missing = capture.named("battle_missing");
    // Six calls ask for two different motions, so there are two events: the trace is kept once per
    // motion, not once per call.
    ASSERT_EQ(missing.size(), 2u);
}

// The strike itself happens later than the call, so its trace is looked for before and after the
// delay.
TEST_F(TeamViewTest, EnemySkillStrikeShakesTheStruckMembersAndLowersThePartyGauge) {
    motions(motion("EnemyAttack", 30));
    engine::trace::Capture capture;
    _ST_TARGET_LIST targets;
    targets.myTeam = {0, 2};
    view().AttackAvatarBySkill(1, targets, 0, 0.5f);
    EXPECT_TRUE(capture.named("enemy_skill_strike").empty()) << "the strike waits its delay";
    // 40 frames are 0.67 s, past the delay of 0.5 s.
    frames(40);
    const std::vector<engine::TraceEvent> strikes = capture.named("enemy_skill_strike");
    ASSERT_EQ(strikes.size(), 1u);
    // Two members, slots 0 and 2, were named as targets.
    EXPECT_EQ(strikes[0].integer("struck"), 2);
    // The traced length is that of the motion, 30 frames or 1 s, and not the 2.7 s that the battle
    // waits for the step.
    EXPECT_NEAR(std::stod(strikes[0].text("length")), 1.0, 1e-5);
}

TEST_F(TeamViewTest, MoveWindowBarRunsDownOverTheWindowAndHidesWhenItCloses) {
    BaseCounter* bar = view().moveWindowBar();
    ASSERT_NE(bar, nullptr);
    // A window of 3 s shows the bar at full width and gives it the same 3 s to run down.
    view().MoveWindow(3.0f);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FLOAT_EQ(bar->getDuration(), 3.0f);
    ASSERT_NE(bar->bar(), nullptr);
    EXPECT_FLOAT_EQ(bar->bar()->scaleX(), 1.0f) << "a full window";
    frames(90);
    // After 1.5 s about half is left. The wide limits of 0.2 and 0.8 check that the bar is moving
    // without tying the test to an exact frame.
    EXPECT_GT(bar->bar()->scaleX(), 0.2f) << "half the window left";
    EXPECT_LT(bar->bar()->scaleX(), 0.8f);
    // A length of 0 closes the window, and the bar is hidden within the call, without a frame
    // having to run.
    view().MoveWindow(0.0f);
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace
