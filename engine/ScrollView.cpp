/*
 * Shows a container node through a clipped view rectangle and scrolls it by changing the
 * container's position, which is the content offset. A touch drags the container directly; on
 * release, scrollDistance_, the last drag step, feeds a per-frame glide. When the glide ends, or a
 * touch ends without a drag, relocateContainer brings the content back inside its limits with a
 * tagged move action. dragging_ makes the per-frame callbacks unschedule themselves, so a finger
 * takes over from a glide or an animation.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/TouchDispatcher.h"

namespace engine {

namespace {

// Each frame of a glide keeps this share of the previous frame's distance.
constexpr float kDecelerationRate = 0.95f;
// A glide ends below this distance per frame (points).
constexpr float kMinGlideDistance = 1.0f;
// A glide this far beyond the ends stops at once and springs back.
constexpr float kBounceLimit = 150.0f;
// Marks the offset animation, so it can be stopped without stopping the container's other actions.
constexpr int kAnimationTag = 0x5C011;

}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->init() || !view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!container) {
        container = Layer::create();
        if (!container) return false;
        // A default container matches the view, so there is nothing to scroll until setContentSize
        // enlarges it.
        container->setContentSize(viewSize);
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

// A delegate that is also a Ref is tracked through delegateRef_, and delegate() returns null once
// that reads empty. Any other delegate is a bare pointer, which must be cleared here before the
// object goes away.
void ScrollView::setDelegate(ScrollViewDelegate* delegate) {
    delegate_ = delegate;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    delegateIsRef_ = ref != nullptr;
    delegateRef_.reset(ref);
}

ScrollViewDelegate* ScrollView::delegate() const {
    if (delegateIsRef_ && !delegateRef_) return nullptr;
    return delegate_;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    // With the anchor at the lower left corner and in effect, the position is the scroll offset
    // itself, whatever the container's scale.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint(Vec2(0, 0));
    addChild(container_);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    // Calls the base version because the override resizes the container instead.
    Node::setContentSize(viewSize_);
}

void ScrollView::setContentSize(const Size& size) {
    if (container_) {
        container_->setContentSize(size);
        // Applies the current offset again, since a new size moves the limits; without bouncing
        // this also clamps it.
        setContentOffset(contentOffset());
    }
}

const Size& ScrollView::contentSize() const {
    static const Size none;
    return container_ ? container_->contentSize() : none;
}

// The offset that brings the content's far edges to the view's: a 300 wide view over 500 wide
// content at scale 2 gives 300 - 1000 = -700. Content smaller than the view gives a positive
// value.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return Vec2();
    return Vec2(viewSize_.width - container_->contentSize().width * container_->scaleX(),
                viewSize_.height - container_->contentSize().height * container_->scaleY());
}

Vec2 ScrollView::maxContainerOffset() const {
    return Vec2();
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // std::clamp needs its low bound no higher than its high one. Content 200 wide in a 300 wide
    // view has lo 100 and hi 0; the min turns that into 0 to 0, which pins the content at the
    // origin.
    return Vec2(std::clamp(offset.x, std::min(lo.x, hi.x), hi.x),
                std::clamp(offset.y, std::min(lo.y, hi.y), hi.y));
}

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Vec2 target = offset;
    // A bouncing view may go past its ends here; relocateContainer brings it back later.
    if (!bounceable_) target = clampOffset(target);
    container_->setPosition(target);
    notifyScrolled();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!container_) return;
    // Two moves running at once would both set the position, so the earlier one is stopped first.
    container_->stopActionByTag(kAnimationTag);
    Action* move = Sequence::create(
        {MoveTo::create(seconds, offset), CallFunc::create(this, &ScrollView::stoppedAnimatedScroll)});
    if (!move) return;
    move->setTag(kAnimationTag);
    container_->runAction(move);
    animating_ = true;
    // The action moves the container by itself; this per-frame callback only reports the progress
    // to the delegate.
    schedule(&ScrollView::performedAnimatedScroll);
}

void ScrollView::performedAnimatedScroll(float) {
    if (dragging_) {
        unschedule(&ScrollView::performedAnimatedScroll);
        animating_ = false;
        return;
    }
    notifyScrolled();
}

void ScrollView::stoppedAnimatedScroll() {
    unschedule(&ScrollView::performedAnimatedScroll);
    animating_ = false;
    notifyScrolled();
}

void ScrollView::notifyScrolled() {
    didScroll();
    if (ScrollViewDelegate* d = delegate()) d->scrollViewDidScroll(this);
}

void ScrollView::didScroll() {}

// Corrects just the scrolling axis, so a vertical view keeps whatever x its container was given.
// Does nothing when the offset is already within the limits.
void ScrollView::relocateContainer(bool animated) {
    Vec2 now = contentOffset();
    Vec2 inside = clampOffset(now);
    if (direction_ == ScrollViewDirection::Vertical) inside.x = now.x;
    if (direction_ == ScrollViewDirection::Horizontal) inside.y = now.y;
    if (inside != now) setContentOffset(inside, animated);
}

// The distance shrinks per frame, whatever the frame time. A last drag step of 20 points moves 20,
// 19, 18.05 and so on, and falls below 1 after 59 frames, about 381 points in all if no end is
// reached.
void ScrollView::deaccelerateScrolling(float) {
    if (dragging_ || !container_) {
        unschedule(&ScrollView::deaccelerateScrolling);
        return;
    }
    Vec2 next = contentOffset() + scrollDistance_;
    if (!bounceable_) next = clampOffset(next);
    container_->setPosition(next);
    notifyScrolled();
    scrollDistance_ = scrollDistance_ * kDecelerationRate;
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    const Vec2 at = contentOffset();
    const bool farOut = at.x > hi.x + kBounceLimit || at.x < lo.x - kBounceLimit ||
                        at.y > hi.y + kBounceLimit || at.y < lo.y - kBounceLimit;
    if ((std::fabs(scrollDistance_.x) <= kMinGlideDistance &&
         std::fabs(scrollDistance_.y) <= kMinGlideDistance) ||
        farOut || at.x > hi.x || at.x < lo.x || at.y > hi.y || at.y < lo.y) {
        unschedule(&ScrollView::deaccelerateScrolling);
        relocateContainer(true);
    }
}

Rect ScrollView::viewRect() const {
    AffineTransform world = nodeToWorldTransform();
    return world.apply(Rect(0, 0, viewSize_.width, viewSize_.height));
}

// Tests overlap with the view only; the node's visible flag is not consulted.
bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Rect box = node->nodeToWorldTransform().apply(Rect(Vec2(), node->contentSize()));
    return viewRect().intersectsRect(box);
}

void ScrollView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    TouchDispatcher& d = Director::instance().touchDispatcher();
    if (d.isRegistered(this)) d.setPriority(this, priority);
}

void ScrollView::registerWithTouchDispatcher() {
    Director::instance().touchDispatcher().addTargetedDelegate(this, touchPriority_, false);
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    if (!isVisible() || !container_ || touch_) return false;
    // isVisible() was asked of this node alone, so a hidden ancestor has to be looked for
    // separately.
    for (const Node* n = parent(); n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    if (!viewRect().containsPoint(touch->location())) return false;
    touch_ = touch;
    touchPoint_ = convertTouchToNodeSpace(touch);
    touchStart_ = touchPoint_;
    touchMoved_ = false;
    dragging_ = true;
    scrollDistance_ = Vec2();
    unschedule(&ScrollView::deaccelerateScrolling);
    // Stopping leaves the content where the finger caught it, perhaps past an end; ccTouchEnded
    // settles it if no drag follows.
    if (animating_) {
        container_->stopActionByTag(kAnimationTag);
        unschedule(&ScrollView::performedAnimatedScroll);
        animating_ = false;
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    if (touch != touch_ || !dragging_) return;
    // Measured in the view's own space, which stays still while the container moves under the
    // finger.
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (!touchMoved_) {
        Vec2 fromStart = point - touchStart_;
        if (direction_ == ScrollViewDirection::Vertical) fromStart.x = 0;
        if (direction_ == ScrollViewDirection::Horizontal) fromStart.y = 0;
        // touchPoint_ is not advanced before this return, so the first accepted move includes all
        // the travel since the touch began.
        if (fromStart.length() < kMoveThreshold) return;
        touchMoved_ = true;
    }
    Vec2 delta = point - touchPoint_;
    touchPoint_ = point;
    switch (direction_) {
        case ScrollViewDirection::Vertical:
            delta.x = 0;
            break;
        case ScrollViewDirection::Horizontal:
            delta.y = 0;
            break;
        case ScrollViewDirection::None:
            delta = Vec2();
            break;
        case ScrollViewDirection::Both:
            break;
    }
    scrollDistance_ = delta;
    setContentOffset(contentOffset() + delta);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    if (touch != touch_) return;
    touch_ = nullptr;
    if (dragging_ && touchMoved_) {
        // Must be cleared before the glide runs, because deaccelerateScrolling quits when it sees
        // a drag.
        dragging_ = false;
        schedule(&ScrollView::deaccelerateScrolling);
    } else {
        dragging_ = false;
        relocateContainer(true);
    }
    touchMoved_ = false;
}

// Unlike a normal end, a cancelled drag starts no glide and only returns to the limits.
void ScrollView::ccTouchCancelled(Touch* touch) {
    if (touch != touch_) return;
    touch_ = nullptr;
    dragging_ = false;
    touchMoved_ = false;
    relocateContainer(true);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The scissor needs the view's full transform, while Node::visit takes the parent's, as on the
    // unclipped path. Each push must be matched by a pop, or the clip would stay on for nodes
    // drawn later.
    const AffineTransform world = nodeToParentTransform().then(parentTransform);
    renderer.pushScissor(world.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visit(renderer, parentTransform);
    renderer.popScissor();
}

}  // namespace engine
