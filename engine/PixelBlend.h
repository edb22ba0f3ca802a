#pragma once
// The compositor's blend arithmetic on premultiplied RGBA8 pixels (bytes R, G, B, A). Each
// blend mode has one exact integer formula per channel, rounding x / 255 to the nearest whole
// number; blendRow runs whole rows of pixels through it (with SSE2 four pixels at a time where
// the machine has it), and every vector form gives the very bytes the per-pixel form gives, so
// the edges of a span, the uncommon blend functions and the canvas's reference path (which
// tests compare the fast paths against) can use the per-pixel form freely.
// Internal to the compositor (Canvas and its samplers). Plain functions: any thread.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Canvas.h"

namespace engine {

// The blend functions with a formula of their own; Generic evaluates the factors per channel.
enum class BlendKind { Normal, Additive, Modulate, Generic };

BlendKind blendKindOf(BlendFunc blend);

// round(x / 255) for x >= 0 (x / 255 is never exactly half way, so no tie to break).
inline unsigned div255(unsigned x) {
    return (x + 127) / 255;
}

namespace detail {

inline std::uint8_t clamp255(unsigned x) {
    return static_cast<std::uint8_t>(x > 255 ? 255 : x);
}

// Per-channel factor (0..255) of a blend factor for channel i.
inline unsigned blendFactor(BlendFactor f, const std::uint8_t* src, const std::uint8_t* dst, int i) {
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

}  // namespace detail

// Blends one source pixel s into the destination pixel d by the formula of Kind (blend is read
// for Generic only). A source of four zero bytes leaves d as it is under the three named kinds.
template <BlendKind Kind>
inline void blendInto(const std::uint8_t* s, std::uint8_t* d, BlendFunc blend) {
    if constexpr (Kind == BlendKind::Normal) {
        const unsigned inv = 255u - s[3];
        if (inv == 0) {
            std::memcpy(d, s, 4);
            return;
        }
        // Premultiplied colour never exceeds its alpha; holding it there keeps the sum in range.
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<std::uint8_t>(div255(std::min(s[i], s[3]) * 255u + d[i] * inv));
        d[3] = static_cast<std::uint8_t>(div255(s[3] * 255u + d[3] * inv));
    } else if constexpr (Kind == BlendKind::Additive) {
        const unsigned sa = s[3];
        for (int i = 0; i < 4; ++i) d[i] = detail::clamp255(div255(s[i] * sa + d[i] * 255u));
    } else if constexpr (Kind == BlendKind::Modulate) {
        const unsigned inv = 255u - s[3];
        for (int i = 0; i < 4; ++i) d[i] = detail::clamp255(div255(s[i] * d[i] + d[i] * inv));
    } else {
        std::uint8_t out[4];
        for (int i = 0; i < 4; ++i) {
            out[i] = detail::clamp255(div255(s[i] * detail::blendFactor(blend.src, s, d, i) +
                                             d[i] * detail::blendFactor(blend.dst, s, d, i)));
        }
        std::memcpy(d, out, 4);
    }
}

// Multiplies each channel of one pixel by the same channel of tint (premultiplied).
inline void tintPixel(std::uint8_t* px, const std::uint8_t* tint) {
    for (int i = 0; i < 4; ++i) px[i] = static_cast<std::uint8_t>(div255(px[i] * unsigned{tint[i]}));
}

// Blends the n pixels of src into the n pixels of dst. The rows must not overlap.
void blendRow(BlendKind kind, BlendFunc blend, const std::uint8_t* src, std::uint8_t* dst, int n);

// tintPixel on each of the n pixels of px.
void tintRow(std::uint8_t* px, int n, const std::uint8_t tint[4]);

}  // namespace engine
