#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

inline unsigned div255(unsigned x) {
    return (x + 127) / 255;
}
inline std::uint8_t clamp255(unsigned x) {
    return static_cast<std::uint8_t>(x > 255 ? 255 : x);
}

// Per-channel factor of a blend factor (0..255) for channel i of src/dst.
inline unsigned factor(BlendFactor f, const std::uint8_t* src, const std::uint8_t* dst, int i) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcColor:
            return src[i];
        case BlendFactor::OneMinusSrcColor:
            return 255u - src[i];
        case BlendFactor::SrcAlpha:
            return src[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255u - src[3];
        case BlendFactor::DstAlpha:
            return dst[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255u - dst[3];
        case BlendFactor::DstColor:
            return dst[i];
        case BlendFactor::OneMinusDstColor:
            return 255u - dst[i];
    }
    return 0;
}

enum BlendKind { kNormal, kAdditive, kModulate, kGeneric };

BlendKind kindOf(BlendFunc blend) {
    if (blend == BlendFunc::normal()) return kNormal;
    if (blend == BlendFunc::additive()) return kAdditive;
    if (blend == BlendFunc::modulate()) return kModulate;
    return kGeneric;
}

template <int Kind>
inline void blendInto(const std::uint8_t* s, std::uint8_t* d, BlendFunc blend) {
    if constexpr (Kind == kNormal) {
        const unsigned inv = 255u - s[3];
        if (inv == 0) {
            std::memcpy(d, s, 4);
            return;
        }
        // Premultiplied colour never exceeds its alpha; holding it there keeps the sum in range.
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<std::uint8_t>(div255(std::min(s[i], s[3]) * 255u + d[i] * inv));
        d[3] = static_cast<std::uint8_t>(div255(s[3] * 255u + d[3] * inv));
    } else if constexpr (Kind == kAdditive) {
        const unsigned sa = s[3];
        for (int i = 0; i < 4; ++i) d[i] = clamp255(div255(s[i] * sa + d[i] * 255u));
    } else if constexpr (Kind == kModulate) {
        const unsigned inv = 255u - s[3];
        for (int i = 0; i < 4; ++i) d[i] = clamp255(div255(s[i] * d[i] + d[i] * inv));
    } else {
        std::uint8_t out[4];
        for (int i = 0; i < 4; ++i) {
            out[i] = clamp255(div255(s[i] * factor(blend.src, s, d, i) + d[i] * factor(blend.dst, s, d, i)));
        }
        std::memcpy(d, out, 4);
    }
}

inline int wrapIndex(int i, int size, bool repeat) {
    if (repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

struct QuadInverse {
    bool valid = false;
    // u = ua*x + uc*y + ut, v = va*x + vc*y + vt for pixel position (x, y).
    double ua = 0, uc = 0, ut = 0, va = 0, vc = 0, vt = 0;
};

QuadInverse invert(const QuadMap& m) {
    QuadInverse q;
    double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return q;
    q.ua = m.d / det;
    q.uc = -m.c / det;
    q.ut = (m.c * m.ty - m.d * m.tx) / det;
    q.va = -m.b / det;
    q.vc = m.a / det;
    q.vt = (m.b * m.tx - m.a * m.ty) / det;
    q.valid = std::isfinite(q.ut) && std::isfinite(q.vt);
    return q;
}

// Narrows [lo, hi) to the columns whose value value0 + step*x lies in [0, limit).
bool narrow(double value0, double step, double limit, double& lo, double& hi) {
    if (step == 0.0) return value0 >= 0.0 && value0 < limit;
    double a = (0.0 - value0) / step;
    double b = (limit - value0) / step;
    if (step > 0) {
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    } else {
        // value decreases with x: value >= 0 for x <= a, value < limit for x > b.
        lo = std::max(lo, std::nextafter(b, b + 1.0));
        hi = std::min(hi, std::nextafter(a, a + 1.0));
    }
    return lo < hi;
}

// The columns [first, last) of one pixel row whose centres fall inside the quad.
bool rowSpan(const QuadInverse& inv, double width, double height, int row, const PixelRect& clip, int& first,
             int& last) {
    const double y = row + 0.5;
    const double u0 = inv.ua * 0.5 + inv.uc * y + inv.ut;
    const double v0 = inv.va * 0.5 + inv.vc * y + inv.vt;
    double lo = clip.x, hi = clip.x + clip.width;
    if (!narrow(u0, inv.ua, width, lo, hi) || !narrow(v0, inv.va, height, lo, hi)) return false;
    first = std::max(clip.x, static_cast<int>(std::ceil(lo)));
    last = std::min(clip.x + clip.width, static_cast<int>(std::ceil(hi)));
    return first < last;
}

constexpr double kFixed = 65536.0;
// Largest texel step per pixel (16.16) the span arithmetic takes: 2^40, far beyond any picture,
// and small enough that a span of any canvas width stays inside 64 bits.
constexpr double kMaxStep = 1099511627776.0;

inline std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Linear interpolation of two packed RGBA8 pixels, two channels at a time: weight f of b
// (0..256). Each 16-bit lane holds at most 255 * 256, so lanes never carry into each other.
inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, unsigned f) {
    const unsigned g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// Vertical first, then horizontal, each step truncating: the same arithmetic as the SSE2 lanes
// below, so both paths give identical pixels.
inline std::uint32_t bilinear(const std::uint8_t* pixels, int width, int x0, int x1, int y0, int y1,
                              unsigned fx, unsigned fy) {
    const std::uint8_t* r0 = pixels + static_cast<std::size_t>(y0) * width * 4;
    const std::uint8_t* r1 = pixels + static_cast<std::size_t>(y1) * width * 4;
    const std::uint32_t left = lerpPixel(load32(r0 + x0 * 4), load32(r1 + x0 * 4), fy);
    const std::uint32_t right = lerpPixel(load32(r0 + x1 * 4), load32(r1 + x1 * 4), fy);
    return lerpPixel(left, right, fx);
}

template <int Kind>
inline void shade(std::uint32_t texel, const std::uint8_t* tint, bool tinted, std::uint8_t* out,
                  BlendFunc blend) {
    std::uint8_t px[4];
    std::memcpy(px, &texel, 4);
    if (tinted) {
        for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(div255(px[i] * unsigned{tint[i]}));
    }
    // A fully transparent texel leaves the destination as it is under the three standard modes.
    if (Kind != kGeneric && (px[0] | px[1] | px[2] | px[3]) == 0) return;
    blendInto<Kind>(px, out, blend);
}

// Narrows [first, last) to the samples i of value0 + step * i (16.16 fixed point) whose whole
// texel index lies in [0, limit >> 16).
void narrowSamples(std::int64_t value0, std::int64_t step, std::int64_t limit, int n, int& first, int& last) {
    auto ceilDiv = [](std::int64_t a, std::int64_t b) {  // b > 0
        return a >= 0 ? (a + b - 1) / b : -((-a) / b);
    };
    std::int64_t lo = 0, hi = n;  // i in [lo, hi)
    if (step == 0) {
        if (value0 < 0 || value0 >= limit) hi = lo;
    } else if (step > 0) {
        lo = std::max<std::int64_t>(lo, ceilDiv(-value0, step));
        hi = std::min<std::int64_t>(hi, ceilDiv(limit - value0, step));
    } else {
        // Decreasing: value >= 0 while i <= value0 / -step; value < limit once i > (value0 - limit) / -step.
        const std::int64_t down = -step;
        hi = std::min<std::int64_t>(hi, value0 >= 0 ? value0 / down + 1 : 0);
        lo = std::max<std::int64_t>(lo, value0 - limit >= 0 ? (value0 - limit) / down + 1 : 0);
    }
    first = std::max<int>(first, static_cast<int>(std::clamp<std::int64_t>(lo, 0, n)));
    last = std::min<int>(last, static_cast<int>(std::clamp<std::int64_t>(hi, 0, n)));
}

#if defined(__SSE2__)
// round(x / 255) for x in [0, 65025], in 16-bit lanes.
inline __m128i div255x8(__m128i x) {
    const __m128i bias = _mm_set1_epi16(128);
    const __m128i t = _mm_add_epi16(x, bias);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The safe middle of a span under "over" blending, four channels per 16-bit lane group. The
// arithmetic matches lerpPixel/bilinear/shade/blendInto<kNormal> exactly. The texture and tint
// come by value: stores through the byte pointer out may alias anything reached through a
// pointer, which would make the compiler reload them for every pixel.
template <bool Linear>
void normalSpanSse2(const std::uint8_t* const pixels, const int tw, const std::uint32_t tint,
                    const bool tinted, std::int64_t s, std::int64_t t, const std::int64_t ds,
                    const std::int64_t dt, const int count, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tint)), zero);
    const __m128i c255 = _mm_set1_epi16(255);
    for (int i = 0; i < count; ++i, s += ds, t += dt, out += 4) {
        const int ix = static_cast<int>(s >> 16), iy = static_cast<int>(t >> 16);
        __m128i px;
        if constexpr (Linear) {
            const int fx = static_cast<int>((s >> 8) & 0xFF), fy = static_cast<int>((t >> 8) & 0xFF);
            const std::uint8_t* r0 = pixels + (static_cast<std::size_t>(iy) * tw + ix) * 4;
            const std::uint8_t* r1 = r0 + static_cast<std::size_t>(tw) * 4;
            // Lanes 0-3: the left texel, 4-7: the right one.
            const __m128i top =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
            const __m128i bottom =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
            const __m128i v = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                8);
            const __m128i wx = _mm_set_epi16(static_cast<short>(fx), static_cast<short>(fx),
                                             static_cast<short>(fx), static_cast<short>(fx),
                                             static_cast<short>(256 - fx), static_cast<short>(256 - fx),
                                             static_cast<short>(256 - fx), static_cast<short>(256 - fx));
            const __m128i m = _mm_mullo_epi16(v, wx);
            px = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
        } else {
            const std::uint8_t* p = pixels + (static_cast<std::size_t>(iy) * tw + ix) * 4;
            px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(load32(p))), zero);
        }
        if (tinted) px = div255x8(_mm_mullo_epi16(px, tint16));
        const int alpha = _mm_extract_epi16(px, 3);
        if (alpha == 0 && (_mm_movemask_epi8(_mm_cmpeq_epi16(px, zero)) & 0xFF) == 0xFF) continue;
        if (alpha == 255) {
            const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(px, zero));
            std::memcpy(out, &packed, 4);
            continue;
        }
        const __m128i a = _mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3));
        // Colour held at or below alpha, as the scalar path does.
        const __m128i src = _mm_min_epi16(px, a);
        const __m128i src255 = _mm_mullo_epi16(_mm_insert_epi16(src, alpha, 3), c255);
        const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(load32(out))), zero);
        const __m128i sum = _mm_add_epi16(src255, _mm_mullo_epi16(dst, _mm_sub_epi16(c255, a)));
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(div255x8(sum), zero));
        std::memcpy(out, &packed, 4);
    }
}
#endif

template <bool Linear, int Kind>
void drawSpans(std::uint8_t* canvas, int canvasWidth, const TextureSampler& tex, const TexturedQuad& quad,
               const QuadInverse& inv, BlendFunc blend, int rowFirst, int rowLast, const PixelRect& clip) {
    const bool tinted =
        quad.tint[0] != 255 || quad.tint[1] != 255 || quad.tint[2] != 255 || quad.tint[3] != 255;
    // Texel position as a function of (u, v): s = sOff + sPerU*u, t = tOff + tPerV*v.
    const double sPerU = (quad.flipX ? -1.0 : 1.0) * quad.rectWidth / quad.width;
    const double sOff = quad.rectX + (quad.flipX ? quad.rectWidth : 0.0);
    const double tPerV = (quad.flipY ? 1.0 : -1.0) * quad.rectHeight / quad.height;
    const double tOff = quad.rectY + (quad.flipY ? 0.0 : quad.rectHeight);
    const int tw = tex.width;
    const int th = tex.height;
    const std::uint8_t* const texPixels = tex.pixels;
    const bool repeatS = tex.repeatS, repeatT = tex.repeatT;
    std::uint8_t tint[4];
    std::memcpy(tint, quad.tint, 4);
    // Bilinear samples sit half a texel back: the texel centre is the sample point.
    const std::int64_t half = Linear ? 32768 : 0;
    for (int row = rowFirst; row < rowLast; ++row) {
        int first = 0, last = 0;
        if (!rowSpan(inv, quad.width, quad.height, row, clip, first, last)) continue;
        const double u0 = inv.ua * 0.5 + inv.uc * (row + 0.5) + inv.ut;
        const double v0 = inv.va * 0.5 + inv.vc * (row + 0.5) + inv.vt;
        const double sAt = sOff + sPerU * (u0 + inv.ua * first);
        const double tAt = tOff + tPerV * (v0 + inv.va * first);
        // Texel steps beyond this mean a quad squeezed to far below a pixel: nothing sensible
        // to sample, and the fixed-point arithmetic would overflow.
        const double dsReal = sPerU * inv.ua * kFixed, dtReal = tPerV * inv.va * kFixed;
        if (!(std::fabs(dsReal) < kMaxStep) || !(std::fabs(dtReal) < kMaxStep) || !std::isfinite(sAt) ||
            !std::isfinite(tAt)) {
            continue;
        }
        std::int64_t s = static_cast<std::int64_t>(std::floor(sAt * kFixed)) - half;
        std::int64_t t = static_cast<std::int64_t>(std::floor(tAt * kFixed)) - half;
        const std::int64_t ds = static_cast<std::int64_t>(std::llround(dsReal));
        const std::int64_t dt = static_cast<std::int64_t>(std::llround(dtReal));
        std::uint8_t* out = canvas + (static_cast<std::size_t>(row) * canvasWidth + first) * 4;
        // Quads of a scene land all over a large canvas, so each row's pixels are usually not in
        // cache; asking for the lines two rows on now hides most of that wait behind this row.
        if (row + 2 < rowLast) {
            const std::uint8_t* next = out + static_cast<std::size_t>(canvasWidth) * 8;
            for (int x = 0; x < last - first; x += 16)
                __builtin_prefetch(next + static_cast<std::size_t>(x) * 4, 1);
        }
        const int n = last - first;
        // The samples [safeFirst, safeLast) of the span (with their right and lower neighbours)
        // lie inside the picture, so their texel indices need no wrapping or clamping; only the
        // few at the quad's edges take the careful path.
        const int reach = Linear ? 1 : 0;
        int safeFirst = 0, safeLast = n;
        narrowSamples(s, ds, (static_cast<std::int64_t>(tw) - reach) << 16, n, safeFirst, safeLast);
        narrowSamples(t, dt, (static_cast<std::int64_t>(th) - reach) << 16, n, safeFirst, safeLast);
        if (safeFirst >= safeLast) safeFirst = safeLast = n;
        auto careful = [&](int from, int to) {
            std::int64_t cs = s + ds * from, ct = t + dt * from;
            std::uint8_t* o = out + static_cast<std::size_t>(from) * 4;
            for (int i = from; i < to; ++i, cs += ds, ct += dt, o += 4) {
                const int ix = static_cast<int>(cs >> 16), iy = static_cast<int>(ct >> 16);
                std::uint32_t texel;
                if constexpr (Linear) {
                    texel = bilinear(texPixels, tw, wrapIndex(ix, tw, repeatS),
                                     wrapIndex(ix + 1, tw, repeatS), wrapIndex(iy, th, repeatT),
                                     wrapIndex(iy + 1, th, repeatT), static_cast<unsigned>((cs >> 8) & 0xFF),
                                     static_cast<unsigned>((ct >> 8) & 0xFF));
                } else {
                    texel = load32(texPixels + (static_cast<std::size_t>(wrapIndex(iy, th, repeatT)) * tw +
                                                wrapIndex(ix, tw, repeatS)) *
                                                   4);
                }
                shade<Kind>(texel, tint, tinted, o, blend);
            }
        };
        careful(0, safeFirst);
#if defined(__SSE2__)
        if constexpr (Kind == kNormal) {
            normalSpanSse2<Linear>(texPixels, tw, load32(quad.tint), tinted, s + ds * safeFirst,
                                   t + dt * safeFirst, ds, dt, safeLast - safeFirst,
                                   out + static_cast<std::size_t>(safeFirst) * 4);
            careful(safeLast, n);
            continue;
        }
#endif
        {
            std::int64_t cs = s + ds * safeFirst, ct = t + dt * safeFirst;
            std::uint8_t* o = out + static_cast<std::size_t>(safeFirst) * 4;
            for (int i = safeFirst; i < safeLast; ++i, cs += ds, ct += dt, o += 4) {
                const int ix = static_cast<int>(cs >> 16), iy = static_cast<int>(ct >> 16);
                std::uint32_t texel;
                if constexpr (Linear) {
                    texel = bilinear(texPixels, tw, ix, ix + 1, iy, iy + 1,
                                     static_cast<unsigned>((cs >> 8) & 0xFF),
                                     static_cast<unsigned>((ct >> 8) & 0xFF));
                } else {
                    texel = load32(texPixels + (static_cast<std::size_t>(iy) * tw + ix) * 4);
                }
                shade<Kind>(texel, tint, tinted, o, blend);
            }
        }
        careful(safeLast, n);
    }
}

template <bool Linear>
void drawSpansFor(BlendKind kind, std::uint8_t* canvas, int canvasWidth, const TextureSampler& tex,
                  const TexturedQuad& quad, const QuadInverse& inv, BlendFunc blend, int rowFirst,
                  int rowLast, const PixelRect& clip) {
    switch (kind) {
        case kNormal:
            drawSpans<Linear, kNormal>(canvas, canvasWidth, tex, quad, inv, blend, rowFirst, rowLast, clip);
            break;
        case kAdditive:
            drawSpans<Linear, kAdditive>(canvas, canvasWidth, tex, quad, inv, blend, rowFirst, rowLast, clip);
            break;
        case kModulate:
            drawSpans<Linear, kModulate>(canvas, canvasWidth, tex, quad, inv, blend, rowFirst, rowLast, clip);
            break;
        case kGeneric:
            drawSpans<Linear, kGeneric>(canvas, canvasWidth, tex, quad, inv, blend, rowFirst, rowLast, clip);
            break;
    }
}

// Rows [first, last) that the quad can touch, from its corners.
bool rowRange(const QuadMap& m, double w, double h, const PixelRect& clip, int& first, int& last) {
    const double ys[4] = {m.ty, m.b * w + m.ty, m.d * h + m.ty, m.b * w + m.d * h + m.ty};
    double lo = ys[0], hi = ys[0];
    for (double y : ys) {
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    first = std::max(clip.y, static_cast<int>(std::floor(std::clamp(lo, -1e9, 1e9))));
    last = std::min(clip.y + clip.height, static_cast<int>(std::ceil(std::clamp(hi, -1e9, 1e9))) + 1);
    return first < last;
}

}  // namespace

PixelRect PixelRect::intersection(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void blendPixel(const std::uint8_t* src, std::uint8_t* dst, BlendFunc blend) {
    switch (kindOf(blend)) {
        case kNormal:
            blendInto<kNormal>(src, dst, blend);
            break;
        case kAdditive:
            blendInto<kAdditive>(src, dst, blend);
            break;
        case kModulate:
            blendInto<kModulate>(src, dst, blend);
            break;
        case kGeneric:
            blendInto<kGeneric>(src, dst, blend);
            break;
    }
}

void Canvas::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

void Canvas::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    clear(r, g, b, a, bounds());
}

void Canvas::clear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, const PixelRect& clip) {
    PixelRect area = clip.intersection(bounds());
    if (area.empty()) return;
    const std::uint8_t color[4] = {r, g, b, a};
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + area.x) * 4;
        for (int x = 0; x < area.width; ++x, p += 4) std::memcpy(p, color, 4);
    }
}

std::uint32_t Canvas::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

void Canvas::drawTexture(const TextureSampler& sampler, const TexturedQuad& quad, const QuadMap& map,
                         BlendFunc blend, const PixelRect& clip) {
    if (!sampler.pixels || sampler.width <= 0 || sampler.height <= 0) return;
    if (!(quad.width > 0) || !(quad.height > 0) || !(quad.rectWidth > 0) || !(quad.rectHeight > 0)) return;
    PixelRect area = clip.intersection(bounds());
    if (area.empty()) return;
    QuadInverse inv = invert(map);
    if (!inv.valid) return;
    int first = 0, last = 0;
    if (!rowRange(map, quad.width, quad.height, area, first, last)) return;
    // Far beyond any texture, fixed-point texel steps would overflow; such a rect shows nothing.
    if (std::fabs(quad.rectX) + quad.rectWidth > 1e6 || std::fabs(quad.rectY) + quad.rectHeight > 1e6) return;
    BlendKind kind = kindOf(blend);
    if (sampler.linear) {
        drawSpansFor<true>(kind, pixels_.data(), width_, sampler, quad, inv, blend, first, last, area);
    } else {
        drawSpansFor<false>(kind, pixels_.data(), width_, sampler, quad, inv, blend, first, last, area);
    }
}

void Canvas::fillQuad(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                      BlendFunc blend, const PixelRect& clip) {
    if (!(width > 0) || !(height > 0)) return;
    PixelRect area = clip.intersection(bounds());
    if (area.empty()) return;
    QuadInverse inv = invert(map);
    if (!inv.valid) return;
    int first = 0, last = 0;
    if (!rowRange(map, width, height, area, first, last)) return;
    const BlendKind kind = kindOf(blend);
    // An opaque colour over anything is the colour itself under "over".
    const bool copy = kind == kNormal && color[3] == 255;
    const std::uint32_t packed = load32(color);
    for (int row = first; row < last; ++row) {
        int a = 0, b = 0;
        if (!rowSpan(inv, width, height, row, area, a, b)) continue;
        std::uint8_t* out = pixels_.data() + (static_cast<std::size_t>(row) * width_ + a) * 4;
        if (copy) {
            for (int x = a; x < b; ++x, out += 4) std::memcpy(out, &packed, 4);
            continue;
        }
        switch (kind) {
            case kNormal:
                for (int x = a; x < b; ++x, out += 4) blendInto<kNormal>(color, out, blend);
                break;
            case kAdditive:
                for (int x = a; x < b; ++x, out += 4) blendInto<kAdditive>(color, out, blend);
                break;
            case kModulate:
                for (int x = a; x < b; ++x, out += 4) blendInto<kModulate>(color, out, blend);
                break;
            case kGeneric:
                for (int x = a; x < b; ++x, out += 4) blendInto<kGeneric>(color, out, blend);
                break;
        }
    }
}

}  // namespace engine
