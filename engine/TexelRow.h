#pragma once
// Sampling one row of a textured quad: the texel colours that a run of pixels shows, as
// premultiplied RGBA8 pixels ready for tinting and blending. A walk places sample i at the texel
// position (s + i * ds, t + i * dt) in 16.16 fixed point. Nearest sampling takes the texel the
// position falls in. Bilinear walks start half a texel back, so a position's whole part is the
// upper-left of the four texels it mixes and its fraction (the top 8 bits of it) their weight:
// the two rows are mixed first, then the two columns, each step truncating.
// Internal to the compositor (Canvas). Plain functions: any thread.

#include <cstdint>

#include "engine/Canvas.h"

namespace engine {

struct TexelWalk {
    std::int64_t s = 0;
    std::int64_t t = 0;
    std::int64_t ds = 0;
    std::int64_t dt = 0;
};

// Samples from .. from + n - 1 of the walk into out (n pixels, 4 bytes each). Every texel index
// is wrapped or clamped as the sampler says, so any walk is safe here.
void sampleRowCareful(const TextureSampler& texture, const TexelWalk& walk, int from, int n,
                      std::uint8_t* out);

// The same samples, faster, for a run whose texels (with, for bilinear sampling, their right and
// lower neighbours) all lie inside the picture, which the caller has made sure of. Gives exactly
// the bytes sampleRowCareful gives.
void sampleRowInside(const TextureSampler& texture, const TexelWalk& walk, int from, int n,
                     std::uint8_t* out);

}  // namespace engine
