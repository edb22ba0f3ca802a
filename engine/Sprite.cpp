/*
 * Turns a file, texture, rectangle or sprite frame into the values that draw() hands to the
 * renderer. The create functions that take a source run the matching init function, and each of
 * these leads to initWithTexture with a rectangle, which resets the look, stores the texture and
 * calls setTextureRect. A sprite frame then passes through setDisplayFrame too, for its trim
 * offset and untrimmed size. The drawing offset is derived from the rectangle, the content size,
 * the flips and unflippedOffset_, so unflippedOffset_ has to be set before setTextureRect runs.
 */
#include "engine/Sprite.h"

#include "engine/RenderScale.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// The answer of initialise is dropped on purpose: a failed load still yields a sprite, just an
// empty one. Null comes back only when makeNode gives none.
template <class F>
Sprite* makeSprite(F&& initialise) {
    Sprite* sprite = makeNode<Sprite>();
    if (sprite) initialise(sprite);
    return sprite;
}

}  // namespace

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return makeNode<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite* s) { s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite* s) { s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    return Node::init();
}

// Sets the flips directly, without updateOffsetPosition; initWithTexture calls setTextureRect
// afterwards, which recomputes the offset.
void Sprite::resetLook() {
    flipX_ = flipY_ = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setColor(Color3B::white());
    setOpacity(255);
    blend_ = BlendFunc::normal();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = TextureCache::instance().addImage(file);
    // Returning before initWithTexture leaves the current picture and look untouched.
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = TextureCache::instance().addImage(file);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->contentSize()));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    resetLook();
    // Clears the trim offset of an earlier frame, which would otherwise shift the new picture.
    unflippedOffset_ = Vec2();
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->texture()) return false;
    if (!initWithTexture(frame->texture(), frame->rect(), frame->isRotated())) return false;
    // initWithTexture took the rectangle's size as content size and no offset; this second step
    // puts in the frame's untrimmed size and trim offset.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// The trim offset is measured between centres, while the result is the rectangle's lower-left
// corner inside the content. With content 100x80, rectangle 60x40 and offset (5, -3) it gives (5 +
// 20, -3 + 20) = (25, 17); flipped in X, (15, 17). The unflipped value is kept so that flipping
// twice returns to the start.
void Sprite::updateOffsetPosition() {
    Vec2 offset = unflippedOffset_;
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    offsetPosition_ = Vec2(offset.x + (contentSize().width - rect_.size.width) / 2,
                           offset.y + (contentSize().height - rect_.size.height) / 2);
}

// A null frame changes nothing, but a frame without a texture clears the picture and still sets
// the rectangle and content size.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    unflippedOffset_ = frame->offset();
    if (frame->texture() != texture_.get()) texture_ = frame->texture();
    setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Rotation, trim offset and untrimmed size are not compared.
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_;
}

SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(texture_.get(), rect_, rectRotated_, unflippedOffset_, contentSize());
}

void Sprite::displayAnimationFrame(Ref* frame, std::size_t) {
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) {
        setDisplayFrame(spriteFrame);
    } else if (auto* texture = dynamic_cast<Texture*>(frame)) {
        // A whole picture has no trim, so the offset of a preceding trimmed frame must go. A null
        // frame or one of another type matches neither cast and leaves the sprite as it is.
        unflippedOffset_ = Vec2();
        texture_ = texture;
        setTextureRect(Rect(Vec2(), texture->contentSize()));
    }
}

void Sprite::setFlipX(bool flip) {
    flipX_ = flip;
    updateOffsetPosition();
}

void Sprite::setFlipY(bool flip) {
    flipY_ = flip;
    updateOffsetPosition();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const float scale = contentScaleFactor();
    if (rectRotated_) {
        // rect_ holds the upright size, so width and height swap to cover the turned area in the
        // atlas. At scale 2, a rectangle at (10, 20) of 60x40 points reads 80x120 texels from (20,
        // 40), yet is drawn 60x40 points large.
        Rect texels(rect_.origin * scale, Size(rect_.size.height, rect_.size.width) * scale);
        renderer.drawRotatedTextureAt(*texture_, texels, offsetPosition_, rect_.size, world, color(),
                                      opacity(), blend_, flipX_, flipY_);
        return;
    }
    Rect texels(rect_.origin * scale, rect_.size * scale);
    renderer.drawTextureAt(*texture_, texels, offsetPosition_, rect_.size, world, color(), opacity(), blend_,
                           flipX_, flipY_);
}

}  // namespace engine
