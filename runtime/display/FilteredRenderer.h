#pragma once
// Draws a display object that has filters or a colour transform: the object (content and
// children) is drawn once into a picture of its own, the filters and the colour transform are
// applied to that picture, and the result is kept (FilterCache) and painted, at the object's
// opacity, wherever the object is. The kept picture sits on whole device pixels.
#include "runtime/geom/Geometry.h"

#include <cairo.h>
#include <cstdint>

namespace runtime::display {

class DisplayObject;

class FilteredRenderer {
public:
    // Larger objects draw without their effects (a filter picture is at most this many pixels).
    static constexpr double MAX_PIXELS = 4096.0 * 4096.0;

    // `m` maps the object's coordinates to the device, `alpha` is its opacity with its
    // ancestors', `clip` the device area being drawn, `stageToDevice` as for the renderer.
    static void render(cairo_t* cr, const DisplayObject& o, const geom::Matrix& m, double alpha, const geom::Rect& clip,
                       const geom::Matrix& stageToDevice);

    // How many filtered pictures were made since the last reset (tests and benchmarks).
    static uint64_t buildCount() { return builds_; }
    static void resetBuildCount() { builds_ = 0; }

private:
    static void build(const DisplayObject& o, const geom::Matrix& m, const geom::Matrix& stageToDevice);
    // The object's content and children through `m`, at full opacity and without its own effects.
    static void drawContent(cairo_t* cr, const DisplayObject& o, const geom::Matrix& m, const geom::Rect& clip,
                            const geom::Matrix& stageToDevice);
    static void paint(cairo_t* cr, const DisplayObject& o, cairo_pattern_t* source, double alpha,
                      const geom::Rect& clip, const geom::Matrix& stageToDevice);

    static uint64_t builds_;
};

} // namespace runtime::display
