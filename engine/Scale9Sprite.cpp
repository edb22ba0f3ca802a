/*
 * Draws a rectangle of a texture as a grid of three by three cells, so that the corners keep their
 * size while the edges stretch along one axis and the middle along both. The init methods set the
 * texture, the sliced rectangle and the cap insets; draw works out the cells afresh from these and
 * the preferred size, so a change to any of them needs no rebuild. Sizes stay in points until draw
 * multiplies the source cells by the content scale factor.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/RenderScale.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Scale9Sprite::Scale9Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Scale9Sprite* s = makeNode<Scale9Sprite>();
    // The node is returned even if the file gives no texture; draw then returns at once.
    if (s) s->initWithFile(file, rect, capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* s = makeNode<Scale9Sprite>();
    if (s && frame) s->initWithTexture(frame->texture(), frame->rect(), capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name), capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect, capInsets);
}

bool Scale9Sprite::initWithTexture(Texture* texture, const Rect& rect, const Rect& capInsets) {
    if (!texture) return false;
    texture_ = texture;
    // A rectangle without a positive width and height selects the whole texture.
    rect_ = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2(), texture->contentSize());
    capInsets_ = capInsets;
    // Starts at the natural size, replacing any preferred size set before.
    setPreferredSize(rect_.size);
    return true;
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    preferredSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    Node::setContentSize(preferredSize_);
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Kept in step with setPreferredSize, so sizing the node through either call stretches the
    // picture; negative sides become 0.
    preferredSize_ = Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    Node::setContentSize(preferredSize_);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
}

Rect Scale9Sprite::centre() const {
    const float w = rect_.size.width, h = rect_.size.height;
    // Only insets that are all zero mean thirds: a 30 x 60 rectangle then has its middle cell at
    // (10, 20), sized 10 x 20.
    if (capInsets_.size.width == 0 && capInsets_.size.height == 0 && capInsets_.origin.x == 0 &&
        capInsets_.origin.y == 0) {
        return Rect(w / 3, h / 3, w / 3, h / 3);
    }
    // The far edge is clamped from the near one up, so the middle never has a negative size. In a
    // width of 30, insets at x 10 with width 40 give 10 to 30, leaving no right column.
    float x0 = std::clamp(capInsets_.minX(), 0.0f, w), x1 = std::clamp(capInsets_.maxX(), x0, w);
    float y0 = std::clamp(capInsets_.minY(), 0.0f, h), y1 = std::clamp(capInsets_.maxY(), y0, h);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

float Scale9Sprite::insetLeft() const {
    return centre().minX();
}
float Scale9Sprite::insetTop() const {
    return centre().minY();
}
float Scale9Sprite::insetRight() const {
    return rect_.size.width - centre().maxX();
}
float Scale9Sprite::insetBottom() const {
    return rect_.size.height - centre().maxY();
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || preferredSize_.width <= 0 || preferredSize_.height <= 0) return;
    const Rect c = centre();
    // Source bands, left to right and top to bottom, in points of the sliced rectangle.
    const float srcX[4] = {0, c.minX(), c.maxX(), rect_.size.width};
    const float srcY[4] = {0, c.minY(), c.maxY(), rect_.size.height};
    float left = srcX[1], right = srcX[3] - srcX[2];
    float top = srcY[1], bottom = srcY[3] - srcY[2];
    const float width = preferredSize_.width, height = preferredSize_.height;
    // When the side columns do not fit, both shrink by one factor and the middle vanishes: 10 + 10
    // in a width of 15 gives 7.5 each. Rows do the same below, independently.
    if (left + right > width && left + right > 0) {
        const float k = width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > height && top + bottom > 0) {
        const float k = height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Destination bands: x left to right, y from the top edge down (node space is y up).
    const float dstX[4] = {0, left, width - right, width};
    const float dstYTop[4] = {0, top, height - bottom, height};
    const float scale = contentScaleFactor();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            const float dw = dstX[col + 1] - dstX[col], dh = dstYTop[row + 1] - dstYTop[row];
            // Empty cells are skipped, such as the middle after shrinking or a side with no inset.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            Rect texels((rect_.origin.x + srcX[col]) * scale, (rect_.origin.y + srcY[row]) * scale,
                        sw * scale, sh * scale);
            // Rows count down from the top, but a quad is placed by its lower left corner with y
            // up: at height 100 with a top band of 20, row 0 starts at y 80 and row 2 at y 0.
            Vec2 origin(dstX[col], height - dstYTop[row + 1]);
            renderer.drawTextureAt(*texture_, texels, origin, Size(dw, dh), world, color(), opacity(),
                                   blend_);
        }
    }
}

}  // namespace engine
