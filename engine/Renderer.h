#pragma once
// The software compositor that nodes draw through. It owns the mapping from world points (the
// GL design space: y up, origin at the lower left) to the pixels of a target canvas, and the
// scissor state, and turns a node's draw request (a textured or solid quad in the node's own
// space, its world transform, colour, opacity and blend function) into canvas pixels.
//
// Scissor rectangles are given in world points, as the platform's "scissor in points" takes
// them; pushScissor intersects with the rectangle already in force (nested clipping), and
// popScissor restores it. Disabled scissor means the whole target.
//
// Node::draw overrides call it with the world transform they are given: a sprite draws its
// texture rectangle with drawTextureAt, a colour layer its content rectangle with
// drawSolidRect(Rect(Vec2(), contentSize()), world, color(), opacity()).
//
// One renderer draws one frame (or one render texture pass); it does not own the canvas.
// A banded renderer holds its draws back and rasterises them a band of rows at a time (see
// DrawList), which is much faster for a whole frame; the pixels are the same. Its canvas is up
// to date after flush(), when canvas() is asked for, and once the renderer is gone.
// GL thread.

#include <cstdint>
#include <vector>

#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/Geometry.h"

namespace engine {

class Texture;

class Renderer {
 public:
    enum class Mode { Immediate, Banded };

    // Draws into target; one world point is scaleX x scaleY pixels. A scale that is not a
    // positive number counts as 1.
    Renderer(Canvas& target, float scaleX, float scaleY, Mode mode = Mode::Immediate);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The target, with every draw so far in it.
    Canvas& canvas();
    // Draws what a banded renderer holds; nothing to do for an immediate one.
    void flush();
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // The target's size in world points.
    Size sizeInPoints() const;

    // A textured quad of quadSize (node units) showing the texel rectangle texelRect of the
    // texture (pixels, origin at the top-left of the picture; it may exceed the picture, which
    // then repeats or clamps by the texture's wrapping), its corner (0, 0) at the node's origin.
    // color and opacity are straight values; they multiply the texels.
    void drawTexture(const Texture& texture, const Rect& texelRect, const Size& quadSize,
                     const AffineTransform& world, const Color3B& color, std::uint8_t opacity,
                     BlendFunc blend, bool flipX = false, bool flipY = false);
    // The same with the quad placed at origin (node units) instead of (0, 0).
    void drawTextureAt(const Texture& texture, const Rect& texelRect, const Vec2& origin,
                       const Size& quadSize, const AffineTransform& world, const Color3B& color,
                       std::uint8_t opacity, BlendFunc blend, bool flipX = false, bool flipY = false);
    // A texture whose picture is stored turned a quarter turn clockwise (sprite-sheet frames
    // marked rotated): texelRect is the stored rectangle (its width is the shown height).
    void drawRotatedTextureAt(const Texture& texture, const Rect& texelRect, const Vec2& origin,
                              const Size& quadSize, const AffineTransform& world, const Color3B& color,
                              std::uint8_t opacity, BlendFunc blend, bool flipX = false, bool flipY = false);
    // A rectangle of one colour (straight colour and opacity) at rect in node units.
    void drawSolidRect(const Rect& rect, const AffineTransform& world, const Color3B& color,
                       std::uint8_t opacity, BlendFunc blend = BlendFunc::normal());
    // A line of width pixels (at least one) between two points in node units.
    void drawLine(const Vec2& from, const Vec2& to, const AffineTransform& world, const Color3B& color,
                  std::uint8_t opacity, float widthInPixels = 1);

    // --- Scissor ---------------------------------------------------------------------------
    bool isScissorEnabled() const { return scissorEnabled_; }
    // The rectangle in force (world points); the whole target when disabled.
    Rect scissorRect() const;
    // Sets (and enables) the scissor rectangle, replacing any other.
    void setScissorRect(const Rect& worldRect);
    void disableScissor();
    // Intersects worldRect with the rectangle in force and makes that current (an empty
    // intersection clips everything); popScissor returns to the state before the push.
    void pushScissor(const Rect& worldRect);
    void popScissor();

    // Number of quads drawn so far (a cheap measure for traces and benchmarks).
    std::size_t quadCount() const { return quads_; }

 private:
    QuadMap mapFor(const AffineTransform& world) const;
    PixelRect clip() const { return scissorEnabled_ ? scissorPixels_ : target_.bounds(); }
    PixelRect toPixels(const Rect& worldRect) const;
    Rect toPoints(const PixelRect& pixels) const;

    struct ScissorState {
        bool enabled;
        PixelRect pixels;
    };

    void drawTextureQuad(const Texture& texture, const TexturedQuad& quad, const QuadMap& map,
                         BlendFunc blend);
    void fillQuad(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                  BlendFunc blend);

    Canvas& target_;
    float scaleX_;
    float scaleY_;
    Mode mode_;
    DrawList held_;
    bool scissorEnabled_ = false;
    PixelRect scissorPixels_;
    std::vector<ScissorState> scissorStack_;
    std::size_t quads_ = 0;
};

// The colour (straight) and opacity as a premultiplied tint.
void premultipliedTint(const Color3B& color, std::uint8_t opacity, std::uint8_t out[4]);

}  // namespace engine
