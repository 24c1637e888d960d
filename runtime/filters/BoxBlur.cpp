/*
 * Blurs one 8-bit plane in place with repeated box averages whose cost per pixel does not grow
 * with the radius. columnPass slides a sum down every column and serves both axes: for x, blur
 * transposes the plane into a packed buffer, runs the passes there and transposes back. The
 * buffers and sums belong to the object, so one instance runs one blur at a time.
 */
#include "runtime/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime::filters {

int BoxBlur::radiusFor(double amount) {
    // The negated test also sends NaN to 0. The limit is applied before the conversion, so a huge
    // amount cannot overflow int: 5 gives radius 2, 1000 gives 127.
    if (!(amount >= 2)) return 0;
    return int(std::min(std::floor(amount / 2), double(MAX_RADIUS)));
}

namespace {
#if defined(__SSE2__)
// Transposes one 16 x 16 block of bytes in registers.
void transpose16(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride) {
    __m128i r[16];
    for (int i = 0; i < 16; i++) r[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * srcStride));
    // Four rounds of interleaving: bytes, then pairs, quads and halves.
    __m128i t[16];
    // Each round doubles the rows a register spans and halves its columns: t[0] holds columns 0 to
    // 7 of rows 0 and 1, then r[0] columns 0 to 3 of rows 0 to 3, then t[0] columns 0 and 1 of
    // rows 0 to 7. At the end r[j] is column j of all 16 rows.
    for (int i = 0; i < 8; i++) {
        t[2 * i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
    }
    for (int g = 0; g < 4; g++)
        for (int k = 0; k < 2; k++) {
            r[4 * g + 2 * k] = _mm_unpacklo_epi16(t[4 * g + k], t[4 * g + 2 + k]);
            r[4 * g + 2 * k + 1] = _mm_unpackhi_epi16(t[4 * g + k], t[4 * g + 2 + k]);
        }
    for (int g = 0; g < 2; g++)
        for (int k = 0; k < 4; k++) {
            t[8 * g + 2 * k] = _mm_unpacklo_epi32(r[8 * g + k], r[8 * g + 4 + k]);
            t[8 * g + 2 * k + 1] = _mm_unpackhi_epi32(r[8 * g + k], r[8 * g + 4 + k]);
        }
    for (int k = 0; k < 8; k++) {
        r[2 * k] = _mm_unpacklo_epi64(t[k], t[8 + k]);
        r[2 * k + 1] = _mm_unpackhi_epi64(t[k], t[8 + k]);
    }
    for (int i = 0; i < 16; i++) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(i) * dstStride), r[i]);
}
#endif
} // namespace

void BoxBlur::transpose(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height) {
    int fullX = 0, fullY = 0;
#if defined(__SSE2__)
    // Whole blocks only: a width of 37 gives 32 and leaves 5 columns to the byte loops. Without
    // SSE2 both limits stay 0 and the last loop does everything.
    fullX = width & ~15;
    fullY = height & ~15;
    for (int y = 0; y < fullY; y += 16)
        for (int x = 0; x < fullX; x += 16)
            transpose16(src + size_t(y) * size_t(srcStride) + size_t(x), size_t(srcStride),
                        dst + size_t(x) * size_t(dstStride) + size_t(y), size_t(dstStride));
#endif
    // What the blocks left: the right strip, then the bottom strip.
    for (int y = 0; y < fullY; y++) {
        const uint8_t* s = src + size_t(y) * size_t(srcStride);
        for (int x = fullX; x < width; x++) dst[size_t(x) * size_t(dstStride) + size_t(y)] = s[x];
    }
    for (int y = fullY; y < height; y++) {
        const uint8_t* s = src + size_t(y) * size_t(srcStride);
        for (int x = 0; x < width; x++) dst[size_t(x) * size_t(dstStride) + size_t(y)] = s[x];
    }
}

// Needs r of at least 1, since for a window of 1 the multiplier 65536 would wrap to 0. src and dst
// must be separate, since row y - r is read again after its output row was written.
void BoxBlur::columnPass(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, int width, int height, int r) {
    // Rounded up, so that a box of 255s gives 255 again: 255 * w * ceil(65536 / w) < 256 * 65536.
    const int window = 2 * r + 1;
    // For r = 1 this is 21846: three 255s sum to 765, and 765 * 21846 >> 16 is 255.
    const uint16_t mul = uint16_t((65536 + window - 1) / window);
    sums_.assign(size_t(width), 0);
    uint16_t* sums = sums_.data();
    auto row = [&](int y) { return src + size_t(y) * size_t(srcStride); };
    // Loads rows 0 to r - 1, so that adding row r at y = 0 completes the first window.
    for (int y = 0; y < std::min(r, height); y++) {
        const uint8_t* s = row(y);
        for (int x = 0; x < width; x++) sums[x] = uint16_t(sums[x] + s[x]);
    }
    for (int y = 0; y < height; y++) {
        // Rows outside the plane add nothing while the divisor stays the full window, so edges
        // fade: a single row of 255 with r = 1 becomes 85.
        const uint8_t* add = y + r < height ? row(y + r) : nullptr;
        const uint8_t* sub = y - r >= 0 ? row(y - r) : nullptr;
        uint8_t* out = dst + size_t(y) * size_t(dstStride);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), m = _mm_set1_epi16(short(mul));
        for (; x + 16 <= width; x += 16) {
            __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x));
            __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x + 8));
            if (add) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + x));
                lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(a, zero));
                hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(a, zero));
            }
            // The high half of the product equals the shift by 16 in the plain loop, and no mean
            // exceeds 255, so packing does not saturate.
            __m128i res = _mm_packus_epi16(_mm_mulhi_epu16(lo, m), _mm_mulhi_epu16(hi, m));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), res);
            if (sub) {
                __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + x));
                lo = _mm_sub_epi16(lo, _mm_unpacklo_epi8(s, zero));
                hi = _mm_sub_epi16(hi, _mm_unpackhi_epi8(s, zero));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x + 8), hi);
        }
#endif
        for (; x < width; x++) {
            uint16_t s = uint16_t(sums[x] + (add ? add[x] : 0));
            out[x] = uint8_t((uint32_t(s) * mul) >> 16);
            sums[x] = uint16_t(s - (sub ? sub[x] : 0));
        }
    }
}

void BoxBlur::blur(uint8_t* plane, int width, int height, int stride, int rx, int ry, int passes) {
    if (width <= 0 || height <= 0) return;
    passes = std::clamp(passes, 0, MAX_PASSES);
    rx = std::clamp(rx, 0, MAX_RADIUS);
    ry = std::clamp(ry, 0, MAX_RADIUS);
    if (passes == 0 || (rx == 0 && ry == 0)) return;
    const size_t area = size_t(width) * size_t(height);
    if (work_.size() < area) work_.resize(area);
    if (swap_.size() < area) swap_.resize(area);
    if (rx > 0) {
        // Along x as down the columns of the transposed plane (one row per column).
        transpose(plane, stride, work_.data(), height, width, height);
        for (int p = 0; p < passes; p++) {
            columnPass(work_.data(), height, swap_.data(), height, height, width, rx);
            std::swap(work_, swap_);
        }
        transpose(work_.data(), height, plane, stride, height, width);
    }
    if (ry > 0) {
        const uint8_t* src = plane;
        int srcStride = stride;
        // Taken after the swaps above, which exchange the storage of the two vectors. The first
        // pass reads the plane itself, and later ones read the buffer written just before, so
        // source and destination stay apart.
        uint8_t* buffers[2] = {work_.data(), swap_.data()};
        for (int p = 0; p < passes; p++) {
            uint8_t* dst = buffers[p & 1];
            columnPass(src, srcStride, dst, width, width, height, ry);
            src = dst;
            srcStride = width;
        }
        for (int y = 0; y < height; y++)
            std::memcpy(plane + size_t(y) * size_t(stride), src + size_t(y) * size_t(width), size_t(width));
    }
}

} // namespace runtime::filters
