#pragma once
// Hand-written: draws a picture seen in perspective (a convex quad on the screen whose pixels map
// back to the picture through a homography) over 32-bit premultiplied pixels. pixman can do
// projective composites but evaluates every destination pixel of the composite rectangle and
// divides per pixel; this fills only the quad's own spans, divides only at the ends of straight
// stretches and steps between them in fixed point. Stretches are as long as the perspective
// allows for a sample position within 1/256 pixel of the exact division (a whole row when the
// plane is turned about x only).
#include "runtime/geom/Homography.h"

#include <cstdint>

namespace runtime::bitmap {

class ProjectiveBlit {
public:
    // Rows of 32-bit pixels; `stride` counts pixels.
    struct Target {
        uint32_t* pixels = nullptr;
        int stride = 0;
        // The pixel at `pixels` stands for the point (originX, originY) of the quad's space.
        int originX = 0, originY = 0;
    };
    struct Source {
        const uint32_t* pixels = nullptr;
        int stride = 0;
        // Samples are clamped into this box of the picture (x0 <= x < x1, y0 <= y < y1).
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool smooth = false;
    };
    // Integer box of target-space pixels that may be written (x0 <= x < x1, y0 <= y < y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Draws the quad `corners` (target space, convex, either winding) over the target: every
    // pixel whose centre lies inside (left and top edges included, right and bottom not, so
    // quads that share an edge tile without gap or overlap) blends the picture's sample at
    // `toSource`(centre) over itself: nearest, or bilinear from the four pixels around it.
    static void draw(const Target& target, const Box& clip, const geom::Point corners[4],
                     const geom::Homography& toSource, const Source& source);
};

} // namespace runtime::bitmap
