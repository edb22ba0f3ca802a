#pragma once
// A frame animation from a list of pictures, played once (then the sprite removes itself) or for
// ever, with additive (source alpha, one) or normal (one, one minus source alpha) blending set
// again before every draw. Made in code by the battle and the replays. GL thread.

#include <string>
#include <vector>

#include "engine/Sprite.h"

class CCSequenceSprite : public engine::Sprite {
 public:
    // An initialised, autoreleased sprite.
    static CCSequenceSprite* node();
    std::string className() const override { return "CCSequenceSprite"; }

    // One frame per picture, each lasting frameTime seconds (a negative time counts as 0): from
    // the sprite-frame cache by the name after the path's last '/' when fromSpriteFrames, else the
    // whole picture at the path below the writable folder; pictures that cannot be found are left
    // out. Looping: hidden for the delay, then shown, repeating for ever; answers -1. Once: waits
    // for the delay, plays the frames once and removes itself; answers the frames' length.
    // Without any frame nothing plays and the answer is 0.
    float StartAnimation(float delay, const std::vector<std::string>& pictures, float frameTime, bool additive,
                         bool fromSpriteFrames, bool loop);

    // The end callback: removes node from its parent with clean-up.
    void removeSelf(engine::Node* node);

    bool isAdditive() const { return m_bAdditive; }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world) override;

 private:
    bool m_bAdditive = false;
};
