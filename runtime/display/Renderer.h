#pragma once
// Draws a display tree into a Cairo image surface, culling what lies outside the clip.
#include "runtime/display/DisplayObject.h"

#include <cairo.h>

namespace runtime::display {

class Renderer {
public:
    // Renders `root` and its children through `device` (device from root's parent space),
    // limited to `clip` in device pixels.
    static void render(cairo_t* cr, const DisplayObject& root, const Matrix& device, const Rect& clip);
    // Draws a subtree into a surface with `matrix` applied to the object's own coordinates
    // (its own position, scale and rotation are not applied).
    static void drawInto(cairo_surface_t* target, const DisplayObject& source, const Matrix& matrix, bool smoothing,
                         const Rect* clip);

private:
    friend class FilteredRenderer;
    static void renderObject(cairo_t* cr, const DisplayObject& o, const Matrix& local, const Rect& clip, double alpha,
                             const Matrix& stageToDevice, bool asMask = false);
    // What every path that draws an object's own content does first: saves the context's state
    // (the caller restores it), draws in the object's coordinates through `m` and clips to the
    // object's clip rectangle when it has one.
    static void enterObject(cairo_t* cr, const DisplayObject& o, const Matrix& m);
};

} // namespace runtime::display
