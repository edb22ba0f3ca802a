/*
 * Turns a frame size in pixels and a requested design size into one scale and an effective design
 * frame. Both setters store their input and run apply(), so they may come in either order; the
 * queries only read its results.
 */
#include "engine/GLView.h"

#include <cmath>

namespace engine {

GLView& GLView::shared() {
    static GLView view;
    return view;
}

void GLView::setFrameSize(float width, float height) {
    // NaN fails the comparison too and becomes 0, which sends apply() to its scale 1 branch
    // instead of a division.
    frameSize_ = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    apply();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) return;
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    apply();
}

void GLView::apply() {
    if (!hasDesign_ || !(frameSize_.width > 0) || !(frameSize_.height > 0)) {
        designSize_ = hasDesign_ ? requestedDesign_ : frameSize_;
        scaleX_ = scaleY_ = 1;
        return;
    }
    switch (policy_) {
        case ResolutionPolicy::FixedWidth:
            scaleX_ = scaleY_ = frameSize_.width / requestedDesign_.width;
            designSize_ = Size(requestedDesign_.width, std::ceil(frameSize_.height / scaleX_));
            break;
    }
}

Size GLView::visibleSize() const {
    if (!hasDesign_ || !(scaleX_ > 0)) return designSize_;
    return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
}

Vec2 GLView::visibleOrigin() const {
    Size visible = visibleSize();
    // With 1080 x 1920 and a 640 x 960 design, 1138 - 1137.78 puts the origin near (0, 0.11): the
    // rounding surplus is split evenly.
    return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
}

Vec2 GLView::pixelsToDesignView(const Vec2& pixels) const {
    if (!(scaleX_ > 0) || !(scaleY_ > 0)) return pixels;
    return Vec2(pixels.x / scaleX_, pixels.y / scaleY_);
}

}  // namespace engine
