#include "engine/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

template <BlendKind Kind>
void blendEach(BlendFunc blend, const std::uint8_t* src, std::uint8_t* dst, int n) {
    for (int i = 0; i < n; ++i, src += 4, dst += 4) blendInto<Kind>(src, dst, blend);
}

#if defined(__SSE2__)
// round(x / 255) in each 16-bit lane, for x in [0, 65025]: the same value as div255.
inline __m128i div255x8(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its lanes (two pixels of 16-bit lanes).
inline __m128i alphaLanes(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i load16(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store16(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Bit 3 of each nibble of a byte mask: the alpha bytes of four pixels.
constexpr int kAlphaBits = 0x8888;

// One pixel pair of "over": min(s, sa) * 255 + d * (255 - sa), rounded. The alpha lane takes
// min(sa, sa) = sa, so all four lanes share the formula.
inline __m128i normalPair(__m128i s, __m128i d) {
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i a = alphaLanes(s);
    const __m128i sum =
        _mm_add_epi16(_mm_mullo_epi16(_mm_min_epi16(s, a), c255), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a)));
    return div255x8(sum);
}

int blendNormalSse2(const std::uint8_t* src, std::uint8_t* dst, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    int i = 0;
    for (; i + 4 <= n; i += 4, src += 16, dst += 16) {
        const __m128i s = load16(src);
        // Opaque sources replace the destination, empty ones leave it: the formula gives the
        // same, but the inside of most pictures is one or the other.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(s, ones)) & kAlphaBits;
        if (opaque == kAlphaBits) {
            store16(dst, s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
        const __m128i d = load16(dst);
        const __m128i lo = normalPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = normalPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        store16(dst, _mm_packus_epi16(lo, hi));
    }
    return i;
}

// Additive: round((s * sa + d * 255) / 255), held at 255. d * 255 is a whole multiple of 255,
// so the rounded sum is d plus round(s * sa / 255), and holding at 255 is a saturating add.
inline __m128i additiveTerm(__m128i s) {
    return div255x8(_mm_mullo_epi16(s, alphaLanes(s)));
}

int blendAdditiveSse2(const std::uint8_t* src, std::uint8_t* dst, int n) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4, src += 16, dst += 16) {
        const __m128i s = load16(src);
        const __m128i add = _mm_packus_epi16(additiveTerm(_mm_unpacklo_epi8(s, zero)),
                                             additiveTerm(_mm_unpackhi_epi8(s, zero)));
        store16(dst, _mm_adds_epu8(load16(dst), add));
    }
    return i;
}

// Modulate: round((s * d + d * (255 - sa)) / 255), held at 255. Each product fits 16 bits but
// their sum may not when a colour exceeds its alpha; the sum saturates and is then held at
// 65025, which rounds to 255 exactly where the unbounded sum would be held there.
inline __m128i modulatePair(__m128i s, __m128i d) {
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alphaLanes(s));
    __m128i sum = _mm_adds_epu16(_mm_mullo_epi16(s, d), _mm_mullo_epi16(d, inv));
    sum = _mm_sub_epi16(sum, _mm_subs_epu16(sum, _mm_set1_epi16(static_cast<short>(65025))));
    return div255x8(sum);
}

int blendModulateSse2(const std::uint8_t* src, std::uint8_t* dst, int n) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4, src += 16, dst += 16) {
        const __m128i s = load16(src);
        const __m128i d = load16(dst);
        const __m128i lo = modulatePair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = modulatePair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        store16(dst, _mm_packus_epi16(lo, hi));
    }
    return i;
}

int tintSse2(std::uint8_t* px, int n, const std::uint8_t tint[4]) {
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t packed;
    std::memcpy(&packed, tint, 4);
    const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(packed)), zero);
    int i = 0;
    for (; i + 4 <= n; i += 4, px += 16) {
        const __m128i p = load16(px);
        const __m128i lo = div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), t));
        const __m128i hi = div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), t));
        store16(px, _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif

}  // namespace

BlendKind blendKindOf(BlendFunc blend) {
    if (blend == BlendFunc::normal()) return BlendKind::Normal;
    if (blend == BlendFunc::additive()) return BlendKind::Additive;
    if (blend == BlendFunc::modulate()) return BlendKind::Modulate;
    return BlendKind::Generic;
}

void blendRow(BlendKind kind, BlendFunc blend, const std::uint8_t* src, std::uint8_t* dst, int n) {
    int done = 0;
    switch (kind) {
        case BlendKind::Normal:
#if defined(__SSE2__)
            done = blendNormalSse2(src, dst, n);
#endif
            blendEach<BlendKind::Normal>(blend, src + done * 4, dst + done * 4, n - done);
            break;
        case BlendKind::Additive:
#if defined(__SSE2__)
            done = blendAdditiveSse2(src, dst, n);
#endif
            blendEach<BlendKind::Additive>(blend, src + done * 4, dst + done * 4, n - done);
            break;
        case BlendKind::Modulate:
#if defined(__SSE2__)
            done = blendModulateSse2(src, dst, n);
#endif
            blendEach<BlendKind::Modulate>(blend, src + done * 4, dst + done * 4, n - done);
            break;
        case BlendKind::Generic:
            blendEach<BlendKind::Generic>(blend, src, dst, n);
            break;
    }
}

void tintRow(std::uint8_t* px, int n, const std::uint8_t tint[4]) {
    int done = 0;
#if defined(__SSE2__)
    done = tintSse2(px, n, tint);
#endif
    for (int i = done; i < n; ++i) tintPixel(px + i * 4, tint);
}

}  // namespace engine
