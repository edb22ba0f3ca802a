// The board's pictures: every cell shows its block, a dragged line follows the finger wrapped
// over the board with a ghost beyond the edge it crosses, and a drag within 15 units moves nothing.

#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/data/BattleSetupJson.h"
#include "game/zq/ui/battle/ZQBattleBoardView.h"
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

}  // namespace
