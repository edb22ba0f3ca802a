#include "engine/TexelRow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr std::int64_t kOneTexel = 65536;

inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store32(std::uint8_t* p, std::uint32_t v) {
    std::memcpy(p, &v, 4);
}

inline const std::uint8_t* texelAt(const TextureSampler& texture, std::int64_t x, std::int64_t y) {
    return texture.pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width) +
                             static_cast<std::size_t>(x)) *
                                4;
}

inline std::int64_t wrapIndex(std::int64_t i, int size, bool repeat) {
    if (repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// Mixes two packed pixels, weight f (0..256) of b, two channels at a time: each 16-bit lane
// holds at most 255 * 256, so lanes never carry into each other.
inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, unsigned f) {
    const unsigned g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

inline std::uint32_t bilinear(const std::uint8_t* topLeft, const std::uint8_t* topRight,
                              const std::uint8_t* bottomLeft, const std::uint8_t* bottomRight, unsigned fx,
                              unsigned fy) {
    const std::uint32_t left = lerpPixel(load32(topLeft), load32(bottomLeft), fy);
    const std::uint32_t right = lerpPixel(load32(topRight), load32(bottomRight), fy);
    return lerpPixel(left, right, fx);
}

inline unsigned fraction(std::int64_t position) {
    return static_cast<unsigned>((position >> 8) & 0xFF);
}

void nearestRun(const TextureSampler& texture, std::int64_t s, std::int64_t t, std::int64_t ds,
                std::int64_t dt, int n, std::uint8_t* out) {
    for (int i = 0; i < n; ++i, s += ds, t += dt, out += 4)
        store32(out, load32(texelAt(texture, s >> 16, t >> 16)));
}

#if defined(__SSE2__)
inline __m128i loadTexelPair(const std::uint8_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// a * (256 - w) + b * w, truncated, in each 16-bit lane (weights 0..256): the lerpPixel step.
inline __m128i mix(__m128i a, __m128i b, __m128i w) {
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, rest), _mm_mullo_epi16(b, w)), 8);
}

// Four lanes hold the low 16 bits of four consecutive positions; their top 8 bits are the
// weights. Returns the weights of samples 0 and 1 (each in four lanes) in first and of samples
// 2 and 3 in second.
inline void spreadWeights(__m128i low, __m128i& first, __m128i& second) {
    __m128i w = _mm_srli_epi16(low, 8);
    w = _mm_unpacklo_epi16(w, w);
    first = _mm_unpacklo_epi32(w, w);
    second = _mm_unpackhi_epi32(w, w);
}

inline __m128i lowBitsOf(std::int64_t p, std::int64_t step) {
    auto low = [](std::int64_t v) { return static_cast<short>(static_cast<std::uint16_t>(v & 0xFFFF)); };
    return _mm_setr_epi16(low(p), low(p + step), low(p + 2 * step), low(p + 3 * step), 0, 0, 0, 0);
}

// Bilinear samples four at a time. Each sample's left and right texels are loaded as one pair;
// two samples' pairs are interleaved so that one register holds both left texels and another
// both right ones, which lets the column mix weigh whole registers. The weights come from the
// positions' low bits kept in 16-bit lanes (adding in 16 bits keeps those bits right however far
// the positions go). With SameRow (a walk with dt == 0: every quad that is not turned) the two
// texel rows and their weight hold for the whole run.
template <bool SameRow>
int bilinearRunSse2(const TextureSampler& texture, std::int64_t s, std::int64_t t, std::int64_t ds,
                    std::int64_t dt, int n, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
    __m128i sLow = lowBitsOf(s, ds), tLow = lowBitsOf(t, dt);
    const __m128i sStep = _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>((4 * ds) & 0xFFFF)));
    const __m128i tStep = _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>((4 * dt) & 0xFFFF)));
    const std::uint8_t* const sameRow = texelAt(texture, 0, t >> 16);
    const __m128i sameWeight = _mm_set1_epi16(static_cast<short>(fraction(t)));
    int i = 0;
    for (; i + 4 <= n; i += 4, out += 16) {
        const std::uint8_t* p[4];
        for (int k = 0; k < 4; ++k, s += ds, t += dt) {
            const std::uint8_t* row = SameRow ? sameRow : texelAt(texture, 0, t >> 16);
            p[k] = row + static_cast<std::size_t>(s >> 16) * 4;
        }
        // Bytes: left texel of sample 0, of sample 1, right texel of sample 0, of sample 1.
        const __m128i top01 = _mm_unpacklo_epi32(loadTexelPair(p[0]), loadTexelPair(p[1]));
        const __m128i top23 = _mm_unpacklo_epi32(loadTexelPair(p[2]), loadTexelPair(p[3]));
        const __m128i bottom01 =
            _mm_unpacklo_epi32(loadTexelPair(p[0] + stride), loadTexelPair(p[1] + stride));
        const __m128i bottom23 =
            _mm_unpacklo_epi32(loadTexelPair(p[2] + stride), loadTexelPair(p[3] + stride));
        __m128i wx01, wx23, wy01 = sameWeight, wy23 = sameWeight;
        spreadWeights(sLow, wx01, wx23);
        if constexpr (!SameRow) spreadWeights(tLow, wy01, wy23);
        sLow = _mm_add_epi16(sLow, sStep);
        tLow = _mm_add_epi16(tLow, tStep);
        const __m128i left01 = mix(_mm_unpacklo_epi8(top01, zero), _mm_unpacklo_epi8(bottom01, zero), wy01);
        const __m128i right01 = mix(_mm_unpackhi_epi8(top01, zero), _mm_unpackhi_epi8(bottom01, zero), wy01);
        const __m128i left23 = mix(_mm_unpacklo_epi8(top23, zero), _mm_unpacklo_epi8(bottom23, zero), wy23);
        const __m128i right23 = mix(_mm_unpackhi_epi8(top23, zero), _mm_unpackhi_epi8(bottom23, zero), wy23);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(mix(left01, right01, wx01), mix(left23, right23, wx23)));
    }
    return i;
}

// Along one texel row pair (dt == 0) at up to two texels a step, mixing the two rows first for
// every texel the run reaches, once, and then only the columns per sample, is cheaper than
// mixing both for each sample. The mixed row keeps 16-bit channels, so a sample's texel pair
// is one load.
constexpr std::int64_t kAlongRowMaxStep = 2 * kOneTexel;

int alongRowSse2(const TextureSampler& texture, std::int64_t s, std::int64_t t, std::int64_t ds, int n,
                 std::uint8_t* out) {
    constexpr int kSamples = 256;
    // At two texels a step, kSamples samples reach at most 2 * kSamples + 1 texels with their
    // right neighbours; the mixing below rounds that up to four.
    constexpr int kTexels = 2 * kSamples + 8;
    alignas(16) std::uint16_t mixed[kTexels * 4];
    const __m128i zero = _mm_setzero_si128();
    const std::uint8_t* const top = texelAt(texture, 0, t >> 16);
    const std::uint8_t* const bottom = top + static_cast<std::size_t>(texture.width) * 4;
    const unsigned fy = fraction(t);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
    int done = 0;
    while (n - done >= 4) {
        const int count = std::min(kSamples, (n - done) & ~3);
        const std::int64_t end = s + ds * (count - 1);
        const std::int64_t first = std::min(s, end) >> 16;
        const int texels = static_cast<int>((std::max(s, end) >> 16) - first) + 2;
        const std::uint8_t* top0 = top + static_cast<std::size_t>(first) * 4;
        const std::uint8_t* bottom0 = bottom + static_cast<std::size_t>(first) * 4;
        // Four texels at a time, past the run's last texel too while that stays inside the
        // picture's pixels (the extra texels are mixed but never sampled).
        const std::size_t pictureEnd = static_cast<std::size_t>(texture.width) * texture.height * 4;
        const int rounded = (texels + 3) & ~3;
        const bool overreach = static_cast<std::size_t>(bottom0 - texture.pixels) + rounded * 4 <= pictureEnd;
        const int vectorTexels = overreach ? rounded : texels & ~3;
        int k = 0;
        for (; k < vectorTexels; k += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top0 + k * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom0 + k * 4));
            _mm_store_si128(reinterpret_cast<__m128i*>(mixed + k * 4),
                            mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wy));
            _mm_store_si128(reinterpret_cast<__m128i*>(mixed + k * 4 + 8),
                            mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wy));
        }
        for (; k < texels; ++k) {
            for (int c = 0; c < 4; ++c) {
                mixed[k * 4 + c] =
                    static_cast<std::uint16_t>((top0[k * 4 + c] * (256 - fy) + bottom0[k * 4 + c] * fy) >> 8);
            }
        }
        __m128i sLow = lowBitsOf(s, ds);
        const __m128i sStep =
            _mm_set1_epi16(static_cast<short>(static_cast<std::uint16_t>((4 * ds) & 0xFFFF)));
        for (int i = 0; i < count; i += 4, out += 16) {
            __m128i pair[4];  // a sample's texel and its right neighbour, 16-bit channels
            for (int j = 0; j < 4; ++j, s += ds) {
                pair[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + ((s >> 16) - first) * 4));
            }
            __m128i wx01, wx23;
            spreadWeights(sLow, wx01, wx23);
            sLow = _mm_add_epi16(sLow, sStep);
            const __m128i px01 =
                mix(_mm_unpacklo_epi64(pair[0], pair[1]), _mm_unpackhi_epi64(pair[0], pair[1]), wx01);
            const __m128i px23 =
                mix(_mm_unpacklo_epi64(pair[2], pair[3]), _mm_unpackhi_epi64(pair[2], pair[3]), wx23);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(px01, px23));
        }
        done += count;
    }
    return done;
}
#endif

void bilinearRun(const TextureSampler& texture, std::int64_t s, std::int64_t t, std::int64_t ds,
                 std::int64_t dt, int n, std::uint8_t* out) {
    int done = 0;
#if defined(__SSE2__)
    if (dt == 0 && ds <= kAlongRowMaxStep && ds >= -kAlongRowMaxStep)
        done = alongRowSse2(texture, s, t, ds, n, out);
    else if (dt == 0)
        done = bilinearRunSse2<true>(texture, s, t, ds, dt, n, out);
    else
        done = bilinearRunSse2<false>(texture, s, t, ds, dt, n, out);
    s += ds * done;
    t += dt * done;
    out += static_cast<std::size_t>(done) * 4;
#endif
    const std::size_t stride = static_cast<std::size_t>(texture.width) * 4;
    for (int i = done; i < n; ++i, s += ds, t += dt, out += 4) {
        const std::uint8_t* p = texelAt(texture, s >> 16, t >> 16);
        store32(out, bilinear(p, p + 4, p + stride, p + stride + 4, fraction(s), fraction(t)));
    }
}

}  // namespace

void sampleRowCareful(const TextureSampler& texture, const TexelWalk& walk, int from, int n,
                      std::uint8_t* out) {
    std::int64_t s = walk.s + walk.ds * from, t = walk.t + walk.dt * from;
    const int w = texture.width, h = texture.height;
    for (int i = 0; i < n; ++i, s += walk.ds, t += walk.dt, out += 4) {
        const std::int64_t ix = s >> 16, iy = t >> 16;
        if (!texture.linear) {
            store32(out, load32(texelAt(texture, wrapIndex(ix, w, texture.repeatS),
                                        wrapIndex(iy, h, texture.repeatT))));
            continue;
        }
        const std::int64_t x0 = wrapIndex(ix, w, texture.repeatS), x1 = wrapIndex(ix + 1, w, texture.repeatS);
        const std::int64_t y0 = wrapIndex(iy, h, texture.repeatT), y1 = wrapIndex(iy + 1, h, texture.repeatT);
        store32(out, bilinear(texelAt(texture, x0, y0), texelAt(texture, x1, y0), texelAt(texture, x0, y1),
                              texelAt(texture, x1, y1), fraction(s), fraction(t)));
    }
}

void sampleRowInside(const TextureSampler& texture, const TexelWalk& walk, int from, int n,
                     std::uint8_t* out) {
    if (n <= 0) return;
    const std::int64_t s = walk.s + walk.ds * from, t = walk.t + walk.dt * from;
    // One texel a pixel along a texel row: the run is a straight copy of texels. Bilinear
    // sampling gets there when the sample points sit on texel centres (both fractions 0).
    const bool alongRow = walk.dt == 0 && walk.ds == kOneTexel;
    if (alongRow && (!texture.linear || (fraction(s) == 0 && fraction(t) == 0))) {
        std::memcpy(out, texelAt(texture, s >> 16, t >> 16), static_cast<std::size_t>(n) * 4);
        return;
    }
    if (!texture.linear) {
        nearestRun(texture, s, t, walk.ds, walk.dt, n, out);
        return;
    }
    bilinearRun(texture, s, t, walk.ds, walk.dt, n, out);
}

}  // namespace engine
