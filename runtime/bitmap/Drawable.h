#pragma once
// Something a picture can draw over itself (BitmapData::draw): a display object with its
// children is one.
#include "runtime/geom/Geometry.h"

#include <cairo.h>

namespace runtime::bitmap {

class Drawable {
public:
    virtual ~Drawable() = default;
    // Draws into `target` through `matrix` (from the drawable's own coordinates, its own
    // position, scale and rotation not applied), limited to `clip` in target pixels when given.
    virtual void drawInto(cairo_surface_t* target, const geom::Matrix& matrix, bool smoothing,
                          const geom::Rect* clip) const = 0;
};

} // namespace runtime::bitmap
