/*
 * Implements the scene graph node: its sorted child list, entering and leaving the stage, timers
 * and actions passed on to the Director's scheduler and action manager, coordinate conversion and
 * drawing order. The parent holds one reference to each child in children_. Placement setters only
 * mark the cached matrix dirty; nodeToParentTransform rebuilds it on the next read, and world
 * conversions chain these matrices up through parent_. onEnter and onExit keep running_ and
 * paused_ in step with the stage, and paused_ decides whether newly added timers and actions start
 * out paused.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Ties between equal z-orders go to the earlier arrival; reordering counts as a new arrival.
std::uint64_t nextArrival = 1;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

Node* Node::create() {
    return makeNode<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // Someone else may still hold a reference to the child, so its parent link is cleared
        // before the release; otherwise it would point at a destroyed node.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- Placement ---------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
}

void Node::setColor(const Color3B& color) {
    color_ = color;
}

// --- Tree --------------------------------------------------------------------------------------

void Node::setZOrder(int z) {
    // A parent's list is sorted by z-order, so the value may only change together with the child's
    // place in that list. Without a parent there is nothing to sort.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::insertChild(Node* child) {
    // upper_bound finds the first child with a greater z-order, which puts the new one behind its
    // equals: z 0 inserted into -1, 0, 0, 5 lands just before the 5. The child's zOrder_ must be
    // set before this call.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                               [](int z, const Node* other) { return z < other->zOrder_; });
    children_.insert(at, child);
}

bool Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child->parent_) return false;
    // The walk starts at this node and goes up to the root. Adding the root of this node's own
    // tree beneath it would close a loop, and every walk along parent_ would then go on forever.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) return false;
    }
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    insertChild(child);
    // Entering comes last, so the child's onEnter already finds its parent, tag and place in the
    // list.
    if (running_) child->onEnter();
    return true;
}

Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Out of the list first, so that a removal repeated from inside the child's onExit finds
    // nothing to remove; the parent link stays until the child has left the stage.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->autorelease();
}

bool Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return false;
    // During the child's onExit and cleanup the parent link is still set although the child has
    // left the list. A repeated removal stops here; without this check detachChild would erase the
    // end iterator.
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return false;
    detachChild(child, cleanup);
    return true;
}

bool Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = childByTag(tag);
    return child && removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> leaving;
    // The list is emptied before any callback runs, so handlers cannot disturb the loop. Removing
    // a leaving child again returns false, and a child added by a handler goes into the fresh list
    // and stays.
    leaving.swap(children_);
    for (Node* child : leaving) {
        if (running_ && child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->autorelease();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taking the child out and inserting it again moves it behind its equals even when the z-order
    // is unchanged: with A, B, C all at 0, reordering A to 0 gives B, C, A.
    children_.erase(it);
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    insertChild(child);
}

// --- Stage -------------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    paused_ = false;
    Director& director = Director::instance();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
    // Handlers may add or remove children, so the loop runs over a copy. A child added meanwhile
    // enters through addChild because running_ is already true, and the running_ check below keeps
    // a child that has already entered from entering twice.
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        // A child removed by an earlier sibling's onEnter stays out.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    paused_ = true;
    Director& director = Director::instance();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Works whether or not the node is on the stage, and leaves the tree itself intact: only timers
// and actions go.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->cleanup();
}

// Unlike onExit, this leaves running_ alone, so a paused node still counts as being on the stage.
void Node::pause() {
    paused_ = true;
    Director& director = Director::instance();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
    for (Node* child : children_) child->pause();
}

// The whole subtree is resumed unconditionally, including descendants that had been paused on
// their own before.
void Node::resume() {
    paused_ = false;
    Director& director = Director::instance();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
    for (Node* child : children_) child->resume();
}

// --- Timers ------------------------------------------------------------------------------------

void Node::scheduleCallback(const ScheduleCallback& callback, float interval, unsigned repeat, float delay) {
    Director::instance().scheduler().schedule(callback, interval, repeat, delay, paused_);
}

void Node::unscheduleCallback(const ScheduleCallback& callback) {
    Director::instance().scheduler().unschedule(callback);
}

bool Node::isCallbackScheduled(const ScheduleCallback& callback) const {
    return Director::instance().scheduler().isScheduled(callback);
}

void Node::schedule(const std::string& name, std::function<void(float)> function, float interval,
                    unsigned repeat, float delay) {
    scheduleCallback(ScheduleCallback::named(name, std::move(function), this), interval, repeat, delay);
}

void Node::unschedule(const std::string& name) {
    // The timer is looked up by this node and a key made from the name, so the caller need not
    // keep the function it scheduled.
    Director::instance().scheduler().unschedule(this, detail::nameKey(name));
}

bool Node::isScheduled(const std::string& name) const {
    return Director::instance().scheduler().isScheduled(this, detail::nameKey(name));
}

void Node::scheduleUpdate(int priority) {
    Director::instance().scheduler().scheduleUpdate(this, ScheduleCallback(this, &Node::update), priority,
                                                    paused_);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAllForTarget(this);
}

// --- Actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeActionByTag(tag, this);
}

Action* Node::actionByTag(int tag) const {
    return Director::instance().actionManager().actionByTag(tag, this);
}

std::size_t Node::runningActionCount() const {
    return Director::instance().actionManager().runningActionCount(this);
}

void Node::displayAnimationFrame(Ref*, std::size_t) {}

// --- Transforms --------------------------------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchor = anchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    if (ignoreAnchorForPosition_) {
        // Here the position names the origin, so the anchor offset is added first and the pivot
        // step below takes it away again. With position x 10 and anchor x 50, unscaled and
        // unrotated, x goes to 60 and back to 10; at scale 2 it ends at -40, so the node grows
        // about its anchor.
        x += anchor.x;
        y += anchor.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // Node rotation is clockwise, while a positive angle with y pointing up turns
        // counter-clockwise, hence the minus sign. At 90 degrees the node's x axis points down.
        float radians = -rotation_ * kDegreesToRadians;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    bool skewed = skewX_ != 0 || skewY_ != 0;
    bool anchored = anchor.x != 0 || anchor.y != 0;
    // The anchor point is the pivot of scale and rotation: move it back after them.
    if (!skewed && anchored) {
        // Subtracts the scaled and rotated anchor offset so that the anchor lands on the position.
        // With position x 100, anchor x 50 and scale 2, x becomes 0, and the anchor is then drawn
        // at 0 + 50 * 2 = 100.
        x += c * -anchor.x * scaleX_ + -s * -anchor.y * scaleY_;
        y += s * -anchor.x * scaleX_ + c * -anchor.y * scaleY_;
    }
    transform_ = AffineTransform::make(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y);
    if (skewed) {
        AffineTransform skew = AffineTransform::make(1, std::tan(skewY_ * kDegreesToRadians),
                                                     std::tan(skewX_ * kDegreesToRadians), 1, 0, 0);
        // Skew acts in the node's own space, before scale and rotation. The anchor offset has to
        // pass through the skew too, so it is applied to the combined matrix instead of by the
        // shortcut above.
        transform_ = skew.then(transform_);
        if (anchored) transform_ = transform_.translated(-anchor.x, -anchor.y);
    }
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The order matters: the node's own matrix is applied first, then each ancestor's up to and
    // including the root's. Only the single steps are cached, so each call costs one
    // multiplication per ancestor.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Shifts the result so that (0, 0) means the anchor point; convertToWorldSpaceAR adds the same
    // offset before converting, which makes the two inverse to each other.
    return convertToNodeSpace(worldPoint) - anchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->location()) : Vec2();
}

Rect Node::boundingBox() const {
    // Uses the full matrix, so scale counts here, unlike in MenuItem::rect: an unrotated 100 by 40
    // node at scale 2 gives 200 by 80. Children that reach outside the content size are not
    // included.
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Drawing -----------------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Returning here hides the whole subtree, whatever the children's own visible flags say.
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().then(parentTransform);
    std::size_t i = 0;
    // The list is sorted, so the negative z-orders form its front part, and i carries on from
    // there after the node's own draw. With children at -2, -1, 0 and 3, the first two are drawn
    // beneath the node and the other two over it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

}  // namespace engine
