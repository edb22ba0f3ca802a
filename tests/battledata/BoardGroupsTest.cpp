// A cleared group's indicator leaves the board after its delay without being cleaned up; a group
// whose indicator is already gone does nothing.

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/zq/data/BattleBoardGroups.h"

namespace battledata_test {
namespace {

class BoardGroupsTest : public ::testing::Test {
 protected:
    // Director and clock are shared by the whole process, so both are put back before a test
    // starts its own scene.
    void SetUp() override {
        engine::Director::instance().end();
        engine::Clock::instance().reset();
    }
    void TearDown() override { engine::Director::instance().end(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(0.05f);
    }
};

// With frames of 0.05 seconds, three frames reach 0.15, inside the delay of 0.3, and six more
// reach 0.45, past it.
TEST_F(BoardGroupsTest, IndicatorLeavesItsParentAfterTheDelay) {
    engine::Director::instance().runWithScene(engine::Scene::create());
    engine::Node* board = engine::Director::instance().runningScene();
    // The test keeps its own reference, so the marker can still be read once the board has let go
    // of it.
    engine::RefPtr<engine::Node> marker(engine::Node::create());
    engine::Node* child = engine::Node::create();
    marker->addChild(child);
    board->addChild(marker.get());

    _ST_REMOVE_GROUP group;
    group.indicator = marker.get();
    group.ClearIndicator(0.3f);
    frames(3);
    EXPECT_EQ(marker->parent(), board) << "still shown during the delay";
    frames(6);
    EXPECT_EQ(marker->parent(), nullptr);
    EXPECT_EQ(marker->children().size(), 1u) << "removed without clean-up";

    _ST_REMOVE_GROUP none;
    none.ClearIndicator(0.1f);  // no indicator: nothing happens
    // Called directly, removeObject accepts null, and the square group's version leaves the child
    // with its parent.
    _ST_REMOVE_GROUP::removeObject(nullptr);
    _ST_SQUARE_GROUP::removeObject(child);
    EXPECT_EQ(child->parent(), marker.get());
}

}  // namespace
}  // namespace battledata_test
