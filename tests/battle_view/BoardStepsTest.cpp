// The board's cascade steps on screen: each step waits as long as the motions it plays (the
// fixture's lengths, added up along a special block's line), the removed blocks fade, fallen and
// new blocks glide to their cells, square marks follow the board, the row and column indicators
// follow the finger, and the board cover closes the board outside the input state.

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/ZQBattleView.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "manager/ActionManager.h"
#include "ui/UiFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A motion of one node lasting frames frames (30 a second), looping when asked.
std::string motion(const std::string& name, int frames, bool loop = false) {
    return "<Motion name=\"" + name + "\"" + (loop ? " state=\"loop\"" : "") +
           "><node bitmapData=\"none.png\" Tag=\"1\"><Keyframe frameCount=\"0\"/>"
           "<Keyframe frameCount=\"" + std::to_string(frames) + "\"/></node></Motion>";
}

// The fixture's board motions and their lengths.
constexpr float kIndicator = 0.5f;       // "ZQ_Indicator", 15 frames
constexpr float kBurst = 0.4f;           // "Block_Destory1", 12 frames
constexpr float kSpecialBurst = 0.3f;    // "specailBlockDestory", 9 frames
constexpr float kThunder = 0.2f;         // "EFF_ThunderEFF_<colour>", 6 frames
constexpr float kNewSpecial = 0.6f;      // "specailBlockEFF", 18 frames

std::string boardMotions() {
    std::string text = "<Motions>" + motion("ZQ_Indicator", 15) + motion("Block_Destory1", 12) +
                       motion("specailBlockDestory", 9) + motion("specailBlockEFF", 18) + motion("ComboEffect", 3);
    for (int colour = 1; colour <= 6; ++colour) {
        text += motion("EFF_ThunderEFF_" + std::to_string(colour), 6);
        text += motion("ZQ_EFF_2SQUARE_" + std::to_string(colour) + "_LOOP", 30, true);
        text += motion("ZQ_EFF_2SQUARE_" + std::to_string(colour) + "_DESTORY", 6);
    }
    return text + "</Motions>";
}

class BoardStepsTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        ZQ::ActionManager::getActionManager()->reset();
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        for (int kind = 0; kind <= 3; ++kind)
            for (int colour = 1; colour <= 6; ++colour) picture(PuzzleBlockImageName(colour, kind), 84, 84);
        for (int colour = 1; colour <= 6; ++colour) {
            picture("ZQ/Image/ZQ_Battle_indicater" + std::to_string(colour) + "_1.png", 630, 90);
            picture("ZQ/Image/ZQ_Battle_indicater" + std::to_string(colour) + "_2.png", 90, 450);
        }
        picture("ZQ/Image/cover.png", 84, 84);
        // The battle dialog with its board part and the board cover in it.
        write("ZQBattleGame.xml",
              "<ROOT><DefaultDialog tag=\"DEFAULTDLG_ROOT\" src=\"ZQ/Image/none.png\" w=\"640\" h=\"960\">"
              "<DefaultDialog tag=\"DEFAULTDLG_BOTTOM\" src=\"ZQ/Image/none.png\" x=\"0\" y=\"0\">"
              "<DefaultDialog tag=\"DEFAULTDLG5\" src=\"ZQ/Image/cover.png\" x=\"320\" y=\"230\" hide=\"1\"/>"
              "</DefaultDialog></DefaultDialog></ROOT>");
        write(ZQBattleView::kPuzzleEffects, boardMotions());
        ASSERT_TRUE(ZQ::ActionManager::getActionManager()->LoadXML(ZQBattleView::kPuzzleEffects));

        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/tools/samples/battle-map-5.json");
        std::ostringstream text;
        text << in.rdbuf();
        Json::Value root;
        Json::CharReaderBuilder builder;
        std::istringstream source(text.str());
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(builder, source, &root, &errors));
        std::optional<BattleSetup> setup = BattleSetupJson::read(root);
        ASSERT_TRUE(setup);
        layer_ = engine::RefPtr<ZQBattleLayer>(ZQBattleLayer::create(*setup, 5));
        ASSERT_TRUE(layer_);
        scene_->addChild(layer_.get());
        ASSERT_TRUE(layer_->InitView());
        engine::Director::instance().runWithScene(scene_.get());
        for (int i = 0; i < 600 && flow().CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
        ASSERT_EQ(flow().CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    }
    void TearDown() override {
        layer_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    BattleFlow& flow() { return *layer_->flow(); }
    const ZQBattleBoardView& board() { return *layer_->boardView(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(kFrame);
    }

    // A board without a run or a one-move run: colours step by one along a row and by two along a
    // column over the six colours.
    void quietBoard() {
        for (int r = 0; r < puzzle::kRows; ++r) {
            for (int c = 0; c < puzzle::kColumns; ++c) set(r, c, (c + 2 * r) % 6 + 1);
        }
    }
    void set(int row, int column, int colour, int kind = 0) {
        _ST_PUZZLE_NODE& cell = flow().board().cell(row, column);
        cell.colour = colour;
        cell.kind = kind;
        cell.squareColumn = cell.squareRow = -1;
    }

    // Closes the move window and runs frames until the first pass of the cascade has entered
    // state 10 again; the wait each board state was given on entering it.
    std::map<int, float> firstPassWaits() {
        std::map<int, float> waits;
        flow().TimeOutPuzzleMovingTimeInput();
        int last = flow().CurrentStateId();
        waits[last] = flow().WaitSeconds();
        for (int i = 0; i < 600; ++i) {
            frames(1);
            const int now = flow().CurrentStateId();
            if (now == last) continue;
            if (now == E_BATTLE_STATE_FIND_SOLUTION && waits.count(E_BATTLE_STATE_MOVING_BLOCK)) break;
            if (!waits.count(now)) waits[now] = flow().WaitSeconds();
            last = now;
        }
        return waits;
    }

    engine::RefPtr<ZQBattleLayer> layer_;
};

TEST_F(BoardStepsTest, StepWaitsAreTheLengthsOfTheMotionsTheyPlay) {
    struct Cell {
        int row, column, colour, kind;
    };
    struct Case {
        const char* what;
        std::vector<Cell> cells;  // set on the quiet board
        float remove;             // REMOVE_BLOCK's wait
        float special;            // REPLACE_SPECIALBLOCK's wait
    };
    const Case cases[] = {
        // Three plain blocks go at once: the burst outlasts the fade.
        {"a plain run of three", {{0, 1, 1, 0}, {0, 2, 1, 0}}, kBurst, 0.25f},
        // The row-clear block's burst first, then its row outward a step of 0.05 s a cell: the
        // last cell (column 6) goes five steps after the line starts, and its burst ends the step.
        {"a run through a row-clear block", {{0, 1, 1, E_PUZZLE_BOMB_ROW}, {0, 2, 1, 0}},
         kSpecialBurst + 5 * 0.05f + kBurst, 0.25f},
        // A run of five leaves a row-clear block, shown with its effect.
        {"a run of five", {{0, 1, 1, 0}, {0, 2, 1, 0}, {0, 3, 1, 0}, {0, 4, 1, 0}, {0, 5, 6, 0}}, kBurst,
         kNewSpecial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(flow().CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
        quietBoard();
        for (const Cell& cell : c.cells) set(cell.row, cell.column, cell.colour, cell.kind);
        const std::map<int, float> waits = firstPassWaits();
        ASSERT_TRUE(waits.count(E_BATTLE_STATE_DISPLAY_INDICATOR));
        EXPECT_NEAR(waits.at(E_BATTLE_STATE_DISPLAY_INDICATOR), kIndicator, 1e-4);
        ASSERT_TRUE(waits.count(E_BATTLE_STATE_REMOVE_BLOCK));
        EXPECT_NEAR(waits.at(E_BATTLE_STATE_REMOVE_BLOCK), c.remove, 1e-4);
        ASSERT_TRUE(waits.count(E_BATTLE_STATE_REPLACE_SPECIALBLOCK));
        EXPECT_NEAR(waits.at(E_BATTLE_STATE_REPLACE_SPECIALBLOCK), c.special, 1e-4);
        ASSERT_TRUE(waits.count(E_BATTLE_STATE_MOVING_BLOCK));
        EXPECT_NEAR(waits.at(E_BATTLE_STATE_MOVING_BLOCK), 0.25f, 1e-4);
        // Play the turn out to the next input state.
        for (int i = 0; i < 20000 && flow().CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
    }
}

TEST_F(BoardStepsTest, RemovedBlocksFadeAndTheColumnFallsWithNewBlocksFromAbove) {
    quietBoard();
    set(0, 1, 1);
    set(0, 2, 1);
    flow().TimeOutPuzzleMovingTimeInput();
    for (int i = 0; i < 600 && flow().CurrentStateId() != E_BATTLE_STATE_REMOVE_BLOCK; ++i) frames(1);
    ASSERT_EQ(flow().CurrentStateId(), E_BATTLE_STATE_REMOVE_BLOCK);
    engine::Sprite* removed = board().block(0, 1);
    const engine::Texture* before = removed->texture();
    frames(20);
    EXPECT_EQ(removed->opacity(), 0) << "faded out";
    EXPECT_EQ(removed->texture(), before) << "an emptied cell keeps its picture while it fades";
    EXPECT_TRUE(removed->isVisible());

    for (int i = 0; i < 600 && flow().CurrentStateId() != E_BATTLE_STATE_MOVING_BLOCK; ++i) frames(1);
    ASSERT_EQ(flow().CurrentStateId(), E_BATTLE_STATE_MOVING_BLOCK);
    // Column 1 lost its bottom block: each block above fell one cell, a new one enters at the top
    // from y = 500, each drawn with its new block's picture where the fall has it.
    const BoardPoint bottom = PuzzleBlockCentre(0, 1);
    const BoardPoint top = PuzzleBlockCentre(4, 1);
    EXPECT_FLOAT_EQ(board().block(0, 1)->position().y, PuzzleBlockCentre(1, 1).y);
    EXPECT_FLOAT_EQ(board().block(4, 1)->position().y, 500.0f);
    EXPECT_EQ(board().block(4, 1)->texture(),
              engine::TextureCache::instance().addImage(
                  folder_ + PuzzleBlockImageName(flow().board().cell(4, 1).colour, 0)));
    frames(20);
    EXPECT_FLOAT_EQ(board().block(0, 1)->position().y, bottom.y);
    EXPECT_FLOAT_EQ(board().block(4, 1)->position().y, top.y);
    EXPECT_EQ(board().block(0, 1)->opacity(), 255);
    EXPECT_EQ(board().block(4, 1)->opacity(), 255);
    EXPECT_EQ(board().block(0, 0)->opacity(), 255) << "a block that did not move is untouched";
}

TEST_F(BoardStepsTest, SquareMarksFollowTheBoardsMarks) {
    quietBoard();
    // A 2x2 square of colour 3 at the lower left, no run.
    set(0, 0, 3);
    set(0, 1, 3);
    set(1, 0, 3);
    set(1, 1, 3);
    flow().board().FindSolution();
    ASSERT_EQ(flow().board().squareMap().size(), 1);
    frames(1);
    EXPECT_EQ(board().squareMarkCount(), 1);
    ASSERT_EQ(board().squares()->childCount(), 1u);
    engine::Node* mark = board().squares()->children().front();
    EXPECT_FLOAT_EQ(mark->position().x, 96.0f);
    EXPECT_FLOAT_EQ(mark->position().y, 96.0f);
    EXPECT_EQ(mark->tag(), 0);
    frames(5);
    EXPECT_EQ(board().squares()->childCount(), 1u) << "made once";

    // A drag along row 0 carries the square off: its mark goes.
    const BoardPoint start = PuzzleBlockCentre(0, 3);
    ASSERT_TRUE(flow().TouchBegan(start));
    flow().TouchMoved({start.x + 40, start.y}, start);
    frames(1);
    EXPECT_EQ(board().squareMarkCount(), 0);
    EXPECT_EQ(board().squares()->childCount(), 0u);
    flow().TouchMoved(start, {start.x + 40, start.y});
    flow().TouchEnded(start);
}

TEST_F(BoardStepsTest, IndicatorsFollowTheFingerAndExactlyFifteenUnitsDecidesNoAxis) {
    const BoardPoint start = PuzzleBlockCentre(2, 3);
    const int colour = flow().board().cell(2, 3).colour;
    ASSERT_TRUE(flow().TouchBegan(start));
    frames(1);
    engine::Sprite* row = board().rowIndicator();
    engine::Sprite* column = board().columnIndicator();
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(column->isVisible());
    EXPECT_FLOAT_EQ(row->position().y, start.y);
    EXPECT_FLOAT_EQ(column->position().x, start.x);
    EXPECT_EQ(row->texture(), engine::TextureCache::instance().addImage(
                                  folder_ + "ZQ/Image/ZQ_Battle_indicater" + std::to_string(colour) + "_1.png"));

    flow().TouchMoved({start.x + 15, start.y}, start);
    frames(1);
    EXPECT_EQ(flow().dragAxis(), E_MOVETYPE_NONE) << "15 units is not beyond 15";
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(column->isVisible());
    flow().TouchMoved({start.x + 16, start.y}, {start.x + 15, start.y});
    frames(1);
    EXPECT_EQ(flow().dragAxis(), E_MOVETYPE_ROW);
    EXPECT_TRUE(row->isVisible());
    EXPECT_FALSE(column->isVisible()) << "a row drag keeps the row's indicator only";
    flow().TouchMoved(start, {start.x + 16, start.y});
    flow().TouchEnded(start);
    frames(1);
    EXPECT_FALSE(row->isVisible());
    EXPECT_FALSE(column->isVisible());
}

TEST_F(BoardStepsTest, CoverClosesTheBoardOutsideTheInputState) {
    ZQBattleView* view = layer_->view();
    engine::Node* cover = view->boardEffects().cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->scaleX(), 7.61f);
    EXPECT_FLOAT_EQ(cover->scaleY(), 5.45f);
    frames(15);
    EXPECT_FALSE(cover->isVisible()) << "lifted in the input state";
    quietBoard();
    set(0, 1, 1);
    set(0, 2, 1);
    flow().TimeOutPuzzleMovingTimeInput();
    for (int i = 0; i < 2000 && flow().CurrentStateId() != E_BATTLE_STATE_MYTEAM_ATTACK; ++i) frames(1);
    ASSERT_EQ(flow().CurrentStateId(), E_BATTLE_STATE_MYTEAM_ATTACK);
    frames(15);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->opacity(), 255);
}

}  // namespace
