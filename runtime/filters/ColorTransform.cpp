#include "runtime/filters/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace runtime::filters {
namespace {
inline double clamp255(double v) { return std::clamp(v, 0.0, 255.0); }
} // namespace

uint32_t ColorTransform::apply(uint32_t p) const {
    double a = double(p >> 24);
    double r = double((p >> 16) & 255), g = double((p >> 8) & 255), b = double(p & 255);
    // Back to straight colour: the multipliers and offsets work on what the object looks like.
    if (a > 0) {
        r = r * 255 / a;
        g = g * 255 / a;
        b = b * 255 / a;
    }
    double na = clamp255(a * alphaMultiplier + alphaOffset);
    double nr = clamp255(r * redMultiplier + redOffset);
    double ng = clamp255(g * greenMultiplier + greenOffset);
    double nb = clamp255(b * blueMultiplier + blueOffset);
    auto premul = [na](double c) { return uint32_t(std::lround(c * na / 255)); };
    return (uint32_t(std::lround(na)) << 24) | (premul(nr) << 16) | (premul(ng) << 8) | premul(nb);
}

void ColorTransform::applyTo(uint8_t* pixels, int width, int height, int stride) const {
    if (isIdentity()) return;
    for (int y = 0; y < height; y++) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(stride));
        for (int x = 0; x < width; x++)
            // A transparent pixel gains colour only through the alpha offset.
            if (row[x] != 0 || alphaOffset > 0) row[x] = apply(row[x]);
    }
}

} // namespace runtime::filters
