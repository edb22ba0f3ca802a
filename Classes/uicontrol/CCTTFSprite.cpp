/*
 * Draws a text label into an off-screen texture up to three times and hands back one sprite
 * showing the result. The copies and the face share the label's texture and differ only in colour
 * and position. Painting order decides what covers what: second copy, first copy, then the face on
 * top.
 */
#include "uicontrol/CCTTFSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/LabelTTF.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "uicontrol/BaseLabelTTF.h"
#include "uicontrol/BaseSprite.h"

engine::Sprite* CCTTFSprite::initSpriteTTFWithString(const std::string& text, float size, const engine::Color3B& colour,
                                                     const engine::Color3B& firstColour, int firstDx, int firstDy,
                                                     const engine::Color3B& secondColour, int secondDx, int secondDy) {
    // A size of 24 at a content scale of 2 gives a 12 point font. The lower bounds prevent a
    // division by zero and a font below 1 point.
    const float fontSize = std::max(1.0f, size / std::max(contentScale(), 1e-6f));
    engine::RefPtr<engine::LabelTTF> label(engine::LabelTTF::create(text, currentDefaultFont(), fontSize));
    const engine::Size box = label->contentSize();
    // Rounded up so that a fractional box is not cut off, and at least 1 so that an empty text
    // still gets a valid target.
    const int w = std::max(1, static_cast<int>(std::ceil(box.width)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height)));
    engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(w, h));
    engine::RefPtr<engine::Sprite> copy(engine::Sprite::createWithTexture(label->texture()));
    engine::RefPtr<engine::Sprite> face(engine::Sprite::createWithTexture(label->texture()));
    // The copies start from a whole-number centre, the face from the exact half: at a width of 41
    // that is 20 against 20.5.
    const float cx = std::floor(static_cast<float>(w) / 2);
    const float cy = std::floor(static_cast<float>(h) / 2);

    target->beginWithClear(0, 0, 0, 0);
    if (secondDx != 0 && secondDy != 0) {
        copy->setColor(secondColour);
        copy->setPosition(cx + static_cast<float>(secondDx), cy + static_cast<float>(secondDy));
        target->visitNode(copy.get());
    }
    if (firstDx != 0 && firstDy != 0) {
        copy->setColor(firstColour);
        copy->setPosition(cx + static_cast<float>(firstDx), cy + static_cast<float>(firstDy));
        target->visitNode(copy.get());
    }
    face->setColor(colour);
    if (face->texture()) face->texture()->setAliasTexParameters();
    face->setPosition(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
    target->visitNode(face.get());
    target->end();

    engine::Sprite* baked = engine::Sprite::createWithTexture(target->texture());
    // The render texture's picture is stored upside down.
    baked->setFlipY(true);
    return baked;
}
