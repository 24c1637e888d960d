/*
 * Draws a tinted, blurred copy of an image's alpha underneath the image itself, in place. Settings
 * in object units first become whole-pixel radii and offsets in device(), which margins() and
 * apply() share so that the reserved border fits the drawn shadow. apply() copies the alpha into a
 * separate plane shifted by the offset, blurs it, builds a 256-entry table of shadow pixels and
 * composites row by row. The SSE2 loops and the scalar loops after them compute the same results,
 * so a change to one must be made to the other.
 */
#include "runtime/filters/ShadowPass.h"

#include "runtime/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime::filters {
namespace {
// Offsets beyond this are of no use and would only make huge pictures.
constexpr double MAX_OFFSET = 4096;

int roundedOffset(double v) {
    if (!std::isfinite(v)) return 0;
    // Clamping comes first so that the conversion to int stays in range.
    return int(std::lround(std::clamp(v, -MAX_OFFSET, MAX_OFFSET)));
}
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The alpha bytes of `n` premultiplied pixels.
void alphaOf(const uint32_t* src, uint8_t* dst, int n) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= n; x += 16) {
        auto load = [&](int i) {
            return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + i)), 24);
        };
        // After the shift each lane holds 0..255, so neither the signed nor the unsigned pack
        // saturates.
        __m128i lo = _mm_packs_epi32(load(0), load(4)), hi = _mm_packs_epi32(load(8), load(12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; x++) dst[x] = uint8_t(src[x] >> 24);
}

// p + s * (255 - alpha of p) / 255 per channel, premultiplied.
inline uint32_t under(uint32_t p, uint32_t s) {
    uint32_t keep = 255 - (p >> 24), out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Rounded division by 255 without dividing: a shade channel of 200 with keep = 128 gives t
        // = 25728, and (25728 + 100) >> 8 = 100, where 200 * 128 / 255 is 100.4.
        uint32_t t = ((s >> shift) & 255) * keep + 128;
        uint32_t c = ((p >> shift) & 255) + ((t + (t >> 8)) >> 8);
        out |= std::min(c, 255u) << shift;
    }
    return out;
}

// Puts the shade of every blurred alpha under the row's pixels.
void putUnder(uint32_t* row, const uint8_t* a, const uint32_t* shade, int n) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    for (; x + 4 <= n; x += 4) {
        __m128i s = _mm_set_epi32(int(shade[a[x + 3]]), int(shade[a[x + 2]]), int(shade[a[x + 1]]), int(shade[a[x]]));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        auto half2 = [&](__m128i pw, __m128i sw) {
            // The object's alpha of each of the two pixels, on all four of its channels.
            __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pw, 0xFF), 0xFF);
            // At most 255 * 255 + 128 = 65153, which fits an unsigned 16-bit lane, as does the
            // later sum with t >> 8 (65407). The shifts must therefore be logical, not arithmetic.
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(sw, _mm_sub_epi16(full, alpha)), half);
            return _mm_add_epi16(pw, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
        };
        __m128i lo = half2(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(s, zero));
        __m128i hi = half2(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; x++)
        if (uint32_t sp = shade[a[x]]) row[x] = under(row[x], sp);
}
} // namespace

ShadowPass::DeviceSettings ShadowPass::device(const Settings& s, const geom::Matrix& m) {
    DeviceSettings d{};
    d.passes = std::clamp(s.quality, 0, BoxBlur::MAX_PASSES);
    // Lengths of the matrix columns: how far one object unit along x or y stretches. Rotation
    // alone leaves them at 1.
    const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    d.rx = d.passes ? BoxBlur::radiusFor(s.blurX * sx) : 0;
    d.ry = d.passes ? BoxBlur::radiusFor(s.blurY * sy) : 0;
    const double ox = finiteOr(s.offsetX, 0), oy = finiteOr(s.offsetY, 0);
    d.dx = roundedOffset(m.a * ox + m.c * oy);
    d.dy = roundedOffset(m.b * ox + m.d * oy);
    return d;
}

FilterMargins ShadowPass::margins(const Settings& s, const geom::Matrix& linear) {
    DeviceSettings d = device(s, linear);
    // Each pass is counted as spreading the alpha by one radius. The offset takes from one side
    // what it adds to the other: 2 passes with rx = 3 and dx = 4 need max(0, 6 - 4) = 2 on the
    // left and 10 on the right.
    double reachX = double(d.passes) * d.rx, reachY = double(d.passes) * d.ry;
    return {std::max(0.0, reachX - d.dx), std::max(0.0, reachY - d.dy), std::max(0.0, reachX + d.dx),
            std::max(0.0, reachY + d.dy)};
}

void ShadowPass::apply(PixelView image, const Settings& s, const geom::Matrix& linear) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return;
    DeviceSettings d = device(s, linear);

    // The alpha plane, moved by the offset.
    std::vector<uint8_t> plane(size_t(w) * size_t(h), 0);
    // Target columns whose source column x - dx lies inside the image. With w = 10, dx = 3 fills
    // 3..9 from 0..6 and dx = -3 fills 0..6 from 3..9; a shift of w or more leaves none.
    const int x0 = std::max(0, d.dx), x1 = std::min(w, w + d.dx);
    for (int y = 0; y < h; y++) {
        int sy = y - d.dy;
        if (sy < 0 || sy >= h || x1 <= x0) continue;
        alphaOf(image.row(sy) + (x0 - d.dx), plane.data() + size_t(y) * size_t(w) + x0, x1 - x0);
    }
    BoxBlur blur;
    blur.blur(plane.data(), w, h, w, d.rx, d.ry, d.passes);

    // The premultiplied shadow pixel for every blurred alpha value.
    const double strength = std::max(0.0, finiteOr(s.strength, 0));
    // std::clamp passes NaN through, so it is replaced before it can reach lround.
    const double alpha = std::clamp(finiteOr(s.alpha, 0), 0.0, 1.0);
    const double cr = double((s.color >> 16) & 255), cg = double((s.color >> 8) & 255), cb = double(s.color & 255);
    uint32_t shade[256];
    for (int v = 0; v < 256; v++) {
        // Strength saturates before alpha scales it: v = 200 with strength 2 and alpha 0.5 gives
        // min(255, 400) * 0.5 = 127.5.
        double a = std::min(255.0, v * strength) * alpha;
        auto ch = [a](double c) { return uint32_t(std::lround(c * a / 255)); };
        shade[v] = (uint32_t(std::lround(a)) << 24) | (ch(cr) << 16) | (ch(cg) << 8) | ch(cb);
    }

    // The object over its shadow.
    for (int y = 0; y < h; y++) putUnder(image.row(y), plane.data() + size_t(y) * size_t(w), shade, w);
}

} // namespace runtime::filters
