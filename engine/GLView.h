#pragma once
// The view the game draws into: its frame size in pixels and the design resolution that maps
// the game's design units onto it. One shared view exists from process start (the platform sets
// its frame size before the director has a view); the director is given it at launch.
//
// With the fixed-width policy the design width fills the frame's width and the design height
// follows the frame's aspect ratio (rounded up to a whole unit): a 1080 x 1920 frame with a
// 640 x 960 design resolution gives a design frame of 640 x 1138 at scale 1.6875.
//
// GL thread only.

#include "engine/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    FixedWidth,
};

class GLView {
 public:
    // The process's view.
    static GLView& shared();

    GLView() = default;
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    // Pixels. Re-applies the design resolution when one is set.
    void setFrameSize(float width, float height);
    const Size& frameSize() const { return frameSize_; }

    // Until a design resolution is set, design units are pixels.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design frame after the policy (the director's window size).
    const Size& designResolutionSize() const { return designSize_; }
    bool hasDesignResolution() const { return hasDesign_; }

    // Pixels per design unit.
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    // The part of the design frame that is on screen, and where it starts.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    // A point in view pixels (y down) in design units, still y down.
    Vec2 pixelsToDesignView(const Vec2& pixels) const;

 private:
    void apply();

    Size frameSize_;
    Size requestedDesign_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    bool hasDesign_ = false;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
