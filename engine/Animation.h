#pragma once
// A frame animation: an ordered list of frames and the time each is shown. The engine does not
// know what a frame is; Animate hands each one to Node::displayAnimationFrame, which sprites
// override to show their sprite frames. GL thread only.

#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Animation : public Ref {
 public:
    // Frames are retained; null frames are skipped. Returns an autoreleased animation.
    static Animation* create(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops = 1);
    Animation(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops);

    const std::vector<RefPtr<Ref>>& frames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }
    float delayPerFrame() const { return delayPerFrame_; }
    unsigned loops() const { return loops_; }
    // Frames x delay x loops.
    float duration() const;

 private:
    std::vector<RefPtr<Ref>> frames_;
    float delayPerFrame_;
    unsigned loops_;
};

}  // namespace engine
