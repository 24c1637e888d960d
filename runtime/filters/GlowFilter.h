#pragma once
// A glow: the object's shape, blurred and tinted, around the object.
//
// `inner` and `knockout` are kept for those who read them back, but the glow is always an
// outer one and the object always stays drawn.
#include "runtime/filters/BitmapFilter.h"

#include <cstdint>

namespace runtime::filters {

class GlowFilter : public BitmapFilter {
public:
    uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6, blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;

    GlowFilter() = default;
    GlowFilter(uint32_t color, double alpha, double blurX, double blurY, double strength, int quality);

    FilterMargins margins(const geom::Matrix& linear) const override;
    void apply(PixelView image, const geom::Matrix& linear) const override;
};

} // namespace runtime::filters
