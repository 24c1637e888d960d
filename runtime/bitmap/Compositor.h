#pragma once
// Pixel operations between pictures, over pixman: replacing copies that keep alpha, blended
// copies of sub-rectangles (optionally faded by a factor), fills and alpha multiplication, and
// the fused fades of PixelKernels for what pixman would do in several passes.
// Rectangles are in whole pixels (fractions dropped) and are clipped to both pictures.
// Nothing here allocates, and nothing tells the display objects that show a destination:
// invalidate them before the change.
#include "runtime/bitmap/Argb.h"
#include "runtime/bitmap/PixmanImage.h"
#include "runtime/geom/Geometry.h"

#include <pixman.h>

namespace runtime::bitmap {

class Compositor {
public:
    Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // Replaces the destination's pixels at `to` with the source's in `from`, alpha included.
    void copy(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to);
    // Draws the source's pixels in `from`, their alpha multiplied by `alpha` (0..1), over the
    // destination at `to`.
    void blend(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to, double alpha = 1.0);
    // Replaces the destination's pixels at `to` with the source's in `from` drawn over opaque
    // black (the same as filling black and blending over it).
    void copyOverBlack(PixmanImage& dst, PixmanImage& src, const geom::Rect& from, geom::Point to);
    // The whole destination becomes `over`, its alpha times `alpha` (0..1), drawn over `under`
    // (the same as copying `under`, fading a copy of `over` and blending it on top).
    void fadeOver(PixmanImage& dst, PixmanImage& under, PixmanImage& over, double alpha);
    // The whole destination becomes `src`, its alpha times `alpha` (0..1), drawn over opaque
    // black (the same as filling black and blending a faded copy of `src` on top).
    void fadeOverBlack(PixmanImage& dst, PixmanImage& src, double alpha);
    // Replaces the pixels of `area` with `colour`.
    void fill(PixmanImage& dst, const geom::Rect& area, Argb colour);
    // Multiplies the alpha of the pixels of `area` by `factor` (0..1).
    void multiplyAlpha(PixmanImage& dst, const geom::Rect& area, double factor);

private:
    // A copy of `from` to `to`, clipped to both pictures, composed with `op` from `source` (one of
    // src's images) through `mask` (null for none).
    void composite(pixman_op_t op, PixmanImage& dst, PixmanImage& src, pixman_image_t* source, pixman_image_t* mask,
                   const geom::Rect& from, geom::Point to);
    static uint32_t byte(double f);
    // The factor as an 8-bit mask that pixman reads as one solid value (a 1x1 repeating image).
    pixman_image_t* factor(double f);

    uint8_t factorPixel_[4] = {};
    core::PixmanImagePtr factorImage_;
};

} // namespace runtime::bitmap
