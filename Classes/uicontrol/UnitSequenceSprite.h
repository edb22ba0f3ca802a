#pragma once
// An image widget that plays a timed series of pictures: each phase element of a run starts
// after its own "start" delay (seconds) and fades in over 0.5 s; a phase with child elements
// plays their pictures at 0.1 s a frame, 8 times over; a phase without children shows its own
// "src" for 10 s and, 3 s later, stops every action of the widget. All phases run side by side.
// The widget's own picture loads as a UnitSprite's does, then takes "Opacity" (an integer 0 to
// 255) and "Modulate" (1 additive, 2 multiply). GL thread.

#include <string>

#include "uicontrol/BaseSprite.h"

class UnitSequenceSprite : public BaseSprite {
 public:
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr unsigned kFrameLoops = 8;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kSingleShowSeconds = 10;
    static constexpr float kSingleTailSeconds = 3;

    static UnitSequenceSprite* create(engine::Node* parent, const TiXmlElement* element);
    UnitSequenceSprite(engine::Node* parent, const TiXmlElement* element);
    std::string className() const override { return "UnitSequenceSprite"; }

    using BaseSprite::initWithFile;
    bool initWithFile(const std::string& path) override;
    // The rectangle of writable folder plus path.
    bool initWithFile(const std::string& path, const engine::Rect& rect) override;

    // Runs one phase for first and each sibling element after it. A missing picture gives an
    // empty frame; the phase still runs. Returns 1.
    int start(const TiXmlElement* first);

    // Action callbacks: remove the node from its parent with clean-up; stop the node's actions.
    void removeSelf(engine::Node* node);
    void stopSelf(engine::Node* node);
};
