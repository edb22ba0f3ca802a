#pragma once
// The compositor's raster core: an RGBA8 pixel buffer (rows from the top) and the two
// primitives everything is drawn with: a textured quad and a solid quad, each placed by an
// affine map from the quad's own space into pixels, blended with a GL-style blend function
// and clipped to a pixel rectangle. Pixel centres decide coverage (no edge anti-aliasing),
// as a GPU rasteriser does. Colours in the buffer and in textures are premultiplied by alpha.
// A Canvas is a plain value: one owner, any thread.

#include <cstdint>
#include <vector>

namespace engine {

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Premultiplied "over": one, one minus source alpha.
    static constexpr BlendFunc normal() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // Glow: source alpha, one.
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    // Multiply: destination colour, one minus source alpha.
    static constexpr BlendFunc modulate() { return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha}; }
    // Straight-alpha "over": source alpha, one minus source alpha.
    static constexpr BlendFunc alphaNonPremultiplied() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
};

// A rectangle of whole pixels; y counts from the top row.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersection(const PixelRect& o) const;
};

// Maps a point (u, v) of a quad's own space, u to the right and v upwards, to the pixel
// position x = a*u + c*v + tx, y = b*u + d*v + ty (y downwards, pixel centres at +0.5).
struct QuadMap {
    double a = 1, b = 0, c = 0, d = -1, tx = 0, ty = 0;
};

// Where a textured quad takes its texels from.
struct TextureSampler {
    const std::uint8_t* pixels = nullptr;  // premultiplied RGBA8, rows from the top
    int width = 0;
    int height = 0;
    bool linear = true;    // bilinear filtering; false: nearest texel
    bool repeatS = false;  // wrap horizontally; false: clamp to the edge texel
    bool repeatT = false;
};

// A textured quad: local size width x height, showing the texel rectangle (rectX, rectY,
// rectWidth, rectHeight; rows from the top; it may exceed the picture, which then repeats or
// clamps), optionally mirrored, its texels multiplied by tint (premultiplied RGBA).
struct TexturedQuad {
    double width = 0;
    double height = 0;
    double rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    bool flipX = false;
    bool flipY = false;
    std::uint8_t tint[4] = {255, 255, 255, 255};
};

class Canvas {
 public:
    Canvas() = default;
    Canvas(int width, int height) { resize(width, height); }

    // Resizes and clears to transparent black. Negative sizes count as 0.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    PixelRect bounds() const { return {0, 0, width_, height_}; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }

    // Sets every pixel (or those inside clip) to the colour (premultiplied RGBA).
    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, const PixelRect& clip);

    // The pixel at column x, row y from the top as a packed colour (red in the lowest byte);
    // 0 outside.
    std::uint32_t pixelAt(int x, int y) const;

    // Which code draws. Fast (the default) samples and blends whole runs of pixels at once
    // wherever it can; Reference takes every pixel through the plain per-pixel sampler and blend
    // formula. Both give the same pixels; the reference exists so that tests can show it.
    enum class Path { Fast, Reference };
    void setPath(Path path) { path_ = path; }
    Path path() const { return path_; }

    void drawTexture(const TextureSampler& sampler, const TexturedQuad& quad, const QuadMap& map,
                     BlendFunc blend, const PixelRect& clip);
    // A quad of one premultiplied colour.
    void fillQuad(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                  BlendFunc blend, const PixelRect& clip);

 private:
    int width_ = 0;
    int height_ = 0;
    Path path_ = Path::Fast;
    std::vector<std::uint8_t> pixels_;
};

// The rows [first, last) that a quad of width x height placed by map can cover inside clip:
// false when none. Every row the canvas would draw for the quad lies in the range.
bool quadRows(const QuadMap& map, double width, double height, const PixelRect& clip, int& first, int& last);

// Blends one premultiplied source pixel into a destination pixel.
void blendPixel(const std::uint8_t* src, std::uint8_t* dst, BlendFunc blend);

}  // namespace engine
