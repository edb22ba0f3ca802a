// Any placement, size, texel rectangle, tint and blend of a quad draws within the canvas: no
// crash, no out-of-bounds access, no undefined arithmetic, whatever a layout's numbers are; and
// the fast paths give exactly the pixels of the per-pixel reference path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Canvas.h"

namespace {

// Takes fuzz input off the front. Once fewer than eight bytes are left, real() gives 0 and
// consumes nothing, so the tail still feeds byte(). With 20 bytes of input, map.a and map.b are
// filled, the other ten numbers are 0, and flags takes byte 16.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    double real() {
        double v = 0;
        if (size >= sizeof v) {
            // Copied bit for bit because the input may be unaligned; NaN and infinities can come
            // out too.
            std::memcpy(&v, data, sizeof v);
            data += sizeof v;
            size -= sizeof v;
        }
        return v;
    }
    std::uint8_t byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    engine::QuadMap map;
    map.a = in.real();
    map.b = in.real();
    map.c = in.real();
    map.d = in.real();
    map.tx = in.real();
    map.ty = in.real();
    engine::TexturedQuad quad;
    quad.width = in.real();
    quad.height = in.real();
    quad.rectX = in.real();
    quad.rectY = in.real();
    quad.rectWidth = in.real();
    quad.rectHeight = in.real();
    // One byte drives several choices: bits 0 and 1 flip, bits 2 and 3 pick the blend, bits 4 to 6
    // set the sampler. 20 gives (20 >> 2) % 4 = 1, additive, with linear sampling.
    const std::uint8_t flags = in.byte();
    quad.flipX = flags & 1;
    quad.flipY = flags & 2;
    for (auto& c : quad.tint) c = in.byte();
    const engine::BlendFunc blends[] = {
        engine::BlendFunc::normal(),
        engine::BlendFunc::additive(),
        engine::BlendFunc::modulate(),
        {engine::BlendFactor::DstAlpha, engine::BlendFactor::OneMinusSrcColor}};
    const engine::BlendFunc blend = blends[(flags >> 2) % 4];
    std::vector<std::uint8_t> texels(5 * 3 * 4);
    for (auto& t : texels) t = in.byte();
    engine::TextureSampler sampler;
    sampler.pixels = texels.data();
    sampler.width = 5;
    sampler.height = 3;
    sampler.linear = flags & 16;
    sampler.repeatS = flags & 32;
    sampler.repeatT = flags & 64;
    engine::Canvas canvas(17, 11), reference(17, 11);
    reference.setPath(engine::Canvas::Path::Reference);
    const std::uint8_t background[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
    canvas.clear(background[0], background[1], background[2], background[3]);
    reference.clear(background[0], background[1], background[2], background[3]);
    // Braces evaluate left to right, so the byte order is fixed. The first two values start at -2,
    // so a clip can begin outside the 17 by 11 canvas.
    engine::PixelRect clip{static_cast<int>(in.byte()) % 20 - 2, static_cast<int>(in.byte()) % 14 - 2,
                           static_cast<int>(in.byte()) % 20, static_cast<int>(in.byte()) % 14};
    canvas.drawTexture(sampler, quad, map, blend, clip);
    reference.drawTexture(sampler, quad, map, blend, clip);
    if (canvas.pixels() != reference.pixels()) __builtin_trap();
    const std::uint8_t color[4] = {in.byte(), in.byte(), in.byte(), in.byte()};
    // Drawn over the result of the first draw, with the same map and size but the canvas's full
    // bounds as the clip.
    canvas.fillQuad(quad.width, quad.height, color, map, blend, canvas.bounds());
    reference.fillQuad(quad.width, quad.height, color, map, blend, reference.bounds());
    if (canvas.pixels() != reference.pixels()) __builtin_trap();
    return 0;
}
