/*
 * Turns draw requests in node units into quads in target pixels. The public draw calls prepare a
 * premultiplied tint and a map from quad space to pixels, then pass through drawTextureQuad or
 * fillQuad, which count the quad and either rasterise it at once or hold it for later. Each quad
 * takes along the clip in force when it is submitted, so later scissor changes do not affect held
 * draws. Scissor rectangles are converted to whole pixels when set and stay in pixels, with a
 * stack for nesting.
 */
#include "engine/Renderer.h"

#include <cmath>

#include "engine/Texture.h"

namespace engine {

namespace {

float positiveOr1(float v) {
    // Zero, negative, infinite and NaN scales all become 1, so toPoints and sizeInPoints can
    // divide by the scale.
    return std::isfinite(v) && v > 0 ? v : 1.0f;
}

}  // namespace

void premultipliedTint(const Color3B& color, std::uint8_t opacity, std::uint8_t out[4]) {
    // Adding 127 rounds to nearest: 50 at opacity 100 gives 5127 / 255 = 20. Opacity 0 gives 0 in
    // all four bytes.
    out[0] = static_cast<std::uint8_t>((color.r * unsigned{opacity} + 127) / 255);
    out[1] = static_cast<std::uint8_t>((color.g * unsigned{opacity} + 127) / 255);
    out[2] = static_cast<std::uint8_t>((color.b * unsigned{opacity} + 127) / 255);
    out[3] = opacity;
}

Renderer::Renderer(Canvas& target, float scaleX, float scaleY, Mode mode)
    : target_(target), scaleX_(positiveOr1(scaleX)), scaleY_(positiveOr1(scaleY)), mode_(mode) {}

Renderer::~Renderer() {
    // Held draws reach the canvas here, so the canvas must outlive the renderer.
    flush();
}

Canvas& Renderer::canvas() {
    flush();
    return target_;
}

void Renderer::flush() {
    if (!held_.empty()) held_.drawInto(target_);
}

void Renderer::drawTextureQuad(const Texture& texture, const TexturedQuad& quad, const QuadMap& map,
                               BlendFunc blend) {
    // Counted on submission, so a quad that the clip hides entirely counts too.
    ++quads_;
    if (mode_ == Mode::Banded)
        held_.addTexture(texture, quad, map, blend, clip());
    else
        target_.drawTexture(texture.sampler(), quad, map, blend, clip());
}

void Renderer::fillQuad(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                        BlendFunc blend) {
    ++quads_;
    if (mode_ == Mode::Banded)
        held_.addFill(width, height, color, map, blend, clip());
    else
        target_.fillQuad(width, height, color, map, blend, clip());
}

Size Renderer::sizeInPoints() const {
    return {target_.width() / scaleX_, target_.height() / scaleY_};
}

QuadMap Renderer::mapFor(const AffineTransform& w) const {
    // World (x right, y up) to pixels (x right, y down from the top row).
    QuadMap m;
    // The y terms are negated and measured up from the last row: on a target 100 pixels high at
    // scale 2, an origin at world y 10 lands at pixel y 100 - 20 = 80.
    m.a = double(scaleX_) * w.a;
    m.c = double(scaleX_) * w.c;
    m.tx = double(scaleX_) * w.tx;
    m.b = -double(scaleY_) * w.b;
    m.d = -double(scaleY_) * w.d;
    m.ty = target_.height() - double(scaleY_) * w.ty;
    return m;
}

void Renderer::drawTexture(const Texture& texture, const Rect& texelRect, const Size& quadSize,
                           const AffineTransform& world, const Color3B& color, std::uint8_t opacity,
                           BlendFunc blend, bool flipX, bool flipY) {
    drawTextureAt(texture, texelRect, Vec2(), quadSize, world, color, opacity, blend, flipX, flipY);
}

void Renderer::drawTextureAt(const Texture& texture, const Rect& texelRect, const Vec2& origin,
                             const Size& quadSize, const AffineTransform& world, const Color3B& color,
                             std::uint8_t opacity, BlendFunc blend, bool flipX, bool flipY) {
    // Zero opacity makes the tint all zeros, so the quad is dropped before it is counted; under
    // modulate it is still drawn.
    if (opacity == 0 && blend != BlendFunc::modulate()) return;
    TexturedQuad quad;
    quad.width = quadSize.width;
    quad.height = quadSize.height;
    quad.rectX = texelRect.origin.x;
    quad.rectY = texelRect.origin.y;
    quad.rectWidth = texelRect.size.width;
    quad.rectHeight = texelRect.size.height;
    quad.flipX = flipX;
    quad.flipY = flipY;
    premultipliedTint(color, opacity, quad.tint);
    drawTextureQuad(texture, quad, mapFor(world.translated(origin.x, origin.y)), blend);
}

void Renderer::drawRotatedTextureAt(const Texture& texture, const Rect& texelRect, const Vec2& origin,
                                    const Size& quadSize, const AffineTransform& world, const Color3B& color,
                                    std::uint8_t opacity, BlendFunc blend, bool flipX, bool flipY) {
    // The stored picture is the shown one turned clockwise; draw the stored rectangle upright in
    // a space turned back: shown (u, v) = (w - v', u') for stored (u', v'), so the stored
    // quad is quadSize.height wide and quadSize.width high.
    AffineTransform turn = AffineTransform::make(0, 1, -1, 0, quadSize.width, 0);
    // The turn applies first, then the placement. For a shown size of 30 x 20 the stored quad is
    // 20 x 30: its corner (0, 0) goes to (30, 0) and its corner (20, 30) to (0, 20).
    AffineTransform placed = turn.then(world.translated(origin.x, origin.y));
    // Flips act on the shown picture: a shown x-flip is a stored y-flip and the other way round.
    drawTexture(texture, texelRect, Size(quadSize.height, quadSize.width), placed, color, opacity, blend,
                flipY, flipX);
}

void Renderer::drawSolidRect(const Rect& rect, const AffineTransform& world, const Color3B& color,
                             std::uint8_t opacity, BlendFunc blend) {
    std::uint8_t tint[4];
    premultipliedTint(color, opacity, tint);
    fillQuad(rect.size.width, rect.size.height, tint, mapFor(world.translated(rect.origin.x, rect.origin.y)),
             blend);
}

void Renderer::drawLine(const Vec2& from, const Vec2& to, const AffineTransform& world, const Color3B& color,
                        std::uint8_t opacity, float widthInPixels) {
    // The end points are transformed before the quad is built, so the line's width stays in pixels
    // whatever the world scale.
    Vec2 a = world.apply(from), b = world.apply(to);
    // In pixel space a line is a thin quad along the segment.
    double ax = a.x * double(scaleX_), ay = target_.height() - a.y * double(scaleY_);
    double bx = b.x * double(scaleX_), by = target_.height() - b.y * double(scaleY_);
    double dx = bx - ax, dy = by - ay;
    double len = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction and would divide by zero below; NaN and infinite
    // lengths stop here too.
    if (!(len > 0) || !std::isfinite(len)) return;
    double w = std::max(1.0, double(widthInPixels));
    double nx = -dy / len, ny = dx / len;
    QuadMap m;
    m.a = dx / len;
    m.b = dy / len;
    m.c = nx;
    m.d = ny;
    // Moving back half the width along the normal centres the quad on the segment: from pixel (10,
    // 50) to (30, 50) with width 1, it starts at (10, 49.5) and covers y 49.5 to 50.5.
    m.tx = ax - nx * w / 2;
    m.ty = ay - ny * w / 2;
    std::uint8_t tint[4];
    premultipliedTint(color, opacity, tint);
    fillQuad(len, w, tint, m, BlendFunc::normal());
}

PixelRect Renderer::toPixels(const Rect& r) const {
    // Edges are rounded, not sizes, so rectangles that touch in points also touch in pixels. At
    // scale 1.5, x from 1 to 3 becomes 2 to 5, and a neighbour starting at 3 starts at pixel 5.
    const double x0 = std::round(double(r.minX()) * scaleX_), x1 = std::round(double(r.maxX()) * scaleX_);
    const double top = target_.height() - std::round(double(r.maxY()) * scaleY_);
    const double bottom = target_.height() - std::round(double(r.minY()) * scaleY_);
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    auto clampInt = [](double v) { return static_cast<int>(std::max(-1e9, std::min(1e9, v))); };
    PixelRect p;
    p.x = clampInt(std::min(x0, x1));
    p.y = clampInt(std::min(top, bottom));
    p.width = clampInt(std::fabs(x1 - x0));
    p.height = clampInt(std::fabs(bottom - top));
    return p;
}

Rect Renderer::toPoints(const PixelRect& p) const {
    return Rect(p.x / scaleX_, (target_.height() - p.y - p.height) / scaleY_, p.width / scaleX_,
                p.height / scaleY_);
}

Rect Renderer::scissorRect() const {
    // Gives the rectangle snapped to pixels, which can differ slightly from the one that was set:
    // 1 to 3 at scale 1.5 reads back as about 1.33 to 3.33.
    return toPoints(clip());
}

void Renderer::setScissorRect(const Rect& worldRect) {
    // The stack is left alone, so a later popScissor still restores what the matching push saved.
    scissorEnabled_ = true;
    scissorPixels_ = toPixels(worldRect);
    if (scissorPixels_.width < 0) scissorPixels_.width = 0;
    if (scissorPixels_.height < 0) scissorPixels_.height = 0;
}

void Renderer::disableScissor() {
    scissorEnabled_ = false;
}

void Renderer::pushScissor(const Rect& worldRect) {
    // The flag is saved with the rectangle, so a push made while the scissor was off returns to
    // off.
    scissorStack_.push_back({scissorEnabled_, scissorPixels_});
    PixelRect wanted = toPixels(worldRect);
    scissorPixels_ =
        scissorEnabled_ ? wanted.intersection(scissorPixels_) : wanted.intersection(target_.bounds());
    // A negative size becomes 0, keeping the clip empty when the rectangles do not overlap.
    if (scissorPixels_.width < 0) scissorPixels_.width = 0;
    if (scissorPixels_.height < 0) scissorPixels_.height = 0;
    scissorEnabled_ = true;
}

void Renderer::popScissor() {
    // A pop without a matching push turns the scissor off.
    if (scissorStack_.empty()) {
        scissorEnabled_ = false;
        return;
    }
    ScissorState s = scissorStack_.back();
    scissorStack_.pop_back();
    scissorEnabled_ = s.enabled;
    scissorPixels_ = s.pixels;
}

}  // namespace engine
