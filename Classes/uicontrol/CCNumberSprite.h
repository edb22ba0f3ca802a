#pragma once
// A number or a short text built of one picture per character ("<prefix><digit>.png",
// "<prefix><character>.png"), from the sprite-frame cache or from the writable folder: damage
// numbers, stage and combo counters. The node's children are the character sprites, in the
// order they were made. A picture that is missing leaves an empty sprite of no width. GL thread.

#include <string>

#include "engine/Node.h"

class CCNumberSprite : public engine::Node {
 public:
    std::string className() const override { return "CCNumberSprite"; }

    // The digits from the least significant, laid out right to left around their centres: the
    // units digit centred at x = 0, each further digit half its own width plus half its right
    // neighbour's width further left (y = 0). A number of 0 or less gives an empty node.
    static CCNumberSprite* numberSpriteWithNumber(long long number, const std::string& prefix, bool fromSpriteFrames);
    // Each character in order. Alignment 0: left to right from x = 0 (each character touching the
    // previous one); 1: the same row ending at x = 0; 2: the same row centred on x = 0.
    static CCNumberSprite* numberSpriteWithString(const std::string& text, const std::string& prefix, int alignment,
                                                  bool fromSpriteFrames);
};
