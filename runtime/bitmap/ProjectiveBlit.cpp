#include "runtime/bitmap/ProjectiveBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime::bitmap {
namespace {

// Straight stretches between exact samples: at most this long, and bending at most this far.
constexpr int MAX_CHUNK = 128;
constexpr double TOLERANCE = 1.0 / 256;
constexpr double FAR = 8192;
constexpr double FIX = 65536.0;
constexpr uint64_t LANES8 = 0x00FF00FF00FF00FFull;
constexpr uint64_t HALF = 0x0080008000800080ull;

// One premultiplied pixel spread over four 16-bit lanes (b, r, g, a from the low end), so that
// all channels are scaled by one multiplication.
inline uint64_t spread(uint32_t p) { return (p & 0x00FF00FFull) | (uint64_t(p & 0xFF00FF00u) << 24); }
inline uint32_t gather(uint64_t e) { return uint32_t(e & 0x00FF00FF) | uint32_t((e >> 24) & 0xFF00FF00); }

#if defined(__SSE2__)
// Weights by fraction w (0..256): 256 - w in the low four lanes and w in the high four (across a
// row), or 256 - w and w in all eight lanes (down a column).
struct Weights {
    __m128i across[257], up[257], down[257];
    Weights() {
        for (int w = 0; w <= 256; w++) {
            across[w] = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - w)), _mm_set1_epi16(short(w)));
            up[w] = _mm_set1_epi16(short(256 - w));
            down[w] = _mm_set1_epi16(short(w));
        }
    }
};
const Weights& weights() {
    static const Weights table;
    return table;
}

// The four pixels around a sample, both of a row in one register with a channel per 16-bit
// lane: down first, then across.
inline uint32_t bilinear(const uint32_t* row0, const uint32_t* row1, int x, __m128i up, __m128i down, __m128i across) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + x)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + x)), zero);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down));
    v = _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    __m128i h = _mm_mullo_epi16(v, across);
    h = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), half), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(h, zero)));
}
#else
// a * (256 - w) + b * w over 256, w in 0..256, rounded.
inline uint64_t lerp(uint64_t a, uint64_t b, uint32_t w) { return ((a * (256 - w) + b * w + HALF) >> 8) & LANES8; }

inline uint32_t bilinear(const uint32_t* row0, const uint32_t* row1, int x, uint32_t wx, uint32_t wy) {
    uint64_t top = lerp(spread(row0[x]), spread(row0[x + 1]), wx);
    uint64_t bottom = lerp(spread(row1[x]), spread(row1[x + 1]), wx);
    return gather(lerp(top, bottom, wy));
}
#endif

// Rounds to 16.16 fixed point.
inline int32_t toFixed(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(v * FIX));
#else
    return int32_t(std::lrint(v * FIX));
#endif
}

inline void over(uint32_t& d, uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) {
        d = s;
    } else if (a != 0) {
        uint64_t t = spread(d) * (255 - a) + HALF;
        t = ((t + ((t >> 8) & LANES8)) >> 8) & LANES8; // divided by 255, rounded
        d = s + gather(t);
    }
}

// The first of the two pixels a smoothed sample at `f` (16.16) reads, at most `last`, and the
// weight (0..256) of the second: a sample on the last pixel reads it at full weight.
inline int tap(int32_t f, int last, uint32_t& w) {
    int i = std::min(f >> 16, last);
    w = (uint32_t(f - (i << 16)) + 128) >> 8;
    return i;
}

struct Span {
    double u, v, w;    // homogeneous source point of the first pixel centre
    double du, dv, dw; // change per pixel to the right
};

// How many pixels one straight stretch may cover along a span: the sample position is a ratio
// of two linear functions, whose bend over L pixels is about L^2/4 * |w'/w| * |u'|; it must
// stay within TOLERANCE pixels.
int chunkLength(const Span& s, int n, double off) {
    double worst = 0;
    for (double x : {0.0, double(n - 1)}) {
        double w = s.w + s.dw * x;
        double u = (s.u + s.du * x) / w - off, v = (s.v + s.dv * x) / w - off;
        double bend = std::fabs(s.dw / w);
        double slope = std::max(std::fabs((s.du - (u + off) * s.dw) / w), std::fabs((s.dv - (v + off) * s.dw) / w));
        worst = std::max(worst, bend * slope);
    }
    if (!(worst > 0)) return MAX_CHUNK;
    // Down to one pixel where a plane is nearly edge-on, which then covers only a few pixels.
    return int(std::clamp(std::sqrt(4 * TOLERANCE / worst), 1.0, double(MAX_CHUNK)));
}

// Fills pixels [0, n) of `out` from the source along one span.
template <bool SMOOTH>
void fillSpan(uint32_t* out, int n, Span s, const ProjectiveBlit::Source& src) {
    // Bilinear samples are taken between pixel centres; every sample is clamped into the box
    // (for bilinear samples, the box of its pixel centres), pixel by pixel.
    const double off = SMOOTH ? 0.5 : 0.0;
    const int32_t loU = src.x0 << 16, loV = src.y0 << 16;
    const int32_t hiU = SMOOTH ? (src.x1 - 1) << 16 : (src.x1 << 16) - 1;
    const int32_t hiV = SMOOTH ? (src.y1 - 1) << 16 : (src.y1 << 16) - 1;
    const int lastU = src.x1 - 2, lastV = src.y1 - 2;
    // A sample far outside the box only needs to stay outside, within fixed-point range.
    auto sample = [&](double x, double& u, double& v) {
        double iw = 1.0 / (s.w + s.dw * x);
        u = std::clamp((s.u + s.du * x) * iw - off, src.x0 - FAR, src.x1 + FAR);
        v = std::clamp((s.v + s.dv * x) * iw - off, src.y0 - FAR, src.y1 + FAR);
    };
    const int chunk = chunkLength(s, n, off);
    double u0, v0;
    sample(0, u0, v0);
    for (int x = 0; x < n;) {
        // Exact samples at the start of this stretch and of the next, straight steps between.
        int len = std::min(chunk, n - x);
        double u1, v1;
        sample(x + len, u1, v1);
        int32_t fu = toFixed(u0), fv = toFixed(v0);
        int32_t stepU = toFixed((u1 - u0) / len), stepV = toFixed((v1 - v0) / len);
        u0 = u1;
        v0 = v1;
        uint32_t* o = out + x;
        if constexpr (SMOOTH) {
            uint32_t wx, wy;
#if defined(__SSE2__)
            const Weights& wt = weights();
            if (stepV == 0) {
                // Along a line of constant depth (a plane turned about x): one pair of rows.
                const uint32_t* row =
                    src.pixels + std::ptrdiff_t(tap(std::clamp(fv, loV, hiV), lastV, wy)) * src.stride;
                __m128i up = wt.up[wy], down = wt.down[wy];
                for (int i = 0; i < len; i++, fu += stepU) {
                    int iu = tap(std::clamp(fu, loU, hiU), lastU, wx);
                    over(o[i], bilinear(row, row + src.stride, iu, up, down, wt.across[wx]));
                }
            } else {
                for (int i = 0; i < len; i++, fu += stepU, fv += stepV) {
                    const uint32_t* row =
                        src.pixels + std::ptrdiff_t(tap(std::clamp(fv, loV, hiV), lastV, wy)) * src.stride;
                    int iu = tap(std::clamp(fu, loU, hiU), lastU, wx);
                    over(o[i], bilinear(row, row + src.stride, iu, wt.up[wy], wt.down[wy], wt.across[wx]));
                }
            }
#else
            for (int i = 0; i < len; i++, fu += stepU, fv += stepV) {
                const uint32_t* row =
                    src.pixels + std::ptrdiff_t(tap(std::clamp(fv, loV, hiV), lastV, wy)) * src.stride;
                int iu = tap(std::clamp(fu, loU, hiU), lastU, wx);
                over(o[i], bilinear(row, row + src.stride, iu, wx, wy));
            }
#endif
        } else {
            for (int i = 0; i < len; i++, fu += stepU, fv += stepV)
                over(o[i], src.pixels[std::ptrdiff_t(std::clamp(fv, loV, hiV) >> 16) * src.stride +
                                      (std::clamp(fu, loU, hiU) >> 16)]);
        }
        x += len;
    }
}

} // namespace

void ProjectiveBlit::draw(const Target& target, const Box& clip, const geom::Point corners[4],
                          const geom::Homography& toSource, const Source& source) {
    if (!target.pixels || !source.pixels || source.x1 <= source.x0 || source.y1 <= source.y0) return;
    // Bilinear sampling needs two pixels each way; a thinner picture is sampled nearest.
    bool smooth = source.smooth && source.x1 - source.x0 >= 2 && source.y1 - source.y0 >= 2;

    double minY = corners[0].y, maxY = corners[0].y;
    for (int i = 0; i < 4; i++) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return;
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    int yStart = std::max(clip.y0, int(std::ceil(minY - 0.5)));
    int yEnd = std::min(clip.y1, int(std::ceil(maxY - 0.5)));
    if (yStart >= yEnd) return;

    struct Edge {
        double y0, y1, x0, slope;
    } edges[4];
    int numEdges = 0;
    for (int i = 0; i < 4; i++) {
        geom::Point a = corners[i], b = corners[(i + 1) % 4];
        if (a.y == b.y) continue; // a horizontal edge crosses no pixel centre row
        if (a.y > b.y) std::swap(a, b);
        edges[numEdges++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }

    const auto& q = toSource.m;
    for (int y = yStart; y < yEnd; y++) {
        double yc = y + 0.5;
        double left = INFINITY, right = -INFINITY;
        for (int e = 0; e < numEdges; e++) {
            const Edge& E = edges[e];
            if (yc < E.y0 || yc >= E.y1) continue;
            double x = E.x0 + (yc - E.y0) * E.slope;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (!(left < right)) continue;
        int x0 = std::max(clip.x0, int(std::ceil(left - 0.5)));
        int x1 = std::min(clip.x1, int(std::ceil(right - 0.5)));
        if (x0 >= x1) continue;
        double xc = x0 + 0.5;
        Span s{q[0][0] * xc + q[0][1] * yc + q[0][2],
               q[1][0] * xc + q[1][1] * yc + q[1][2],
               q[2][0] * xc + q[2][1] * yc + q[2][2],
               q[0][0],
               q[1][0],
               q[2][0]};
        uint32_t* out = target.pixels + std::ptrdiff_t(y - target.originY) * target.stride + (x0 - target.originX);
        if (smooth)
            fillSpan<true>(out, x1 - x0, s, source);
        else
            fillSpan<false>(out, x1 - x0, s, source);
    }
}

} // namespace runtime::bitmap
