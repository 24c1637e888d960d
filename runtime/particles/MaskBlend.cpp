#include "runtime/particles/MaskBlend.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

namespace {

// Two 8-bit channels held 16 bits apart (0x00XX00YY), each times `f` / 255, rounded.
inline uint32_t scalePair(uint32_t pair, uint32_t f) {
    uint32_t t = pair * f + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t channel(double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }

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
        // Without a branch, so that the compiler can blend several pixels at once; the row's
        // span already leaves out most pixels without coverage.
        for (int x = x0; x < x1; x++, cov++) {
            const uint32_t c = *cov;
            // The source pixel: the premultiplied colour times the coverage.
            const uint32_t sAG = scalePair(premulAG, c), sRB = scalePair(premulRB, c);
            const uint32_t inv = 255 - (sAG >> 16);
            const uint32_t d = row[x];
            const uint32_t dAG = scalePair((d >> 8) & 0x00FF00FFu, inv), dRB = scalePair(d & 0x00FF00FFu, inv);
            row[x] = ((sAG + dAG) << 8) | (sRB + dRB);
        }
    }
}

} // namespace runtime::particles
