#pragma once
// The scene graph's element. A node has a place in its parent (position, anchor point, content
// size, scale, rotation, skew), a look (visible, opacity, colour) that subclasses draw, and an
// ordered list of children that it owns.
//
// Ownership: a parent retains its children. Removing a child hands the parent's reference to the
// autorelease pool, so a node that removes itself (or is removed) inside one of its own callbacks
// lives until the end of the frame. Nodes are created autoreleased (create(), makeNode<T>()) and
// kept by adding them to a parent or retaining them.
//
// Stage: a node is running while it is in the running scene's tree. Entering the stage
// (onEnter) resumes its timers and actions, leaving it (onExit) pauses them; "clean-up" (when
// removing with cleanup, or replacing the scene) stops them for good. A node that is in no scene
// still runs the timers and actions the game gives it, unless it was paused or has left the stage.
//
// Coordinates: y points up. A node's own space has its origin at the lower-left corner of its
// content; its position places its anchor point (a fraction of the content size) in the parent,
// unless ignoresAnchorPointForPosition() (scenes, layers, menus), where the position places
// the origin. Rotation is in degrees, clockwise.
//
// Children are kept sorted by z-order; equal z-orders keep the order they were added in.
//
// GL thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Callback.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
 public:
    static constexpr int kInvalidTag = -1;

    // An initialised, autoreleased node.
    static Node* create();
    Node();

    // Second-phase initialisation; subclasses extend it and return false on failure.
    virtual bool init() { return true; }
    // The class's name, shown in traces (scene changes). Subclasses override it.
    virtual std::string className() const { return "Node"; }

    // --- Placement -------------------------------------------------------------------------
    const Vec2& position() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }

    // Fractions of the content size; (0, 0) is the lower-left corner.
    const Vec2& anchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    // The anchor point in the node's own units.
    Vec2 anchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }

    const Size& contentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    bool ignoresAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);

    // scale() reads scaleX. setScale sets both.
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);

    float rotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);

    // --- Look ------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);

    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity);

    const Color3B& color() const { return color_; }
    virtual void setColor(const Color3B& color);

    // --- Identity and data -----------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Not owned.
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Retained.
    Ref* userObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = RefPtr<Ref>(object); }

    // --- Tree ------------------------------------------------------------------------------
    int zOrder() const { return zOrder_; }
    // Reorders within the parent when it has one.
    virtual void setZOrder(int z);

    Node* parent() const { return parent_; }
    // In z-order, ties in the order added.
    const std::vector<Node*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }

    // Adds and retains child; refused (false) for null, for this node, or a child that already
    // has a parent. The child enters the stage now when this node is running.
    virtual bool addChild(Node* child, int zOrder, int tag);
    bool addChild(Node* child, int zOrder) {
        return addChild(child, zOrder, child ? child->tag() : kInvalidTag);
    }
    bool addChild(Node* child) { return addChild(child, child ? child->zOrder() : 0); }

    // The first child with the tag, or null.
    Node* childByTag(int tag) const;

    // Removal: the child leaves the stage, with cleanup stops its timers and actions (and its
    // descendants'), and is released at the end of the frame. Returns whether it was a child.
    virtual bool removeChild(Node* child, bool cleanup = true);
    bool removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);

    // --- Stage -----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Overrides call the base first; the base enters (or exits) the children.
    virtual void onEnter();
    virtual void onExit();
    // Stops every timer and action of this node and its descendants.
    virtual void cleanup();

    // Pauses and resumes the timers and actions of this node and its descendants.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- Timers ----------------------------------------------------------------------------
    // Calls this->method(dt) every interval seconds (0: every frame), repeat + 1 times, the
    // first time after delay. Scheduling a method again changes its interval.
    template <class C>
    void schedule(void (C::*method)(float), float interval = 0, unsigned repeat = Scheduler::kRepeatForever,
                  float delay = 0) {
        scheduleCallback(ScheduleCallback(asTarget<C>(), method), interval, repeat, delay);
    }
    // Once, on the next frame (or after delay).
    template <class C>
    void scheduleOnce(void (C::*method)(float), float delay = 0) {
        scheduleCallback(ScheduleCallback(asTarget<C>(), method), 0, 0, delay);
    }
    template <class C>
    void unschedule(void (C::*method)(float)) {
        unscheduleCallback(ScheduleCallback(asTarget<C>(), method));
    }
    template <class C>
    bool isScheduled(void (C::*method)(float)) const {
        return isCallbackScheduled(ScheduleCallback(const_cast<C*>(static_cast<const C*>(this)), method));
    }
    // A plain function known by name on this node.
    void schedule(const std::string& name, std::function<void(float)> function, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void unschedule(const std::string& name);
    bool isScheduled(const std::string& name) const;

    // Calls update(dt) every frame; lower priorities first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Timers and update.
    void unscheduleAll();

    // --- Actions ---------------------------------------------------------------------------
    // Starts action on this node and returns it; null for a null action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    std::size_t runningActionCount() const;

    // Frame animations (Animate) hand each frame here; sprites show it. Default: nothing.
    virtual void displayAnimationFrame(Ref* frame, std::size_t index);

    // --- Transforms ------------------------------------------------------------------------
    // Own space to parent space.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    // Own space to the space of the root of this node's tree (the scene: GL design space).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The touch's GL location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // --- Drawing ---------------------------------------------------------------------------
    // Draws the node's own content with world the transform of its own space. Default: nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& world);
    // Visible nodes: children with negative z, then this node, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);

 protected:
    ~Node() override;

    // Subclasses with their own timers (menus, layers) use the same entry points.
    void scheduleCallback(const ScheduleCallback& callback, float interval, unsigned repeat, float delay);
    void unscheduleCallback(const ScheduleCallback& callback);
    bool isCallbackScheduled(const ScheduleCallback& callback) const;

    void markTransformDirty() { transformDirty_ = true; }

 private:
    template <class C>
    C* asTarget() {
        static_assert(std::is_base_of_v<Node, C>, "schedule a method of this node's class");
        return static_cast<C*>(this);
    }
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;

    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    std::uint64_t arrival_ = 0;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;

    bool running_ = false;
    bool paused_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

// Creates T with args, runs init() and returns it autoreleased; null when init fails.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
