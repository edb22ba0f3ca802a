/*
 * Builds a row of character sprites under one node, from a number or a text. Both builders load
 * pictures through the same helper and space them by scaled width, so characters of unequal width
 * still touch.
 */
#include "uicontrol/CCNumberSprite.h"

#include <vector>

#include "engine/Sprite.h"
#include "uicontrol/BaseSprite.h"

namespace {

engine::Sprite* characterSprite(const std::string& name, bool fromSpriteFrames) {
    return fromSpriteFrames ? engine::Sprite::createWithSpriteFrameName(name)
                            : engine::Sprite::create(writablePath(name));
}

float widthOf(const engine::Node* node) {
    return node->contentSize().width * node->scaleX();
}

}  // namespace

CCNumberSprite* CCNumberSprite::numberSpriteWithNumber(long long number, const std::string& prefix,
                                                       bool fromSpriteFrames) {
    CCNumberSprite* node = engine::makeNode<CCNumberSprite>();
    if (number <= 0) return node;
    float x = 0;
    const engine::Sprite* right = nullptr;
    for (long long rest = number; rest > 0; rest /= 10) {
        const int digit = static_cast<int>(rest % 10);
        engine::Sprite* sprite = characterSprite(prefix + std::to_string(digit) + ".png", fromSpriteFrames);
        // Positions are sprite centres, hence the two half widths: for 12, with a 2 that is 20
        // wide and a 1 that is 10 wide, the 1 lands at x = -15.
        if (right) x -= widthOf(right) / 2 + widthOf(sprite) / 2;
        sprite->setPosition(x, 0);
        node->addChild(sprite);
        right = sprite;
    }
    return node;
}

CCNumberSprite* CCNumberSprite::numberSpriteWithString(const std::string& text, const std::string& prefix,
                                                       int alignment, bool fromSpriteFrames) {
    CCNumberSprite* node = engine::makeNode<CCNumberSprite>();
    float width = 0;
    for (char c : text) {
        engine::Sprite* sprite = characterSprite(prefix + std::string(1, c) + ".png", fromSpriteFrames);
        const float w = widthOf(sprite);
        sprite->setPosition(width + w / 2, 0);
        width += w;
        node->addChild(sprite);
    }
    // The full width is known only after the loop, so alignment is a second pass: a row 60 wide
    // moves by -60 for 1, by -30 for 2, and stays put for other values.
    const float shift = alignment == 1 ? -width : alignment == 2 ? -width / 2 : 0;
    if (shift != 0) {
        for (engine::Node* child : node->children()) child->setPosition(child->position().x + shift, 0);
    }
    return node;
}
