/*
 * Blends a picture straight into the memory of a Cairo image surface, for cases where a source
 * pixel lands on exactly one target pixel. paint and paintPart both go to draw, which checks the
 * context, formats, matrix and clip, cuts the area to what is visible and hands it to overRow row
 * by row. A false answer comes before any pixel is written, so the caller can still draw the
 * picture with Cairo; true means done, also when there was nothing to draw.
 */
#include "runtime/display/DirectOver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/bitmap/PixelMath.h"

namespace runtime::display {

namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // Rounds without a division: for 200 * 128, t is 25728 and (25728 + 100) >> 8 is 100, the
    // nearest to 100.39.
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t scalePixel(uint32_t p, uint32_t m) {
    return (mul255(p >> 24, m) << 24) | (mul255((p >> 16) & 255, m) << 16) | (mul255((p >> 8) & 255, m) << 8) |
           mul255(p & 255, m);
}

// The source pixel times m, then over d; every sum stays within a byte for premultiplied pixels.
inline uint32_t overOne(uint32_t s, uint32_t d, uint32_t m) {
    if (m != 255) s = scalePixel(s, m);
    // The target keeps what the source's alpha leaves: half-clear red 0x80800000 over white has k
    // = 127 and gives 0xFFFF7F7F.
    const uint32_t k = 255 - (s >> 24);
    if (k == 0) return s;
    return s + scalePixel(d, k);
}

#if defined(__SSE2__)
using bitmap::div255;
// Copies each pixel's alpha, the highest of its four 16-bit lanes, into all four, so one
// multiplication scales a whole pixel.
inline __m128i alphas(__m128i p) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Two pixels in 16-bit lanes: s times m, over d.
inline __m128i overTwo(__m128i s, __m128i d, __m128i m) {
    // A product of two bytes is at most 65025, so the low 16 bits that mullo keeps hold all of it.
    s = div255(_mm_mullo_epi16(s, m));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alphas(s)))));
}
#endif

#if defined(MW_AVX2_DISPATCH)
// The same eight pixels at a time where the processor has AVX2; answers how many pixels it did.
// Unpacking and packing work within 128-bit halves, so pixels keep their places.
using bitmap::div255x8;
using bitmap::hasAvx2;
__attribute__((target("avx2"))) inline __m256i overFour(__m256i s, __m256i d, __m256i m) {
    s = div255x8(_mm256_mullo_epi16(s, m));
    const __m256i sa =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm256_add_epi16(s, div255x8(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa))));
}
// Call only after hasAvx2() has said yes. It stops at the last full group of eight, and the caller
// finishes the row from the returned index.
__attribute__((target("avx2"))) int overRowAvx2(uint32_t* to, const uint32_t* from, int n, uint32_t m) {
    const __m256i zero = _mm256_setzero_si256(), mm = _mm256_set1_epi16(short(m));
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) continue;
        // Opaque pixels may be copied only at full opacity; with a smaller m the target still
        // shows through them.
        if (m == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + x));
        const __m256i lo = overFour(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mm);
        const __m256i hi = overFour(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mm);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_packus_epi16(lo, hi));
    }
    return x;
}
#endif

// Each loop goes on at the x where the one before stopped: with AVX2, 21 pixels are done as 16,
// then 4, then 1. The opacity m is 1 to 255 here, as draw returns early on 0.
void overRow(uint32_t* to, const uint32_t* from, int n, uint32_t m) {
    int x = 0;
#if defined(MW_AVX2_DISPATCH)
    if (hasAvx2()) x = overRowAvx2(to, from, n, m);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), mm = _mm_set1_epi16(short(m));
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        // Four clear source pixels leave the target as it is; four opaque ones at full
        // opacity replace it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
        if (m == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBits), alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
        const __m128i lo = overTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mm);
        const __m128i hi = overTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mm);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(lo, hi));
    }
#endif
    // Does the rest of the row, or all of it in a build without SSE2, so a change to the blending
    // arithmetic has to be made in the vector versions too.
    for (; x < n; x++)
        if (from[x]) to[x] = overOne(from[x], to[x], m);
}

// The bound keeps later conversions to int in range; NaN and infinity fail the test as well.
bool whole(double v) { return v == std::floor(v) && std::fabs(v) < 1e9; }

} // namespace

bool DirectOver::paint(cairo_t* cr, cairo_surface_t* picture, double x, double y, double alpha, long maxPixels) {
    return draw(cr, picture, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture), x, y,
                alpha, maxPixels);
}

// Draws the top left width by height pixels of the picture, with no limit on the area; draw cuts a
// size larger than the picture down to it.
bool DirectOver::paintPart(cairo_t* cr, cairo_surface_t* picture, int width, int height, double x, double y,
                           double alpha) {
    return draw(cr, picture, width, height, x, y, alpha, LONG_MAX);
}

bool DirectOver::draw(cairo_t* cr, cairo_surface_t* picture, int width, int height, double x, double y, double alpha,
                      long maxPixels) {
    // A NaN would pass through the clamp below and have no valid conversion to an integer.
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || std::isnan(alpha)) return false;
    if (cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Only the sum has to be whole: an origin of 10.5 with x = 0.5 is accepted, with x = 0 it is
    // not.
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || !whole(m.x0 + x) || !whole(m.y0 + y)) return false;
    // The clip: its extents on whole pixels, and (clips being made of rectangles, so convex) all
    // four corners inside it, which makes it that box exactly.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // Clip extents come in user space; as the matrix only shifts, adding its origin gives device
    // pixels.
    if (!whole(cx0 + m.x0) || !whole(cy0 + m.y0) || !whole(cx1 + m.x0) || !whole(cy1 + m.y0)) return false;
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    // A quarter pixel keeps the probes off the clip's edge and inside the box even when it is one
    // pixel wide, at 0.25 and 0.75.
    constexpr double IN = 0.25;
    if (!cairo_in_clip(cr, cx0 + IN, cy0 + IN) || !cairo_in_clip(cr, cx1 - IN, cy0 + IN) ||
        !cairo_in_clip(cr, cx0 + IN, cy1 - IN) || !cairo_in_clip(cr, cx1 - IN, cy1 - IN))
        return false;

    // The opacity as Cairo hands it to pixman: to 16 bits, then the top 8.
    const double a = std::clamp(alpha, 0.0, 1.0);
    // An alpha of 0.5 becomes 32768 and then 128; 0.003 becomes 197 and then 0, which draws
    // nothing.
    const auto opacity = uint32_t(uint16_t(std::floor(a * 65535.0 + 0.5)) >> 8);
    if (opacity == 0) return true;

    // Device pixels of the target that the picture covers within the clip.
    double ox, oy;
    cairo_surface_get_device_offset(target, &ox, &oy);
    const int px = int(m.x0 + x), py = int(m.y0 + y);
    const int pw = std::min(width, cairo_image_surface_get_width(picture));
    const int ph = std::min(height, cairo_image_surface_get_height(picture));
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    // Intersects picture, clip and target surface, with x1 and y1 exclusive. A picture 20 wide at
    // px = -5 on a target 12 wide, with no offset and a wider clip, gives columns 0 to 11, read
    // from picture column 5 on.
    const int x0 = std::max({px, int(cx0 + m.x0), -int(ox)}), y0 = std::max({py, int(cy0 + m.y0), -int(oy)});
    const int x1 = std::min({px + pw, int(cx1 + m.x0), tw - int(ox)});
    const int y1 = std::min({py + ph, int(cy1 + m.y0), th - int(oy)});
    if (x1 <= x0 || y1 <= y0) return true;
    // The limit counts the visible pixels, so a large picture that is mostly clipped away can
    // still be drawn here.
    if (long(x1 - x0) * long(y1 - y0) > maxPixels) return false;

    // Cairo has to finish pending drawing on both surfaces before their memory is used directly.
    cairo_surface_flush(target);
    cairo_surface_flush(picture);
    unsigned char* to = cairo_image_surface_get_data(target);
    const unsigned char* from = cairo_image_surface_get_data(picture);
    const int toStride = cairo_image_surface_get_stride(target), fromStride = cairo_image_surface_get_stride(picture);
    for (int row = y0; row < y1; row++) {
        // Rows and columns are device pixels: the target adds its device offset, the picture
        // subtracts its own position. Strides are in bytes, so the row is found before the cast to
        // pixels.
        auto* t = reinterpret_cast<uint32_t*>(to + size_t(row + int(oy)) * size_t(toStride)) + (x0 + int(ox));
        const auto* f = reinterpret_cast<const uint32_t*>(from + size_t(row - py) * size_t(fromStride)) + (x0 - px);
        overRow(t, f, x1 - x0, opacity);
    }
    // Tells Cairo that the memory changed behind its back; it adds the device offset itself, so
    // the rectangle goes in without it.
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    return true;
}

} // namespace runtime::display
