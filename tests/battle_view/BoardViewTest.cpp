// The board's pictures: every cell shows its block, a dragged line follows the finger wrapped
// over the board with a ghost beyond the edge it crosses, and a drag within 15 units moves nothing;
// the idle hint's box, blinking block and hand, and the drag that takes them away.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/Director.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Trace.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
#include "game/zq/ui/battle/ZQBattleHintView.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/PuzzleGeometry.h"
#include "manager/ActionManager.h"
#include "ui/UiFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class BoardViewTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        ZQ::ActionManager::getActionManager()->reset();
        CSkillUnique::Instance() = 0;
        CFuncUnique::Instance() = 0;
        for (int kind = 0; kind <= 3; ++kind)
            for (int colour = 1; colour <= 6; ++colour) picture(PuzzleBlockImageName(colour, kind), 84, 84);
        for (int colour = 1; colour <= 6; ++colour) picture(ZQBattleHintView::BoxImage(colour), 90, 90);
        picture(ZQBattleHintView::kHandImage, 60, 70);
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
        // No motions: every step takes one frame; the battle soon waits for the first move.
        for (int i = 0; i < 600 && layer_->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i)
            layer_->FrameMove(kFrame);
        ASSERT_EQ(layer_->flow()->CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
    }
    void TearDown() override {
        layer_.reset();
        ZQ::ActionManager::getActionManager()->reset();
        UiTest::TearDown();
    }

    engine::Texture* image(const std::string& name) {
        return engine::TextureCache::instance().addImage(folder_ + name);
    }

    engine::RefPtr<ZQBattleLayer> layer_;
};

TEST_F(BoardViewTest, EveryCellShowsItsBlockAtItsCentre) {
    const ZQBattleBoardView& view = *layer_->boardView();
    const PuzzleGrid& grid = layer_->flow()->board().grid();
    for (int row = 0; row < puzzle::kRows; ++row) {
        for (int column = 0; column < puzzle::kColumns; ++column) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            engine::Sprite* sprite = view.block(row, column);
            ASSERT_NE(sprite, nullptr);
            const _ST_PUZZLE_NODE& cell = grid.cells[row][column];
            ASSERT_NE(cell.colour, 0);
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_EQ(sprite->texture(), image(PuzzleBlockImageName(cell.colour, cell.kind)));
            const BoardPoint centre = PuzzleBlockCentre(row, column);
            EXPECT_FLOAT_EQ(sprite->position().x, centre.x);
            EXPECT_FLOAT_EQ(sprite->position().y, centre.y);
        }
    }
    EXPECT_FALSE(view.ghost()->isVisible());
}

TEST_F(BoardViewTest, DraggedLineFollowsTheFingerWrappedWithAGhostBeyondTheEdge) {
    struct Case {
        const char* what;
        int row, column;
        float dx, dy;
        bool moves;         // the line follows
        float ghostAlong;   // the ghost's coordinate along the axis; 0 for no ghost
    };
    const Case cases[] = {
        // Row 2 dragged right by 100: the last block (x 590) wraps to 60 and its ghost stands at 690.
        {"row right", 2, 3, 100, 0, true, 690},
        // Row 1 dragged left by 100: the first block (x 50) wraps to 580, its ghost at -50.
        {"row left", 1, 3, -100, 0, true, -50},
        // Column 4 dragged up by 60: the top block (y 410) wraps to 20, its ghost at 470.
        {"column up", 2, 4, 0, 60, true, 470},
        // Exactly 15 units decides no axis: nothing moves.
        {"15 units", 2, 3, 15, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleFlow& flow = *layer_->flow();
        const BoardPoint start = PuzzleBlockCentre(c.row, c.column);
        ASSERT_TRUE(flow.TouchBegan(start));
        BoardPoint previous = start;
        // Two steps, so the last one decides the axis.
        for (float f : {0.5f, 1.0f}) {
            const BoardPoint point{start.x + c.dx * f, start.y + c.dy * f};
            flow.TouchMoved(point, previous);
            previous = point;
        }
        layer_->FrameMove(0.0f);
        const ZQBattleBoardView& view = *layer_->boardView();
        const bool row = c.dy == 0;
        const int count = row ? puzzle::kColumns : puzzle::kRows;
        for (int i = 0; i < count; ++i) {
            const int r = row ? c.row : i;
            const int col = row ? i : c.column;
            const BoardPoint home = PuzzleBlockCentre(r, col);
            const float span = row ? puzzle::kBoardWidth : puzzle::kBoardHeight;
            float expected = (row ? home.x : home.y) + (c.moves ? (row ? c.dx : c.dy) : 0.0f);
            if (expected > 5 + span) expected -= span;
            if (expected < 5) expected += span;
            engine::Sprite* sprite = view.block(r, col);
            EXPECT_FLOAT_EQ(row ? sprite->position().x : sprite->position().y, expected) << i;
        }
        // A block of another line stays home.
        const int otherRow = row ? (c.row + 1) % puzzle::kRows : 0;
        const int otherColumn = row ? 0 : (c.column + 1) % puzzle::kColumns;
        const BoardPoint otherHome = PuzzleBlockCentre(otherRow, otherColumn);
        EXPECT_FLOAT_EQ(view.block(otherRow, otherColumn)->position().x, otherHome.x);
        EXPECT_FLOAT_EQ(view.block(otherRow, otherColumn)->position().y, otherHome.y);
        EXPECT_EQ(view.ghost()->isVisible(), c.ghostAlong != 0);
        if (c.ghostAlong != 0) {
            EXPECT_FLOAT_EQ(row ? view.ghost()->position().x : view.ghost()->position().y, c.ghostAlong);
        }
        // The finger goes back where it began before lifting, so the board is unchanged.
        flow.TouchMoved(start, previous);
        flow.TouchEnded(start);
        for (int i = 0; i < 600 && (flow.CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT || flow.MoveWindowOpen()); ++i)
            layer_->FrameMove(kFrame);
        layer_->FrameMove(0.0f);
    }
}

TEST_F(BoardViewTest, IdleHintBoxStandsAtTheTargetCellWithTheBlockBlinkingUntilADrag) {
    engine::Director::instance().runWithScene(scene_.get());
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(kFrame);
    };
    BattleFlow& flow = *layer_->flow();
    const ZQBattleHintView& hint = layer_->view()->hintView();
    frames(230);
    EXPECT_EQ(hint.box(), nullptr) << "not within four seconds";
    ASSERT_NE(hint.hand(), nullptr);
    EXPECT_FALSE(hint.hand()->isVisible());

    engine::trace::Capture capture;
    frames(20);
    ASSERT_NE(hint.box(), nullptr);
    const PuzzleHint shown = flow.solutionHint();
    ASSERT_NE(shown.colour, 0);
    const BoardPoint target = PuzzleBlockCentre(shown.toRow, shown.toColumn);
    const BoardPoint from = PuzzleBlockCentre(shown.fromRow, shown.fromColumn);
    EXPECT_EQ(hint.box()->parent(), layer_->boardView()->board());
    EXPECT_FLOAT_EQ(hint.box()->position().x, target.x);
    EXPECT_FLOAT_EQ(hint.box()->position().y, target.y);
    EXPECT_FLOAT_EQ(hint.box()->preferredSize().width, 90.0f);
    EXPECT_FLOAT_EQ(hint.box()->preferredSize().height, 90.0f);
    EXPECT_EQ(hint.box()->texture(), image(ZQBattleHintView::BoxImage(shown.colour)));
    int shownEvents = 0;
    for (const engine::TraceEvent& e : capture.events()) {
        if (e.name != "battle_hint") continue;
        ++shownEvents;
        EXPECT_EQ(e.text("shown"), "true");
        EXPECT_EQ(e.integer("row"), shown.toRow);
        EXPECT_EQ(e.integer("column"), shown.toColumn);
    }
    EXPECT_EQ(shownEvents, 1) << "one box however many frames ask for it";

    // Over one blink and one glide: the block fades in and out, the hand leaves the block for the box.
    engine::Sprite* block = layer_->boardView()->block(shown.fromRow, shown.fromColumn);
    EXPECT_EQ(hint.blinking(), block);
    bool faded = false, handMoved = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        faded = faded || block->opacity() < 200;
        const engine::Vec2 at = hint.hand()->position();
        handMoved = handMoved || (hint.hand()->isVisible() && (at.x != from.x || at.y != from.y));
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(handMoved);

    // A drag takes it all away at once.
    ASSERT_TRUE(flow.TouchBegan(from));
    EXPECT_EQ(hint.box(), nullptr);
    EXPECT_FALSE(hint.hand()->isVisible());
    EXPECT_EQ(block->opacity(), 255);
    frames(30);
    EXPECT_EQ(block->opacity(), 255) << "the blink stopped";
    flow.TouchEnded(from);
}

TEST_F(BoardViewTest, IdleHintShowsNothingWithoutItsPictures) {
    engine::RefPtr<engine::Node> board(engine::Node::create());
    PuzzleHint hint;
    hint.colour = 2;
    hint.toRow = 1;
    hint.toColumn = 3;
    struct Case {
        const char* what;
        int colour;
        const char* removed;  // a picture gone before the hint is built
    };
    const Case cases[] = {
        {"no hand picture", 2, ZQBattleHintView::kHandImage},
        {"no box picture for the colour", 2, "ZQ/Image/EFF_IndicaterGEFF_7.png"},
        {"colour 0", 0, nullptr},
        {"a colour beyond the table", 7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removed) std::remove((folder_ + c.removed).c_str());
        engine::TextureCache::instance().removeAllTextures();
        ZQBattleHintView view;
        view.build(board.get());
        hint.colour = c.colour;
        EXPECT_FALSE(view.show(hint, nullptr));
        EXPECT_EQ(view.box(), nullptr);
        view.hide();
        picture(ZQBattleHintView::kHandImage, 60, 70);
        picture("ZQ/Image/EFF_IndicaterGEFF_7.png", 90, 90);
    }
    // With its pictures back the same hint shows, and a second show while it stands changes nothing.
    engine::TextureCache::instance().removeAllTextures();
    ZQBattleHintView view;
    ASSERT_TRUE(view.build(board.get()));
    hint.colour = 2;
    EXPECT_TRUE(view.show(hint, nullptr));
    engine::Scale9Sprite* box = view.box();
    EXPECT_FALSE(view.show(hint, nullptr));
    EXPECT_EQ(view.box(), box);
    view.hide();
    EXPECT_EQ(view.box(), nullptr);
}

}  // namespace
