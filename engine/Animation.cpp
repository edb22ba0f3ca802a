/*
 * Holds the retained frames of an animation and derives its running time from them.
 */
#include "engine/Animation.h"

namespace engine {

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops) {
    return makeAutoreleased<Animation>(frames, delayPerFrame, loops);
}

// A negative or NaN delay becomes 0, so duration() is never negative.
Animation::Animation(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops)
    : delayPerFrame_(delayPerFrame > 0 ? delayPerFrame : 0), loops_(loops) {
    for (Ref* frame : frames) {
        if (frame) frames_.emplace_back(frame);
    }
}

float Animation::duration() const {
    // Skipped null frames add no time: 4 kept frames at 0.5 for 3 loops give 6.
    return delayPerFrame_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
}

}  // namespace engine
