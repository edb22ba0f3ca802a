/*
 * Draws nodes into a canvas through a short-lived renderer, then copies the canvas with its rows
 * reversed into a texture that a sprite shows. The canvas is the master copy: images are read from
 * it, and the texture catches up when a pass ends or when a clear happens outside one. Until
 * initWithWidthAndHeight has sized the canvas, begin, visitNode and newImage return early.
 */
#include "engine/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Image.h"
#include "engine/RenderScale.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

std::uint8_t unit(float v) {
    // The negated comparison also catches NaN, which would otherwise reach lround. 0.5 gives
    // 127.5, rounded to 128.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

}  // namespace

RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->init() || !rt->initWithWidthAndHeight(width, height)) {
        // A new object has one owner, so this release destroys it at once; the pool never sees it.
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    const float scale = contentScaleFactor();
    const long long pw = std::llround(width * double(scale)), ph = std::llround(height * double(scale));
    // The sides are checked before the product, which in long long cannot overflow once they are
    // within the limit.
    if (width <= 0 || height <= 0 || pw <= 0 || ph <= 0 || pw > Image::kMaxSide || ph > Image::kMaxSide ||
        pw * ph > Image::kMaxPixels) {
        return false;
    }
    canvas_.resize(static_cast<int>(pw), static_cast<int>(ph));
    // The new texture already counts one owner; adopting takes that one over, where a plain RefPtr
    // would retain again and leak it.
    texture_ = RefPtr<Texture>::adopt(new Texture());
    updateTexture();
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlipY(true);
    sprite_->setAnchorPoint(Vec2(0, 0));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::begin() {
    if (canvas_.width() == 0) return;
    const float scale = contentScaleFactor();
    renderer_ = std::make_unique<Renderer>(canvas_, scale, scale);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::visitNode(Node* node) {
    if (!node || canvas_.width() == 0) return;
    // Inside a pass the open renderer is reused and left open, so several nodes can share one
    // texture update.
    const bool own = !renderer_;
    if (own) begin();
    node->visit(*renderer_, AffineTransform::identity());
    if (own) end();
}

void RenderTexture::end() {
    // The renderer goes first because its destructor flushes into the canvas that is copied next.
    renderer_.reset();
    updateTexture();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const std::uint8_t alpha = unit(a);
    const auto pre = [alpha](float c) {
        // Adding 127 rounds to nearest: a component of 50 with alpha 100 gives 5127 / 255 = 20,
        // where plain division would give 19.
        return static_cast<std::uint8_t>((unit(c) * unsigned{alpha} + 127) / 255);
    };
    canvas_.clear(pre(r), pre(g), pre(b), alpha);
    // During a pass the copy is left to end().
    if (!renderer_) updateTexture();
}

void RenderTexture::updateTexture() {
    if (!texture_ || canvas_.width() == 0) return;
    // Stored bottom row first, as a frame buffer holds it.
    const std::size_t rowBytes = static_cast<std::size_t>(canvas_.width()) * 4;
    std::vector<std::uint8_t> flipped(canvas_.pixels().size());
    for (int y = 0; y < canvas_.height(); ++y) {
        // With three rows, row 0 lands in row 2 and row 1 stays in place.
        std::memcpy(&flipped[static_cast<std::size_t>(canvas_.height() - 1 - y) * rowBytes],
                    &canvas_.pixels()[static_cast<std::size_t>(y) * rowBytes], rowBytes);
    }
    texture_->initWithPremultipliedPixels(canvas_.width(), canvas_.height(), std::move(flipped));
}

Image* RenderTexture::newImage() const {
    if (canvas_.width() == 0) return nullptr;
    // Works on a copy, since the canvas itself must stay premultiplied for further drawing.
    std::vector<std::uint8_t> pixels = canvas_.pixels();
    unpremultiplyAlpha(pixels);
    Image* image = Image::create();
    if (!image->initWithRGBA(canvas_.width(), canvas_.height(), std::move(pixels))) return nullptr;
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    Image* image = newImage();
    return image && image->saveToFile(path);
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    // The picture is drawn first, then any children of the render texture node.
    AffineTransform world = nodeToParentTransform().then(parentTransform);
    if (sprite_) sprite_->visit(renderer, world);
    Node::visit(renderer, parentTransform);
}

}  // namespace engine
