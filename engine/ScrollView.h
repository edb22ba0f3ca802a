#pragma once
// A clipped window onto a larger container node that the finger drags. The container's position
// is the content offset: (0, 0) shows the container's lower-left corner at the view's lower-left
// corner, and the offset runs from minContainerOffset() (the container's far edges in view) to
// (0, 0). A drag moves the container along the allowed direction; beyond the ends it follows
// the finger when the view bounces, and is held at the end otherwise. After a flick the content
// glides to rest (slowing each frame) and springs back inside the ends. The view draws only
// inside its own rectangle (nested inside any clipping already in force).
//
// Touches: a targeted handler at the view's touch priority (default 0) that does not swallow.
// A touch is claimed when it lands inside the view's rectangle; it counts as a drag once it has
// moved more than kMoveThreshold points. ccTouchEnded and the other handlers are virtual.
//
// The delegate (not owned; held weakly when it is an engine object, so a removed delegate is
// never called) hears every change of the offset and of the zoom. GL thread.

#include "engine/Layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
 public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

enum class ScrollViewDirection { None, Horizontal, Vertical, Both };

class ScrollView : public Layer {
 public:
    // Movement below this (points) is a tap, not a drag.
    static constexpr float kMoveThreshold = 7.0f;
    // Seconds of the spring back inside the ends.
    static constexpr float kBounceDuration = 0.15f;

    // A view of viewSize onto container (a plain layer of viewSize when null). Autoreleased.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    ScrollView();
    std::string className() const override { return "ScrollView"; }
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setDelegate(ScrollViewDelegate* delegate);
    ScrollViewDelegate* delegate() const;

    Node* container() const { return container_; }
    // Replaces the container (removing the old one).
    void setContainer(Node* container);

    const Size& viewSize() const { return viewSize_; }
    void setViewSize(const Size& size);
    // The scroll view's content size is its container's size.
    void setContentSize(const Size& size) override;
    const Size& contentSize() const;

    ScrollViewDirection direction() const { return direction_; }
    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }

    // Moves the container; without bouncing (or when not dragging) the offset is held within
    // the ends. animated: the move takes kBounceDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 contentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    // Whether a world point lies in the view's rectangle.
    bool isNodeVisible(const Node* node) const;

    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

 protected:
    ~ScrollView() override;
    // Called after every change of the offset, before the delegate.
    virtual void didScroll();
    // The view's rectangle in world points.
    Rect viewRect() const;
    // Brings the offset back inside the ends.
    void relocateContainer(bool animated);

 private:
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void notifyScrolled();
    Vec2 clampOffset(const Vec2& offset) const;

    Node* container_ = nullptr;  // a child: owned by the tree
    Size viewSize_;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool animating_ = false;
    Touch* touch_ = nullptr;  // the claimed touch while it is down
    Vec2 touchPoint_;
    Vec2 touchStart_;
    Vec2 scrollDistance_;
    int touchPriority_ = 0;
    ScrollViewDelegate* delegate_ = nullptr;
    WeakRef<Ref> delegateRef_;
    bool delegateIsRef_ = false;
};

}  // namespace engine
