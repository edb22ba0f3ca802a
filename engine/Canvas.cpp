#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/PixelBlend.h"
#include "engine/TexelRow.h"

namespace engine {

namespace {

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
// Pixels sampled, tinted and blended at a time: 1 KB of buffer, well inside the first-level
// cache beside the texture rows and destination pixels.
constexpr int kRunPixels = 256;
// Largest texel step per pixel (16.16) the span arithmetic takes: 2^40, far beyond any picture,
// and small enough that a span of any canvas width stays inside 64 bits.
constexpr double kMaxStep = 1099511627776.0;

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

}  // namespace

PixelRect PixelRect::intersection(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool quadRows(const QuadMap& m, double w, double h, const PixelRect& clip, int& first, int& last) {
    // From the corners: the quad lies between the highest and the lowest of them.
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

void blendPixel(const std::uint8_t* src, std::uint8_t* dst, BlendFunc blend) {
    switch (blendKindOf(blend)) {
        case BlendKind::Normal:
            blendInto<BlendKind::Normal>(src, dst, blend);
            break;
        case BlendKind::Additive:
            blendInto<BlendKind::Additive>(src, dst, blend);
            break;
        case BlendKind::Modulate:
            blendInto<BlendKind::Modulate>(src, dst, blend);
            break;
        case BlendKind::Generic:
            blendInto<BlendKind::Generic>(src, dst, blend);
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
    const std::size_t rowBytes = static_cast<std::size_t>(area.width) * 4;
    std::uint8_t* first = pixels_.data() + (static_cast<std::size_t>(area.y) * width_ + area.x) * 4;
    for (std::size_t x = 0; x < rowBytes; x += 4) std::memcpy(first + x, color, 4);
    for (int y = 1; y < area.height; ++y)
        std::memcpy(first + static_cast<std::size_t>(y) * width_ * 4, first, rowBytes);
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
    int rowFirst = 0, rowLast = 0;
    if (!quadRows(map, quad.width, quad.height, area, rowFirst, rowLast)) return;
    // Far beyond any texture, fixed-point texel steps would overflow; such a rect shows nothing.
    if (std::fabs(quad.rectX) + quad.rectWidth > 1e6 || std::fabs(quad.rectY) + quad.rectHeight > 1e6) return;

    const BlendKind kind = blendKindOf(blend);
    const bool tinted =
        quad.tint[0] != 255 || quad.tint[1] != 255 || quad.tint[2] != 255 || quad.tint[3] != 255;
    // Texel position as a function of (u, v): s = sOff + sPerU*u, t = tOff + tPerV*v.
    const double sPerU = (quad.flipX ? -1.0 : 1.0) * quad.rectWidth / quad.width;
    const double sOff = quad.rectX + (quad.flipX ? quad.rectWidth : 0.0);
    const double tPerV = (quad.flipY ? 1.0 : -1.0) * quad.rectHeight / quad.height;
    const double tOff = quad.rectY + (quad.flipY ? 0.0 : quad.rectHeight);
    // Bilinear samples sit half a texel back: the texel centre is the sample point.
    const std::int64_t half = sampler.linear ? 32768 : 0;
    // Samples whose texels (with their right and lower neighbours when mixing) lie inside the
    // picture need no wrapping or clamping.
    const std::int64_t reach = sampler.linear ? 1 : 0;
    const std::int64_t insideS = (static_cast<std::int64_t>(sampler.width) - reach) << 16;
    const std::int64_t insideT = (static_cast<std::int64_t>(sampler.height) - reach) << 16;
    alignas(16) std::uint8_t run[kRunPixels * 4];

    for (int row = rowFirst; row < rowLast; ++row) {
        int first = 0, last = 0;
        if (!rowSpan(inv, quad.width, quad.height, row, area, first, last)) continue;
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
        TexelWalk walk;
        walk.s = static_cast<std::int64_t>(std::floor(sAt * kFixed)) - half;
        walk.t = static_cast<std::int64_t>(std::floor(tAt * kFixed)) - half;
        walk.ds = static_cast<std::int64_t>(std::llround(dsReal));
        walk.dt = static_cast<std::int64_t>(std::llround(dtReal));
        std::uint8_t* out = pixels_.data() + (static_cast<std::size_t>(row) * width_ + first) * 4;
        const int n = last - first;
        // Drawn at once, a quad's rows are usually not in cache (its neighbours on screen were
        // drawn long ago); asking for the lines two rows on hides most of that wait.
        if (row + 2 < rowLast) {
            const std::uint8_t* next = out + static_cast<std::size_t>(width_) * 8;
            for (int x = 0; x < n; x += 16) __builtin_prefetch(next + static_cast<std::size_t>(x) * 4, 1);
        }
        if (path_ == Path::Reference) {
            for (int i = 0; i < n; ++i, out += 4) {
                std::uint8_t px[4];
                sampleRowCareful(sampler, walk, i, 1, px);
                if (tinted) tintPixel(px, quad.tint);
                blendPixel(px, out, blend);
            }
            continue;
        }
        int insideFirst = 0, insideLast = n;
        narrowSamples(walk.s, walk.ds, insideS, n, insideFirst, insideLast);
        narrowSamples(walk.t, walk.dt, insideT, n, insideFirst, insideLast);
        if (insideFirst >= insideLast) insideFirst = insideLast = n;
        // Sampled a run at a time into a small buffer that stays in the first-level cache, then
        // tinted and blended as whole runs.
        for (int from = 0; from < n; from += kRunPixels) {
            const int to = std::min(n, from + kRunPixels);
            const int a = std::clamp(insideFirst, from, to), b = std::clamp(insideLast, a, to);
            sampleRowCareful(sampler, walk, from, a - from, run);
            sampleRowInside(sampler, walk, a, b - a, run + (a - from) * 4);
            sampleRowCareful(sampler, walk, b, to - b, run + (b - from) * 4);
            if (tinted) tintRow(run, to - from, quad.tint);
            blendRow(kind, blend, run, out + static_cast<std::size_t>(from) * 4, to - from);
        }
    }
}

void Canvas::fillQuad(double width, double height, const std::uint8_t color[4], const QuadMap& map,
                      BlendFunc blend, const PixelRect& clip) {
    if (!(width > 0) || !(height > 0)) return;
    PixelRect area = clip.intersection(bounds());
    if (area.empty()) return;
    QuadInverse inv = invert(map);
    if (!inv.valid) return;
    int rowFirst = 0, rowLast = 0;
    if (!quadRows(map, width, height, area, rowFirst, rowLast)) return;
    const BlendKind kind = blendKindOf(blend);
    // An opaque colour over anything is the colour itself under "over".
    const bool copy = kind == BlendKind::Normal && color[3] == 255;
    alignas(16) std::uint8_t run[kRunPixels * 4];
    for (int i = 0; i < kRunPixels; ++i) std::memcpy(run + i * 4, color, 4);
    for (int row = rowFirst; row < rowLast; ++row) {
        int first = 0, last = 0;
        if (!rowSpan(inv, width, height, row, area, first, last)) continue;
        std::uint8_t* out = pixels_.data() + (static_cast<std::size_t>(row) * width_ + first) * 4;
        const int n = last - first;
        if (path_ == Path::Reference) {
            for (int i = 0; i < n; ++i, out += 4) blendPixel(color, out, blend);
            continue;
        }
        for (int from = 0; from < n; from += kRunPixels) {
            const int count = std::min(kRunPixels, n - from);
            std::uint8_t* at = out + static_cast<std::size_t>(from) * 4;
            if (copy)
                std::memcpy(at, run, static_cast<std::size_t>(count) * 4);
            else
                blendRow(kind, blend, run, at, count);
        }
    }
}

}  // namespace engine
