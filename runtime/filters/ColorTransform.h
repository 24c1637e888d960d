#pragma once
// A colour transform of a display object: each channel of what the object draws is multiplied
// and then offset (offsets in 0..255 units), on unpremultiplied values, and clamped to 0..255.
#include <cstdint>

namespace runtime::filters {

struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const { return *this == ColorTransform{}; }
    bool operator==(const ColorTransform&) const = default;

    // Transforms premultiplied ARGB32 pixels in place (`stride` in bytes).
    void applyTo(uint8_t* pixels, int width, int height, int stride) const;
    // One premultiplied ARGB32 pixel.
    uint32_t apply(uint32_t premultiplied) const;
};

} // namespace runtime::filters
