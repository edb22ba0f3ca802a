// The tutorial battles: the fixed board, the restricted drag, the permitted moves, the refill
// sequence, the script's popups and next buttons, the touch gate and the resume.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BattleFlowFixture.h"

namespace {

using battletest::Battle;

BattleSetup tutorialSetup(int map) {
    BattleSetup setup = battletest::smallSetup();
    setup.mapId = map;
    setup.zone = kTutorialZone;
    // Enemies that outlast the script, and a party that outlasts them.
    setup.stages.clear();
    setup.stages.push_back(battletest::stage(0, {battletest::enemy(1, 1, 200000, 10), battletest::enemy(2, 2, 200000, 10)}));
    return setup;
}

// Records the script's presentation in order, one line a call.
class ScriptPresenter : public battletest::RecordingPresenter {
 public:
    std::vector<std::string> calls;
    std::vector<int> refills;
    std::vector<int> sounds;

    void ShowTutorialPopup(int t, int p, bool next) override {
        calls.push_back("popup " + std::to_string(t) + "," + std::to_string(p) + (next ? "" : " without next"));
    }
    void SetTutorialNextButton(int id) override { calls.push_back("next " + std::to_string(id)); }
    void CloseTutorialPopup() override { calls.push_back("close"); }
    void ShowTutorialPopupParts() override { calls.push_back("parts shown"); }
    void RotateTutorialPopupParts() override { calls.push_back("parts turned"); }
    void ShowTutorialArrow(int target) override { calls.push_back("arrow " + std::to_string(target)); }
    void HideTutorialArrow() override { calls.push_back("arrow hidden"); }
    void ShowTutorialBox(int kind) override { calls.push_back("box " + std::to_string(kind)); }
    void RemoveTutorialBox() override { calls.push_back("box removed"); }
    void ShowTutorialCircles(const std::vector<int>& slots) override {
        calls.push_back("circles " + std::to_string(slots.size()));
    }
    void RemoveTutorialCircles() override { calls.push_back("circles removed"); }
    void PlayTutorialVoice(int t, int p) override {
        calls.push_back("voice " + std::to_string(t) + "," + std::to_string(p));
    }
    void ShowSolutionIndicator(const PuzzleHint& h) override {
        std::ostringstream line;
        line << "hint " << h.colour << " " << h.fromRow << "," << h.fromColumn << ">" << h.toRow << "," << h.toColumn;
        calls.push_back(line.str());
    }
    void PlaySound(int number, float) override { sounds.push_back(number); }
    float DropBlocks(const PuzzlePassReport& pass) override {
        for (const PuzzleRefill& refill : pass.refills) refills.push_back(refill.colour);
        return 0.0f;
    }
};

struct Tutorial {
    explicit Tutorial(int map) : setup(tutorialSetup(map)), random(7), flow(setup, random, presenter, host) {
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
    }
    BattleSetup setup;
    EngineBattleRandom random;
    ScriptPresenter presenter;
    battletest::RecordingHost host;
    BattleFlow flow;

    bool frames(int n) {
        for (int i = 0; i < n; ++i) flow.FrameMove(1.0f / 60.0f);
        return true;
    }
    // Frames until the battle waits for input again (the script's waits included).
    bool toInput(int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (flow.CurrentStateId() == E_BATTLE_STATE_WAIT_INPUT && !flow.MoveWindowOpen()) return true;
            flow.FrameMove(1.0f / 60.0f);
        }
        return false;
    }
    // Presses the top popup's next buttons until none waits; the ids pressed.
    std::vector<int> pressAll() {
        std::vector<int> pressed;
        for (int i = 0; i < 20 && flow.TutorialNextButton() != 0; ++i) {
            pressed.push_back(flow.TutorialNextButton());
            flow.callback_TutorialPopup(1000 + flow.TutorialNextButton());
        }
        return pressed;
    }
    tutorial::FixedBoard colours() const {
        tutorial::FixedBoard out{};
        for (int r = 0; r < puzzle::kRows; ++r)
            for (int c = 0; c < puzzle::kColumns; ++c) out[r][c] = flow.board().cell(r, c).colour;
        return out;
    }
    // A finger drag from the centre of (row, column) by (dx, dy) units in steps of 10 units,
    // released at the end unless the battle left the input state on the way.
    void drag(int row, int column, float dx, float dy, bool release = true) {
        const BoardPoint start = PuzzleBlockCentre(row, column);
        ASSERT_TRUE(flow.TouchBegan(start));
        BoardPoint previous = start;
        const int steps = static_cast<int>(std::max(std::fabs(dx), std::fabs(dy)) / 10.0f);
        for (int i = 1; i <= steps; ++i) {
            const BoardPoint point{start.x + dx * i / steps, start.y + dy * i / steps};
            flow.TouchMoved(point, previous);
            previous = point;
        }
        if (release) flow.TouchEnded(previous);
    }
};

bool contains(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

TEST(TutorialTables, PermittedMovesRestrictTheLineTheyRunAlong) {
    struct Case {
        int fr, fc, tr, tc;
        int row, column;
    };
    const Case cases[] = {
        {2, 1, 2, 3, 2, -1},   // along row 2
        {4, 1, 1, 1, -1, 1},   // along column 1
        {2, 2, 2, 2, -1, -1},  // no move at all
        {1, 1, 2, 2, -1, -1},  // neither a row nor a column
    };
    for (const Case& c : cases) {
        const tutorial::PermittedMove move = tutorial::EnableMovingPuzzleBlock(c.fr, c.fc, c.tr, c.tc);
        EXPECT_EQ(move.allowedRow, c.row) << c.fr << c.fc << c.tr << c.tc;
        EXPECT_EQ(move.allowedColumn, c.column) << c.fr << c.fc << c.tr << c.tc;
    }
    // Steps past a map's tables hold no move, open nothing and name no button.
    for (int map = tutorial::kFirstMap; map <= tutorial::kLastMap; ++map) {
        EXPECT_FALSE(tutorial::MoveAt(map, 4)) << map;
        EXPECT_FALSE(tutorial::MoveAt(map, -1)) << map;
        EXPECT_TRUE(tutorial::OpeningAt(map, 6).empty()) << map;
        EXPECT_TRUE(tutorial::ButtonAction(map, 114).empty()) << map;
        EXPECT_FALSE(tutorial::OpeningAt(map, 0).empty()) << map;
    }
    EXPECT_EQ(tutorial::FixedBoardOf(50005), nullptr);
    EXPECT_FALSE(tutorial::PermittedMoveAfter(50002, 1)) << "no restriction after 50002's one move";
    EXPECT_TRUE(tutorial::PermittedMoveAfter(50001, 3));
    EXPECT_FALSE(tutorial::PermittedMoveAfter(50001, 4));
}

TEST(TutorialBattle, StartsFromTheMapsFixedBoardWithItsFirstPopupAndNoAutoPlay) {
    Tutorial t(50001);
    t.flow.SetAutoPlay(true);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    EXPECT_TRUE(t.flow.tutorialBattle());
    EXPECT_EQ(t.flow.tutorialStep(), 0);
    EXPECT_EQ(t.colours(), *tutorial::FixedBoardOf(50001));
    EXPECT_EQ(t.presenter.calls, (std::vector<std::string>{"popup 1,1"}));
    EXPECT_EQ(t.flow.TutorialNextButton(), 105);
    EXPECT_FALSE(t.flow.AutoPlayOn()) << "the set-up's auto-play is switched off";
    t.flow.SetAutoPlay(true);
    EXPECT_FALSE(t.flow.AutoPlayOn());
    EXPECT_EQ(t.flow.permittedMove().allowedRow, 2);
}

// At step 0 only row 2 may move; any other drag, or row 2 released short of the target, leaves
// the whole board as it was and shows the hint again.
TEST(TutorialBattle, StepZeroLetsOnlyRowTwoMoveAndPutsABoardBackWhenReleasedElsewhere) {
    struct Case {
        const char* what;
        int row, column;
        float dx, dy;
        bool hintAgain;
    };
    const Case cases[] = {
        {"row 0", 0, 1, 180, 0, false},
        {"row 4", 4, 1, 180, 0, false},
        {"column 1 from row 2", 2, 1, 0, -180, true},
        {"column 3", 3, 3, 0, 90, false},
        {"row 2 by one column", 2, 1, 90, 0, true},
        {"row 2 the other way", 2, 1, -90, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tutorial t(50001);
        t.flow.InitView();
        ASSERT_TRUE(t.toInput());
        t.presenter.calls.clear();
        t.drag(c.row, c.column, c.dx, c.dy);
        EXPECT_EQ(t.colours(), *tutorial::FixedBoardOf(50001));
        EXPECT_EQ(t.flow.tutorialStep(), 0);
        EXPECT_EQ(t.flow.CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
        EXPECT_FALSE(t.flow.MoveWindowOpen());
        EXPECT_EQ(contains(t.presenter.calls, "hint 4 2,1>2,3"), c.hintAgain);
    }
}

TEST(TutorialBattle, ReachingTheTargetEndsTheDragByItselfAndMatchesAtOnce) {
    Tutorial t(50001);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    const BoardPoint start = PuzzleBlockCentre(2, 1);
    ASSERT_TRUE(t.flow.TouchBegan(start));
    BoardPoint previous = start;
    float endedAt = -1.0f;
    for (float dx = 10.0f; dx <= 300.0f; dx += 10.0f) {
        const BoardPoint point{start.x + dx, start.y};
        t.flow.TouchMoved(point, previous);
        previous = point;
        if (t.flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT) {
            endedAt = dx;
            break;
        }
    }
    // Column 3's cell begins 135 units right of column 1's centre.
    EXPECT_EQ(endedAt, 140.0f) << "the first move event that puts the block on (2,3)";
    t.flow.TouchEnded(previous);
    EXPECT_EQ(t.flow.tutorialStep(), 1);
    EXPECT_FALSE(t.flow.MoveWindowOpen()) << "a tutorial move opens no move window";
    // Row 2 turned right by two: a vertical run of wind (2) in column 3, rows 1 to 3.
    const PuzzleSolution& found = t.flow.board().currentSolution();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(t.flow.board().cell(2, 3).colour, 2);
    EXPECT_EQ(t.flow.permittedMove().allowedColumn, 1) << "entry 1: (4,1) to (1,1)";
    EXPECT_EQ(t.flow.permittedMove().allowedRow, -1);
}

// The whole of map 50001 played by following the hints: every popup in order, every next
// button the script re-tagged, the twelve tutorial refills, and the ordinary battle after it.
TEST(TutorialBattle, FollowingTheHintsOfMapOneRunsTheWholeScript) {
    Tutorial t(50001);
    t.flow.InitView();
    std::vector<int> pressed;
    std::vector<std::string> popups;
    for (int turn = 0; turn < 12 && t.flow.tutorialBattle(); ++turn) {
        ASSERT_TRUE(t.toInput()) << "turn " << turn;
        const std::vector<int> now = t.pressAll();
        pressed.insert(pressed.end(), now.begin(), now.end());
        if (!t.flow.tutorialBattle()) break;
        const tutorial::PermittedMove& move = t.flow.permittedMove();
        if (move.restricted()) {
            ASSERT_TRUE(t.flow.DragBlock(move.fromRow, move.fromColumn, move.toRow, move.toColumn));
        } else {
            t.flow.DragBlock(0, 0, 0, 1);
            t.frames(400);  // the move window runs out
        }
    }
    for (const std::string& call : t.presenter.calls) {
        if (call.rfind("popup", 0) == 0) popups.push_back(call);
    }
    EXPECT_FALSE(t.flow.tutorialBattle());
    EXPECT_EQ(popups, (std::vector<std::string>{"popup 1,1", "popup 1,2", "popup 1,3", "popup 1,4", "popup 1,5",
                                                "popup 1,6", "popup 1,7", "popup 1,8", "popup 1,9", "popup 1,10"}));
    EXPECT_EQ(pressed, (std::vector<int>{105, 106, 107, 108, 109, 109, 110, 111, 112, 113}));
    EXPECT_TRUE(contains(t.presenter.calls, "arrow 1"));
    EXPECT_TRUE(contains(t.presenter.calls, "arrow hidden"));
    EXPECT_TRUE(contains(t.presenter.calls, "box 1"));
    EXPECT_EQ(t.presenter.calls.back(), "close") << "the end closes the last popup";
    EXPECT_TRUE(contains(t.presenter.calls, "box removed"));
    ASSERT_GE(t.presenter.refills.size(), 12u);
    EXPECT_EQ(std::vector<int>(t.presenter.refills.begin(), t.presenter.refills.begin() + 12),
              (std::vector<int>{3, 1, 4, 4, 1, 4, 1, 2, 1, 2, 4, 3}));
    // The battle goes on as an ordinary one: no restriction, the normal drag.
    ASSERT_TRUE(t.toInput());
    const auto before = t.colours();
    EXPECT_TRUE(t.flow.DragBlock(4, 0, 4, 1));
    EXPECT_NE(t.colours(), before);
    EXPECT_TRUE(t.flow.MoveWindowOpen());
}

TEST(TutorialBattle, ButtonsOutsideTheScriptAndTheThousandsOfATagAreHandled) {
    Tutorial t(50001);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    t.presenter.calls.clear();
    for (int tag : {0, 104, 114, 999, -105}) t.flow.callback_TutorialPopup(tag);
    EXPECT_TRUE(t.presenter.calls.empty());
    // Every press plays the button sound, whatever it does.
    EXPECT_EQ(std::count(t.presenter.sounds.begin(), t.presenter.sounds.end(), 19), 5);
    t.flow.callback_TutorialPopup(2105);
    EXPECT_EQ(t.presenter.calls, (std::vector<std::string>{"close", "popup 1,2", "next 106"}));
    EXPECT_EQ(t.flow.TutorialNextButton(), 106);
}

// A battle saved at a tutorial step resumes at that step with its permitted move, its refill
// position and the step's opening popup; a step past the script opens nothing and restricts
// nothing more than the saved move.
TEST(TutorialBattle, AResumedTutorialBattleKeepsItsStep) {
    Tutorial t(50001);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    t.pressAll();
    ASSERT_TRUE(t.flow.DragBlock(2, 1, 2, 3));
    ASSERT_TRUE(t.toInput());
    ASSERT_EQ(t.flow.tutorialStep(), 1);
    ASSERT_FALSE(t.host.saves.empty());
    const Json::Value saved = t.host.saves.back().snapshot;
    EXPECT_EQ(saved["154"].asInt(), 1);

    Tutorial resumed(50001);
    ASSERT_TRUE(resumed.flow.Resume(saved).ok);
    ASSERT_TRUE(resumed.toInput());
    EXPECT_TRUE(resumed.flow.tutorialBattle());
    EXPECT_EQ(resumed.flow.tutorialStep(), 1);
    EXPECT_EQ(resumed.flow.permittedMove().allowedColumn, 1);
    EXPECT_EQ(resumed.flow.permittedMove().fromRow, 4);
    EXPECT_EQ(resumed.flow.board().tutorialRefillIndex, t.flow.board().tutorialRefillIndex);
    EXPECT_TRUE(contains(resumed.presenter.calls, "popup 1,3"));
    EXPECT_EQ(resumed.flow.TutorialNextButton(), 107);
    // The restriction holds after the resume: row 4 does not move, column 1 does.
    const auto before = resumed.colours();
    resumed.drag(4, 2, 90, 0);
    EXPECT_EQ(resumed.colours(), before);
    resumed.pressAll();
    EXPECT_TRUE(resumed.flow.DragBlock(4, 1, 1, 1));
    EXPECT_EQ(resumed.flow.tutorialStep(), 2);

    Json::Value beyond = saved;
    beyond["154"] = 9;
    Tutorial late(50001);
    ASSERT_TRUE(late.flow.Resume(beyond).ok);
    ASSERT_TRUE(late.toInput());
    EXPECT_TRUE(late.presenter.calls.empty()) << "no popup past the script";
    EXPECT_EQ(late.flow.TutorialNextButton(), 0);
    late.flow.callback_TutorialPopup(106);
    EXPECT_TRUE(late.presenter.calls.empty()) << "no hint past the tables";
}

// Map 50003's first step waits for the first enemy to be chosen: other enemies are refused, the
// first one becomes the target and moves the script on, and the tutorial takes no more taps.
TEST(TutorialBattle, MapThreeTakesOnlyTheFirstEnemyAsItsTarget) {
    Tutorial t(50003);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    t.pressAll();
    ASSERT_EQ(t.flow.tutorialStep(), 0);
    EXPECT_FALSE(t.flow.TargetEnemy(1)) << "not the enemy the lesson points at";
    EXPECT_EQ(t.flow.combat().touchTarget, -1);
    EXPECT_TRUE(t.flow.TargetEnemy(0));
    EXPECT_EQ(t.flow.combat().touchTarget, 0);
    EXPECT_EQ(t.flow.tutorialStep(), 1);
    EXPECT_FALSE(t.flow.TargetEnemy(0)) << "the lesson's later steps take no taps";
    EXPECT_EQ(t.flow.combat().touchTarget, 0);
}

// Map 50002 refuses touches while it waits for the skill; after the pause the last popup ends
// the tutorial and the board is the player's.
TEST(TutorialBattle, MapTwoWaitsForTheSkillThenEnds) {
    Tutorial t(50002);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    EXPECT_EQ(t.pressAll(), (std::vector<int>{105, 106, 107}));
    EXPECT_TRUE(contains(t.presenter.calls, "circles 4"));
    EXPECT_TRUE(contains(t.presenter.calls, "circles removed"));
    ASSERT_TRUE(t.flow.DragBlock(1, 4, 1, 2));
    ASSERT_TRUE(t.toInput());
    EXPECT_EQ(t.flow.tutorialStep(), 1);
    EXPECT_EQ(t.pressAll(), (std::vector<int>{108}));
    EXPECT_TRUE(contains(t.presenter.calls, "arrow 2"));
    EXPECT_FALSE(t.flow.TouchBegan(PuzzleBlockCentre(2, 3))) << "step 1 waits for the skill";
    t.flow.TutorialTargetChosen();  // another map's event: nothing
    EXPECT_EQ(t.flow.tutorialStep(), 1);
    t.flow.TutorialSkillUsed();
    EXPECT_EQ(t.flow.tutorialStep(), 2);
    t.flow.callback_StateMove(E_BATTLE_STATE_WAIT_INPUT);  // the skill's state returns to 6
    EXPECT_FALSE(t.flow.TouchBegan(PuzzleBlockCentre(2, 3))) << "step 2 as well";
    t.frames(60);
    EXPECT_EQ(t.flow.tutorialStep(), 2);
    t.frames(70);
    EXPECT_EQ(t.flow.tutorialStep(), 3) << "two seconds after the skill";
    EXPECT_EQ(t.pressAll(), (std::vector<int>{109}));
    EXPECT_FALSE(t.flow.tutorialBattle());
    EXPECT_TRUE(t.flow.TouchBegan(PuzzleBlockCentre(2, 3)));
}

// Map 50004: the strategy box fades before the waiting popup gets its next button; that popup
// took the place of the one 107 was pressed on, so no press leads back to it.
TEST(TutorialBattle, MapFourShowsItsHiddenPopupAfterTheBox) {
    Tutorial t(50004);
    t.flow.InitView();
    ASSERT_TRUE(t.toInput());
    EXPECT_EQ(t.pressAll(), (std::vector<int>{105, 106, 107}));
    EXPECT_EQ(t.flow.TutorialNextButton(), 0) << "the popup without its next button";
    t.presenter.calls.clear();
    t.frames(140);
    EXPECT_EQ(t.presenter.calls, (std::vector<std::string>{"voice 5,4", "parts shown", "next 108"}));
    EXPECT_EQ(t.pressAll(), (std::vector<int>{108}));
    EXPECT_EQ(t.flow.TutorialNextButton(), 0) << "no popup left open";
    EXPECT_TRUE(contains(t.presenter.calls, "hint 4 2,0>2,1"));
}

}  // namespace
