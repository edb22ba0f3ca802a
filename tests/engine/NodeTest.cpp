/*
 * Checks the node tree: child order, adding and removing, stage events, pausing, coordinate
 * conversion and who keeps a node alive. New nodes are first held by the autorelease pool, which
 * lets go at the end of a frame, so tests run a frame when they want the parent or the scheduler
 * to be the last holder. Several tests remove a node from inside its own callback and use weak
 * references to see that it lasts until the frame ends and no longer. Nodes that have to outlive
 * removal are held in a RefPtr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::Director;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using enginetest::EngineTest;

class NodeTest : public EngineTest {};

// Reads the tags in the order children() gives them, so comparing the lists checks the sorting
// itself.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->children()) tags.push_back(child->tag());
    return tags;
}

TEST_F(NodeTest, ChildrenStayInZOrderWithTiesInArrivalOrder) {
    RefPtr<Node> parent(Node::create());
    // The arguments after the child are z and tag. By z the tags come out as 2 (-1), 4 (0), then 1
    // and 3, which share z 5 and keep the order they were added in.
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 4, 1, 3}));

    // Reordering counts as arriving anew: behind the others of the same z.
    parent->reorderChild(parent->childByTag(1), 5);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{2, 4, 3, 1}));
    // Changing z on the child itself re-sorts the parent's list too: tag 2 goes from first to
    // last.
    parent->childByTag(2)->setZOrder(10);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(NodeTest, ChildByTagFindsTheFirstMatch) {
    RefPtr<Node> parent(Node::create());
    Node* first = Node::create();
    Node* second = Node::create();
    // Both children carry tag 7, but the one added later has the lower z, so the lookup meets it
    // first.
    parent->addChild(first, 1, 7);
    parent->addChild(second, 0, 7);
    EXPECT_EQ(parent->childByTag(7), second) << "first in z-order";
    EXPECT_EQ(parent->childByTag(8), nullptr);
    // Only the first match is removed, so the other child with the same tag is found next.
    EXPECT_TRUE(parent->removeChildByTag(7));
    EXPECT_EQ(parent->childByTag(7), first);
    EXPECT_FALSE(parent->removeChildByTag(99));
}

TEST_F(NodeTest, AddChildRefusesNodesThatCannotBeAdded) {
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b(Node::create());
    EXPECT_FALSE(a->addChild(nullptr));
    EXPECT_FALSE(a->addChild(a.get())) << "itself";
    EXPECT_TRUE(a->addChild(b.get()));
    EXPECT_FALSE(a->addChild(b.get())) << "already a child";
    // b already sits under a, so accepting this would close the tree into a loop.
    EXPECT_FALSE(b->addChild(a.get())) << "its own ancestor";
    // The refused calls left the tree unchanged, with b counted once.
    EXPECT_EQ(a->childCount(), 1u);
}

TEST_F(NodeTest, RemovedChildLivesUntilTheEndOfTheFrame) {
    RefPtr<Node> parent(Node::create());
    engine::WeakRef<Node> weak;
    {
        // The raw pointer is kept inside this block, so afterwards the test reaches the child only
        // through the weak reference.
        Node* child = Node::create();
        weak.reset(child);
        parent->addChild(child);
    }
    frames(1);  // only the parent holds it now
    ASSERT_TRUE(weak);
    // This drops the parent's hold, the last strong one the test knows of, and clears the child's
    // parent at once; the memory goes only when the next frame ends.
    weak->removeFromParent();
    EXPECT_TRUE(weak) << "still usable by the code that removed it";
    EXPECT_EQ(weak->parent(), nullptr);
    frames(1);
    EXPECT_FALSE(weak);
}

// A node that removes itself from its own timer, then touches its own members.
class SelfRemover : public Node {
 public:
    void tick(float) {
        removeFromParent();
        ++calls;  // use-after-free here if removal freed this node
        name = "removed";
    }
    int calls = 0;
    std::string name;
};

TEST_F(NodeTest, NodeRemovingItselfInItsOwnCallbackIsNotFreedUnderneath) {
    Director::instance().runWithScene(engine::Scene::create());
    Node* scene = Director::instance().runningScene();
    engine::WeakRef<SelfRemover> weak;
    {
        auto* node = engine::makeNode<SelfRemover>();
        weak.reset(node);
        scene->addChild(node);
        // Interval 0 makes the timer fire in the very next frame.
        node->schedule(&SelfRemover::tick, 0);
    }
    frames(1);
    // Removal cleaned it up, so it is freed at the end of that frame.
    EXPECT_FALSE(weak);
    // More frames must not reach the freed node through a timer entry that was left behind.
    frames(2);
}

TEST_F(NodeTest, NodeRemovingItselfFromACallFuncIsNotFreedUnderneath) {
    Director::instance().runWithScene(engine::Scene::create());
    Node* scene = Director::instance().runningScene();
    struct Remover : Node {
        void done(Node* self) {
            self->removeFromParent();
            // Writing a member after the removal is the point of the test: the node must still
            // exist when control returns here.
            ++calls;
        }
        int calls = 0;
    };
    engine::WeakRef<Remover> weak;
    {
        auto* node = engine::makeNode<Remover>();
        weak.reset(node);
        scene->addChild(node);
        // The delay of 0.05 s is three frames, so the four run below reach the call. The move
        // after it is still to come when the node leaves, so the sequence is dropped halfway.
        node->runAction(engine::Sequence::create({engine::DelayTime::create(0.05f),
                                                  engine::CallFuncN::create(node, &Remover::done),
                                                  engine::MoveBy::create(1, Vec2(5, 5))}));
    }
    frames(4);
    EXPECT_FALSE(weak);
}

// Records the stage calls of a tree.
class Recorder : public Node {
 public:
    explicit Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // The base call passes the event on to the children, so a child's line is logged before its
    // parent's. onExit works the same way.
    void onEnter() override {
        Node::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + name_);
    }

 private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(NodeTest, StageCallsReachTheWholeSubtree) {
    std::vector<std::string> log;
    RefPtr<engine::Scene> scene(engine::Scene::create());
    auto* parent = engine::makeNode<Recorder>(&log, "parent");
    parent->addChild(engine::makeNode<Recorder>(&log, "child"));
    scene->addChild(parent);
    EXPECT_TRUE(log.empty()) << "the scene is not running";

    // Running the scene enters the whole tree built so far, children first.
    Director::instance().runWithScene(scene.get());
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter parent"}));
    EXPECT_TRUE(parent->isRunning());

    log.clear();
    // A node added under a running parent enters at once, without its siblings entering again.
    parent->addChild(engine::makeNode<Recorder>(&log, "late"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter late"}));

    log.clear();
    // Both children leave in child order before their parent. It also takes every Recorder off the
    // stage before the log they write to is destroyed.
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit child", "exit late", "exit parent"}));
}

TEST_F(NodeTest, CleanupStopsTimersAndActionsOfTheSubtreeButPlainRemovalOnlyPauses) {
    for (bool cleanup : {true, false}) {
        // Both passes share one test body, so each starts from an ended director.
        Director::instance().end();
        Director::instance().runWithScene(engine::Scene::create());
        Node* scene = Director::instance().runningScene();
        // Held here because the parent is taken out of the scene and put back; the child lives
        // through its parent.
        RefPtr<Node> parent(Node::create());
        Node* child = Node::create();
        parent->addChild(child);
        scene->addChild(parent.get());
        int calls = 0;
        child->schedule(
            "t", [&](float) { ++calls; }, 0);
        child->runAction(engine::MoveBy::create(10, Vec2(100, 0)));

        // Either way nothing runs or moves while the node is off the stage. The difference is in
        // what is left: with cleanup the timer and the action are gone, without it they are kept,
        // paused.
        parent->removeFromParent(cleanup);
        frames(3);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(child->position(), Vec2());
        EXPECT_EQ(child->runningActionCount(), cleanup ? 0u : 1u) << "cleanup " << cleanup;
        EXPECT_EQ(child->isScheduled("t"), !cleanup);

        // Back on the stage, a kept timer goes on and fires in the next frame, while a cleaned-up
        // one has nothing left to fire.
        scene->addChild(parent.get());
        frames(1);
        EXPECT_EQ(calls, cleanup ? 0 : 1) << "cleanup " << cleanup;
        // Removal with cleanup drops the timer before calls, which it refers to, goes out of
        // scope.
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, PauseAndResumeCoverTheNodeAndItsChildren) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    // The move covers 60 units in one second, one unit a frame. Ten paused frames therefore give 0
    // and the ten after resume() give 10; the paused time is not made up.
    child->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    parent->pause();
    frames(10);
    EXPECT_EQ(child->position().x, 0);
    parent->resume();
    frames(10);
    EXPECT_NEAR(child->position().x, 10, 0.01f);
}

TEST_F(NodeTest, RemoveAllChildrenEmptiesTheNodeAndCleansUp) {
    RefPtr<Node> parent(Node::create());
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        Node* child = Node::create();
        parent->addChild(child);
        child->schedule(
            "t", [&](float) { ++calls; }, 0);
    }
    // The timers were set but no frame has run yet, so a single call counted below would mean that
    // a removed child kept its timer.
    parent->removeAllChildren();
    EXPECT_EQ(parent->childCount(), 0u);
    frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, ConversionsFollowPositionAnchorScaleAndRotation) {
    RefPtr<Node> root(Node::create());
    Node* box = Node::create();
    box->setContentSize(engine::Size(100, 50));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(200, 300);
    root->addChild(box);

    // The anchor sits at the position.
    EXPECT_EQ(box->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 300));
    // The anchor is a fraction of the size, here 50 and 25 units in, so the lower left corner is
    // at (200 - 50, 300 - 25) = (150, 275).
    EXPECT_EQ(box->convertToNodeSpace(Vec2(150, 275)), Vec2(0, 0));
    // The AR conversions measure from the anchor instead of the corner, so the node's position
    // maps to (0, 0).
    EXPECT_EQ(box->convertToNodeSpaceAR(Vec2(200, 300)), Vec2(0, 0));
    EXPECT_EQ(box->boundingBox(), engine::Rect(150, 275, 100, 50));

    box->setScale(2);
    // Scaling spreads out from the anchor: the corner moves to 200 - 100 = 100 and 300 - 50 = 250,
    // and the size doubles.
    EXPECT_EQ(box->boundingBox(), engine::Rect(100, 250, 200, 100));
    EXPECT_EQ(box->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 250));

    box->setScale(1);
    box->setRotation(90);  // clockwise: the node's +x points down
    // Ten units along the turned x axis end ten units below the anchor: (200, 300 - 10).
    Vec2 p = box->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 290, 1e-3);
    Vec2 back = box->convertToNodeSpaceAR(p);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    // A parent's transform applies to its children.
    root->setPosition(10, 20);
    root->setScale(0.5f);
    box->setRotation(0);
    // The parent scales first and then shifts: 200 * 0.5 + 10 = 110 and 300 * 0.5 + 20 = 170.
    EXPECT_EQ(box->convertToWorldSpaceAR(Vec2()), Vec2(110, 170));
}

TEST_F(NodeTest, LayersAndScenesArePlacedByTheirOrigin) {
    engine::GLView::shared().setFrameSize(640, 960);
    auto* layer = engine::Layer::create();
    RefPtr<Node> keep(layer);
    EXPECT_EQ(layer->contentSize(), engine::Size(640, 960));
    layer->setPosition(10, 20);
    // The layer's own (0, 0) lands exactly on its position. Placed by its middle, it would land at
    // (10 - 320, 20 - 480) instead.
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(10, 20));
}

TEST_F(NodeTest, ZeroScaleNodeHitTestsStayFinite) {
    RefPtr<Node> n(Node::create());
    n->setContentSize(engine::Size(10, 10));
    // A scale of 0 cannot be inverted, and dividing by it would give infinities or NaN. The test
    // asks only for finite numbers, not for a particular point.
    n->setScale(0);
    Vec2 p = n->convertToNodeSpace(Vec2(5, 5));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    RefPtr<Node> n(Node::create());
    engine::WeakRef<Node> weak;
    {
        Node* payload = Node::create();
        weak.reset(payload);
        n->setUserObject(payload);
    }
    int data = 5;
    n->setUserData(&data);
    // The frame empties the pool, so from here the payload lives only because the node holds it.
    frames(1);
    EXPECT_TRUE(weak);
    EXPECT_EQ(n->userData(), &data);
    // The node had the last reference, so clearing it frees the payload at once, with no frame
    // needed.
    n->setUserObject(nullptr);
    EXPECT_FALSE(weak);
}

}  // namespace
