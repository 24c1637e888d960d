#pragma once
// Hand-written: a picture drawn over a Cairo target by our own loop where the result is plainly
// the same as Cairo's, so that a frame that blends pictures allocates nothing (Cairo's image
// compositor wraps every non-opaque source in a new pixman image for each composite). It takes
// only the plain case: an ARGB32 picture on an ARGB32 image target, under a transform that moves
// by whole pixels only, with the OVER operator and a clip that is one whole-pixel box; the
// blend is pixman's, with its rounding (the picture's pixels times an 8-bit opacity, then over).
#include <cairo.h>

#include <climits>

namespace runtime::display {

class DirectOver {
public:
    // Draws `picture` with its top-left corner at (x, y) of the user space, its opacity times
    // `alpha`, as cairo_paint_with_alpha would; false when the case is not the plain one or the
    // area drawn would pass `maxPixels`, and then nothing was drawn. (Cairo copies a picture
    // it found opaque instead of blending it: on large areas of such pictures it is faster.)
    static bool paint(cairo_t* cr, cairo_surface_t* picture, double x, double y, double alpha,
                      long maxPixels = LONG_MAX);
    // The same for the top-left `width` by `height` pixels of the picture only.
    static bool paintPart(cairo_t* cr, cairo_surface_t* picture, int width, int height, double x, double y,
                          double alpha);

private:
    static bool draw(cairo_t* cr, cairo_surface_t* picture, int width, int height, double x, double y, double alpha,
                     long maxPixels);
};

} // namespace runtime::display
