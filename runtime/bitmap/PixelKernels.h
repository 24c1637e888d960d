#pragma once
// Hand-written: fused blending loops over rows of premultiplied ARGB32 pixels, for the blends
// that pixman would do in two or three passes (copy, fade, blend over) or only on a slow path
// (an alpha factor that changes every frame). SSE2, which every x86-64 has, AVX2 for the
// cross-fade where the processor has it (chosen at run time), and a portable fallback; results
// match the separate steps to within 1 per channel.
#include <cstdint>

namespace runtime::bitmap {

class PixelKernels {
public:
    // out = over with its alpha times alpha/255, drawn over `under`. `out` may be `under`.
    static void fadeOver(uint32_t* out, const uint32_t* under, const uint32_t* over, int n, uint32_t alpha);
    // out = src with its alpha times alpha/255, drawn over opaque black.
    static void fadeOverBlack(uint32_t* out, const uint32_t* src, int n, uint32_t alpha);
};

} // namespace runtime::bitmap
