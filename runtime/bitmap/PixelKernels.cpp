/*
 * Blends rows of premultiplied ARGB32 pixels under an alpha factor of 0 to 255, keeping no state
 * between calls. Cross-fading runs as a cascade: eight pixels at a time with AVX2, then four with
 * SSE2, then single pixels. The stages share one index, so each takes up the row where the
 * previous one ended. Fading over black has just the SSE2 and single-pixel stages.
 */
#include "runtime/bitmap/PixelKernels.h"

#include "runtime/bitmap/PixelMath.h"

namespace runtime::bitmap {
namespace {

// x * y / 255, rounded, for x, y in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // Adding 128 rounds to nearest, and adding t >> 8 turns the division by 256 into one by 255.
    // For 200 and 128: t = 25728, t >> 8 = 100, and 25828 >> 8 = 100, where the exact quotient is
    // 100.39.
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Alpha is scaled along with the colours, so a premultiplied pixel stays premultiplied.
inline uint32_t scale(uint32_t p, uint32_t f) {
    return mul255(p >> 24, f) << 24 | mul255((p >> 16) & 255, f) << 16 | mul255((p >> 8) & 255, f) << 8 |
           mul255(p & 255, f);
}

// The share left for `u` comes from the alpha of `o` after scaling. With both pixels opaque white
// and alpha 128, s is 128 in each channel, u contributes 127, and the sum is 255. For
// premultiplied input a channel of s is at most its alpha, so the plain 32-bit addition cannot
// carry into the next channel.
inline uint32_t fadeOverOne(uint32_t u, uint32_t o, uint32_t alpha) {
    uint32_t s = scale(o, alpha);
    return s + scale(u, 255 - (s >> 24));
}

#if defined(__SSE2__)
// The alpha lane of each of two pixels spread over its four lanes.
inline __m128i alphas(__m128i p) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Two pixels in eight 16-bit lanes. A product of two bytes is at most 65025, which still fits an
// unsigned lane after the rounding 128 is added.
inline __m128i fadeOverTwo(__m128i u, __m128i o, __m128i alpha) {
    __m128i s = div255(_mm_mullo_epi16(o, alpha));
    __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alphas(s));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(u, rest)));
}
// The same for an opaque `o`: one weighted sum, divided once.
inline __m128i mixTwo(__m128i u, __m128i o, __m128i alpha, __m128i rest) {
    // An opaque `o` has exactly `alpha` after scaling, so `rest` is the constant 255 - alpha. The
    // two weights add up to 255, which keeps the sum within 65025 and so within the lane.
    return div255(_mm_add_epi16(_mm_mullo_epi16(o, alpha), _mm_mullo_epi16(u, rest)));
}
#endif

#if defined(MW_AVX2_DISPATCH)
// The same fade eight pixels at a time where the processor has AVX2.
__attribute__((target("avx2"))) inline __m256i fadeOverFour(__m256i u, __m256i o, __m256i alpha) {
    __m256i s = div255x8(_mm256_mullo_epi16(o, alpha));
    // The shuffles work within each 128-bit half; a half holds two pixels, so every pixel gets its
    // own alpha.
    __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(255), sa);
    return _mm256_add_epi16(s, div255x8(_mm256_mullo_epi16(u, rest)));
}
// Returns how many pixels it did (a multiple of 8).
__attribute__((target("avx2"))) int fadeOverAvx2(uint32_t* out, const uint32_t* under, const uint32_t* over, int n,
                                                 uint32_t alpha) {
    const __m256i zero = _mm256_setzero_si256(), a = _mm256_set1_epi16(short(alpha));
    const __m256i rest = _mm256_set1_epi16(short(255 - alpha)), alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
        // True when all eight alphas are 255; a single translucent pixel sends the whole group
        // down the general path.
        bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(o, alphaBits), alphaBits)) == -1;
        // Unpacking and packing both work within 128-bit halves, so pixels keep their places.
        __m256i ul = _mm256_unpacklo_epi8(u, zero), uh = _mm256_unpackhi_epi8(u, zero);
        __m256i ol = _mm256_unpacklo_epi8(o, zero), oh = _mm256_unpackhi_epi8(o, zero);
        __m256i lo, hi;
        if (opaque) {
            lo = div255x8(_mm256_add_epi16(_mm256_mullo_epi16(ol, a), _mm256_mullo_epi16(ul, rest)));
            hi = div255x8(_mm256_add_epi16(_mm256_mullo_epi16(oh, a), _mm256_mullo_epi16(uh, rest)));
        } else {
            lo = fadeOverFour(ul, ol, a);
            hi = fadeOverFour(uh, oh, a);
        }
        // The group was loaded completely before this store, so `out` may be the same row as
        // `under`.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

} // namespace

void PixelKernels::fadeOver(uint32_t* out, const uint32_t* under, const uint32_t* over, int n, uint32_t alpha) {
    int i = 0;
#if defined(MW_AVX2_DISPATCH)
    // For n = 23 the AVX2 loop does 16 pixels, the SSE2 loop 4 and the last loop 3.
    if (hasAvx2()) i = fadeOverAvx2(out, under, over, n, alpha);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(short(alpha)),
                  rest = _mm_set1_epi16(short(255 - alpha));
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
        bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(o, alphaBits), alphaBits)) == 0xFFFF;
        __m128i ul = _mm_unpacklo_epi8(u, zero), uh = _mm_unpackhi_epi8(u, zero);
        __m128i ol = _mm_unpacklo_epi8(o, zero), oh = _mm_unpackhi_epi8(o, zero);
        __m128i lo = opaque ? mixTwo(ul, ol, a, rest) : fadeOverTwo(ul, ol, a);
        __m128i hi = opaque ? mixTwo(uh, oh, a, rest) : fadeOverTwo(uh, oh, a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; i++) out[i] = fadeOverOne(under[i], over[i], alpha);
}

void PixelKernels::fadeOverBlack(uint32_t* out, const uint32_t* src, int n, uint32_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(short(alpha));
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a));
        __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a));
        // Black adds nothing to the colours and the result is opaque, so scaling the source and
        // forcing alpha to 255 replaces a full blend.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; i++) out[i] = scale(src[i], alpha) | 0xFF000000u;
}

} // namespace runtime::bitmap
