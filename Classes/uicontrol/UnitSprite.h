#pragma once
// The plain image widget of the element "UnitSprite": a picture loaded whole or cut to a
// rectangle (optionally tiled), with the element's scale, rotation and opacity, and frame
// animations. GL thread.

#include <string>

#include "uicontrol/BaseSprite.h"

enum E_ANIMATION_TYPE {
    kAnimationLoop = 1,           // forever: the frames once, then the delay
    kAnimationRemove = 2,         // hidden for the delay, the frames n times, then removed
    kAnimationStay = 3,           // hidden for the delay, the frames n times, stays on the last frame
    kAnimationFadeOut = 4,        // as 3, then fades out over 0.5 s
    kAnimationStayVisible = 5,    // the delay, the frames n times, stays (never hidden)
};

class UnitSprite : public BaseSprite {
 public:
    static UnitSprite* create(engine::Node* parent, const TiXmlElement* element);

    UnitSprite(engine::Node* parent, const TiXmlElement* element);
    std::string className() const override { return "UnitSprite"; }

    using BaseSprite::initWithFile;
    // "pattern" below 1: the whole picture at writable folder plus path. "pattern" 1 or more: the
    // rectangle ("srcX", "srcY", "w", "h") of path as the engine finds it (writable folder
    // first); exactly 1 also makes the texture repeat, so a rectangle larger than the picture
    // tiles it. Then the element's "scaleX", "scaleY", "rotation" and "Opacity" (0 to 1).
    bool initWithFile(const std::string& path) override;
    // The rectangle of writable folder plus path.
    bool initWithFile(const std::string& path, const engine::Rect& rect) override;
    // Plays a frame animation: the first count items of the ':'-separated list (locale rule
    // applied), duration seconds for all frames, type E_ANIMATION_TYPE, played times times
    // (at least once), after delay seconds. A count below 1, or a list with no loadable frame,
    // plays nothing; an unknown type runs no action.
    bool initWithFile(const std::string& list, int count, float duration, int type, int times, float delay);

    // Action callbacks: remove the node from its parent with clean-up; stop the node's actions.
    void removeSelf(engine::Node* node);
    void stopSelf(engine::Node* node);
};
