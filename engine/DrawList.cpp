/*
 * Records textured quads and fills, then replays them into a canvas one band of rows at a time.
 * Both add calls fill in a Draw and hand it to one private step that works out its rows. Each band
 * walks the whole list from the start, which keeps overlapping draws in the order they were added.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/Texture.h"

namespace engine {

void DrawList::addTexture(const Texture& texture, const TexturedQuad& quad, const QuadMap& map,
                          BlendFunc blend, const PixelRect& clip) {
    Draw draw;
    draw.textured = true;
    draw.pixels = texture.sharedPixels();
    draw.sampler = texture.sampler();
    draw.quad = quad;
    draw.map = map;
    draw.blend = blend;
    draw.clip = clip;
    add(std::move(draw));
}

void DrawList::addFill(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                       BlendFunc blend, const PixelRect& clip) {
    Draw draw;
    draw.quad.width = width;
    draw.quad.height = height;
    std::memcpy(draw.color, color, 4);
    draw.map = map;
    draw.blend = blend;
    draw.clip = clip;
    add(std::move(draw));
}

// quadRows also sets the firstRow and lastRow by which drawInto skips bands.
void DrawList::add(Draw draw) {
    // A draw that can cover no row draws nothing at all; the canvas would refuse it as well.
    if (!quadRows(draw.map, draw.quad.width, draw.quad.height, draw.clip, draw.firstRow, draw.lastRow))
        return;
    draws_.push_back(std::move(draw));
}

void DrawList::drawInto(Canvas& canvas) {
    for (int top = 0; top < canvas.height(); top += kBandRows) {
        // The last band is cut short: a canvas 150 rows high gives bands of 64, 64 and 22.
        const PixelRect band{0, top, canvas.width(), std::min(kBandRows, canvas.height() - top)};
        for (const Draw& draw : draws_) {
            if (draw.lastRow <= band.y || draw.firstRow >= band.y + band.height) continue;
            const PixelRect clip = draw.clip.intersection(band);
            if (clip.empty()) continue;
            if (draw.textured)
                canvas.drawTexture(draw.sampler, draw.quad, draw.map, draw.blend, clip);
            else
                canvas.fillQuad(draw.quad.width, draw.quad.height, draw.color, draw.map, draw.blend, clip);
        }
    }
    draws_.clear();
}

}  // namespace engine
