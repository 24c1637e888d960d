#include "runtime/particles/MaskBlend.h"

#include <algorithm>
#include <cmath>

namespace runtime::particles {

namespace {
// x * y / 255, rounded, for x and y in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}
inline uint32_t channel(double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }
} // namespace

void MaskBlend::over(const ParticleImage::Mask& mask, int cx, int cy, double a, double r, double g, double b,
                     uint8_t* pixels, int strideBytes, const PixelClip& clip) {
    const uint32_t alpha = channel(a);
    if (alpha == 0 || mask.coverage.empty()) return;
    const uint32_t red = channel(r), green = channel(g), blue = channel(b);
    const int left = cx - mask.cx, top = cy - mask.cy;
    const int x0 = std::max(clip.x0, left), x1 = std::min(clip.x1, left + mask.width);
    const int y0 = std::max(clip.y0, top), y1 = std::min(clip.y1, top + mask.height);
    for (int y = y0; y < y1; y++) {
        const uint8_t* cov = mask.coverage.data() + size_t(y - top) * size_t(mask.stride) + size_t(x0 - left);
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(strideBytes));
        for (int x = x0; x < x1; x++, cov++) {
            if (!*cov) continue;
            const uint32_t sa = mul255(*cov, alpha);
            if (!sa) continue;
            const uint32_t d = row[x], inv = 255 - sa;
            const uint32_t oa = sa + mul255(d >> 24, inv);
            const uint32_t orr = mul255(red, sa) + mul255((d >> 16) & 0xFF, inv);
            const uint32_t og = mul255(green, sa) + mul255((d >> 8) & 0xFF, inv);
            const uint32_t ob = mul255(blue, sa) + mul255(d & 0xFF, inv);
            row[x] = (std::min(oa, 255u) << 24) | (std::min(orr, 255u) << 16) | (std::min(og, 255u) << 8) | std::min(ob, 255u);
        }
    }
}

} // namespace runtime::particles
