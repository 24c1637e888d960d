#include "runtime/particles/MaskBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/bitmap/PixelMath.h"

namespace runtime::particles {

namespace {

// Two 8-bit channels held 16 bits apart (0x00XX00YY), each times `f` / 255, rounded.
inline uint32_t scalePair(uint32_t pair, uint32_t f) {
    uint32_t t = pair * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t channel(double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }

// One pixel: the premultiplied colour (as its two channel pairs) times the coverage, over `d`.
inline uint32_t blendOne(uint32_t premulAG, uint32_t premulRB, uint32_t c, uint32_t d) {
    const uint32_t sAG = scalePair(premulAG, c), sRB = scalePair(premulRB, c);
    const uint32_t inv = 255 - (sAG >> 16);
    const uint32_t dAG = scalePair((d >> 8) & 0x00FF00FFu, inv), dRB = scalePair(d & 0x00FF00FFu, inv);
    return ((sAG + dAG) << 8) | (sRB + dRB);
}

#if defined(__SSE2__)
// Lanes of 16 bits holding products of two bytes (plus nothing), divided by 255 with rounding:
// the same figures as scalePair.
inline __m128i div255(__m128i t) { return _mm_mulhi_epu16(_mm_add_epi16(t, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }
// Two pixels as eight 16-bit lanes: the colour times their coverages, over them.
inline __m128i blendTwo(__m128i colour, __m128i coverage, __m128i d) {
    const __m128i s = div255(_mm_mullo_epi16(colour, coverage));
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), sa))));
}
#endif

// A row of n pixels, four at a time where the processor allows. The sums never pass 255 (a
// premultiplied channel is at most its alpha), so packing them back saturates nothing.
void blendRow(uint32_t* row, const uint8_t* cov, int n, uint32_t premulAG, uint32_t premulRB) {
    int x = 0;
#if defined(__SSE2__)
    // The colour in the lane order of a pixel in memory: blue, green, red, alpha.
    const __m128i colour =
        _mm_set_epi16(short(premulAG >> 16), short(premulRB >> 16), short(premulAG & 0xFF), short(premulRB & 0xFF),
                      short(premulAG >> 16), short(premulRB >> 16), short(premulAG & 0xFF), short(premulRB & 0xFF));
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        int four;
        std::memcpy(&four, cov + x, 4);
        if (four == 0) continue;
        // Each coverage spread over its pixel's four lanes.
        const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
        const __m128i c32 = _mm_unpacklo_epi16(c16, c16);
        const __m128i cLo = _mm_unpacklo_epi32(c32, c32), cHi = _mm_unpackhi_epi32(c32, c32);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i lo = blendTwo(colour, cLo, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = blendTwo(colour, cHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; x++) row[x] = blendOne(premulAG, premulRB, cov[x], row[x]);
}

} // namespace

void MaskBlend::over(const ParticleImage::Mask& mask, int cx, int cy, double a, double r, double g, double b,
                     uint8_t* pixels, int strideBytes, const PixelClip& clip) {
    const uint32_t alpha = channel(a);
    if (alpha == 0 || mask.coverage.empty()) return;
    // The colour premultiplied by its opacity, as two channel pairs: alpha and green, red and blue.
    const uint32_t premulAG = (alpha << 16) | ((channel(g) * alpha + 127) / 255);
    const uint32_t premulRB = (((channel(r) * alpha + 127) / 255) << 16) | ((channel(b) * alpha + 127) / 255);
    const int left = cx - mask.cx, top = cy - mask.cy;
    const int y0 = std::max(clip.y0, top), y1 = std::min(clip.y1, top + mask.height);
    for (int y = y0; y < y1; y++) {
        const size_t my = size_t(y - top);
        const int x0 = std::max(clip.x0, left + int(mask.first[my])), x1 = std::min(clip.x1, left + int(mask.last[my]));
        if (x0 >= x1) continue;
        const uint8_t* cov = mask.coverage.data() + my * size_t(mask.stride) + size_t(x0 - left);
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(strideBytes));
        blendRow(row + x0, cov, x1 - x0, premulAG, premulRB);
    }
}

} // namespace runtime::particles
