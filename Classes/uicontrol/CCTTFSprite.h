#pragma once
// A text baked with up to two coloured copies behind it (an outline and a shadow) into one
// sprite, in the language's default font. GL thread.

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class Sprite;
}

class CCTTFSprite : public engine::Node {
 public:
    // The text at size points (divided by the content scale factor) in colour; a copy in
    // secondColour offset by (secondDx, secondDy) and then one in firstColour offset by (firstDx,
    // firstDy) are drawn behind it, each only when both of its offsets are non-zero. The result
    // is a new autoreleased sprite of the text's size showing the picture the right way up.
    static engine::Sprite* initSpriteTTFWithString(const std::string& text, float size, const engine::Color3B& colour,
                                                   const engine::Color3B& firstColour, int firstDx, int firstDy,
                                                   const engine::Color3B& secondColour, int secondDx, int secondDy);
};
