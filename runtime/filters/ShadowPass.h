#pragma once
// Hand-written: the work that drop shadows and glows share, on premultiplied ARGB32 pixels:
// the object's alpha moved by an offset, blurred (box passes), strengthened, tinted and put
// under the object. Always an outer shadow that keeps the object drawn: no inner shadow, no
// knockout.
#include "runtime/filters/BitmapFilter.h"

#include <cstdint>

namespace runtime::filters {

class ShadowPass {
public:
    struct Settings {
        uint32_t color = 0; // 0xRRGGBB
        double alpha = 1;   // 0..1
        double blurX = 0, blurY = 0;
        double strength = 1;             // multiplies the blurred alpha (clamped at full)
        int quality = 1;                 // number of box passes
        double offsetX = 0, offsetY = 0; // in the object's units
    };

    static FilterMargins margins(const Settings& s, const geom::Matrix& linear);
    static void apply(PixelView image, const Settings& s, const geom::Matrix& linear);

private:
    struct DeviceSettings {
        int rx, ry, passes, dx, dy;
    };
    static DeviceSettings device(const Settings& s, const geom::Matrix& linear);
};

} // namespace runtime::filters
