#pragma once
// A drop shadow: the object's shape, blurred and tinted, `distance` units away in the
// direction `angle` (degrees, 0 = right, 90 = down), under the object.
//
// `inner`, `knockout` and `hideObject` are kept for those who read them back, but the shadow
// is always an outer one and the object always stays drawn.
#include "runtime/filters/BitmapFilter.h"

#include <cstdint>

namespace runtime::filters {

class DropShadowFilter : public BitmapFilter {
public:
    double distance = 4;
    double angle = 45;
    uint32_t color = 0x000000;
    double alpha = 1;
    double blurX = 4, blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, hideObject = false;

    DropShadowFilter() = default;
    DropShadowFilter(double distance, double angle, uint32_t color, double alpha, double blurX, double blurY,
                     double strength, int quality);

    FilterMargins margins(const geom::Matrix& linear) const override;
    void apply(PixelView image, const geom::Matrix& linear) const override;
};

} // namespace runtime::filters
