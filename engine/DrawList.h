#pragma once
// Draws held back and then rasterised a band of rows at a time. Drawn at once, the quads of a
// scene land all over a large canvas, and each one's rows must come from main memory (a
// 1080 x 1920 frame is 8 MB); drawn band by band, the band's rows stay in the core's cache
// while every quad that touches it is drawn. Each pixel still receives the same draws in the
// same order, and a pixel's value never depends on which rows are drawn with it, so the result
// is exactly the one drawing at once gives.
// A plain value: one owner, any thread (the textures' pixels are held, not the textures).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Canvas.h"

namespace engine {

class Texture;

class DrawList {
 public:
    // Rows per band: 64 rows of a 1080-pixel frame are 270 KB, which a core's second-level
    // cache holds beside the textures drawn into them.
    static constexpr int kBandRows = 64;

    // The same draws as Canvas::drawTexture and Canvas::fillQuad, held until drawInto.
    void addTexture(const Texture& texture, const TexturedQuad& quad, const QuadMap& map, BlendFunc blend,
                    const PixelRect& clip);
    void addFill(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                 BlendFunc blend, const PixelRect& clip);

    bool empty() const { return draws_.empty(); }
    // Draws everything held into canvas in the order added, band by band, and forgets it.
    void drawInto(Canvas& canvas);

 private:
    struct Draw {
        bool textured = false;
        std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // keeps sampler.pixels valid
        TextureSampler sampler;
        TexturedQuad quad;  // width and height also size a fill
        std::uint8_t color[4] = {0, 0, 0, 0};
        QuadMap map;
        BlendFunc blend;
        PixelRect clip;
        int firstRow = 0;  // rows the draw can touch, [firstRow, lastRow)
        int lastRow = 0;
    };
    void add(Draw draw);

    std::vector<Draw> draws_;
};

}  // namespace engine
