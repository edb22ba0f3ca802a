#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        for (int i = 0; i < 4; ++i) d[i] = clamp255(div255(s[i] * 255u + d[i] * inv));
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
    for (int row = rowFirst; row < rowLast; ++row) {
        int first = 0, last = 0;
        if (!rowSpan(inv, quad.width, quad.height, row, clip, first, last)) continue;
        const double u0 = inv.ua * 0.5 + inv.uc * (row + 0.5) + inv.ut;
        const double v0 = inv.va * 0.5 + inv.vc * (row + 0.5) + inv.vt;
        const double sAt = sOff + sPerU * (u0 + inv.ua * first);
        const double tAt = tOff + tPerV * (v0 + inv.va * first);
        std::int64_t s = static_cast<std::int64_t>(std::floor(sAt * kFixed));
        std::int64_t t = static_cast<std::int64_t>(std::floor(tAt * kFixed));
        const std::int64_t ds = static_cast<std::int64_t>(std::llround(sPerU * inv.ua * kFixed));
        const std::int64_t dt = static_cast<std::int64_t>(std::llround(tPerV * inv.va * kFixed));
        std::uint8_t* out = canvas + (static_cast<std::size_t>(row) * canvasWidth + first) * 4;
        for (int x = first; x < last; ++x, s += ds, t += dt, out += 4) {
            std::uint8_t px[4];
            if constexpr (Linear) {
                const std::int64_t ss = s - 32768;
                const std::int64_t tt = t - 32768;
                const int ix = static_cast<int>(ss >> 16);
                const int iy = static_cast<int>(tt >> 16);
                const unsigned fx = static_cast<unsigned>((ss >> 8) & 0xFF);
                const unsigned fy = static_cast<unsigned>((tt >> 8) & 0xFF);
                const int x0 = wrapIndex(ix, tw, tex.repeatS), x1 = wrapIndex(ix + 1, tw, tex.repeatS);
                const int y0 = wrapIndex(iy, th, tex.repeatT), y1 = wrapIndex(iy + 1, th, tex.repeatT);
                const std::uint8_t* p00 = tex.pixels + (static_cast<std::size_t>(y0) * tw + x0) * 4;
                const std::uint8_t* p10 = tex.pixels + (static_cast<std::size_t>(y0) * tw + x1) * 4;
                const std::uint8_t* p01 = tex.pixels + (static_cast<std::size_t>(y1) * tw + x0) * 4;
                const std::uint8_t* p11 = tex.pixels + (static_cast<std::size_t>(y1) * tw + x1) * 4;
                const unsigned w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
                               w11 = fx * fy;
                for (int i = 0; i < 4; ++i) {
                    px[i] = static_cast<std::uint8_t>(
                        (p00[i] * w00 + p10[i] * w10 + p01[i] * w01 + p11[i] * w11 + 32768) >> 16);
                }
            } else {
                const int ix = wrapIndex(static_cast<int>(s >> 16), tw, tex.repeatS);
                const int iy = wrapIndex(static_cast<int>(t >> 16), th, tex.repeatT);
                std::memcpy(px, tex.pixels + (static_cast<std::size_t>(iy) * tw + ix) * 4, 4);
            }
            if (tinted) {
                for (int i = 0; i < 4; ++i)
                    px[i] = static_cast<std::uint8_t>(div255(px[i] * unsigned{quad.tint[i]}));
            }
            // A fully transparent texel leaves the destination as it is under the three standard modes.
            if (Kind != kGeneric && (px[0] | px[1] | px[2] | px[3]) == 0) continue;
            blendInto<Kind>(px, out, blend);
        }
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
    first = std::max(clip.y, static_cast<int>(std::floor(std::max(lo, -1e9))));
    last = std::min(clip.y + clip.height, static_cast<int>(std::ceil(std::min(hi, 1e9))) + 1);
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
    for (int row = first; row < last; ++row) {
        int a = 0, b = 0;
        if (!rowSpan(inv, width, height, row, area, a, b)) continue;
        std::uint8_t* out = pixels_.data() + (static_cast<std::size_t>(row) * width_ + a) * 4;
        for (int x = a; x < b; ++x, out += 4) blendPixel(color, out, blend);
    }
}

}  // namespace engine
