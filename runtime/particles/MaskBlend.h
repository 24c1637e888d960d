#pragma once
// Blends a tinted coverage mask over premultiplied ARGB32 pixels (the OVER operator), clipped to
// a rectangle of the pixels. Written by hand: each particle covers a few to a few thousand
// pixels, and cairo's set-up per small composite would cost more than the blend itself. Rows go
// four pixels at a time with SSE2 (every x86-64 has it), with the same rounding as one at a time.
#include "runtime/particles/ParticleImage.h"

#include <cstdint>

namespace runtime::particles {

struct PixelClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) by [y0, y1)
};

class MaskBlend {
public:
    // The mask's centre at pixel (cx, cy); `a`, `r`, `g`, `b` unpremultiplied, 0 to 255.
    static void over(const ParticleImage::Mask& mask, int cx, int cy, double a, double r, double g, double b,
                     uint8_t* pixels, int strideBytes, const PixelClip& clip);
};

} // namespace runtime::particles
