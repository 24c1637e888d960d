#pragma once
// Finds what a change did to a picture: the smallest rectangle (plus a margin) that holds every
// pixel that differs, and how many of them differ enough for a person to see.
#include "Surface.h"

#include <optional>

namespace games::marshwell::generator {

struct PatchRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool overlaps(const PatchRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct Patch {
    PatchRect rect;
    Surface picture;
    // Pixels whose largest colour channel change is at least VISIBLE_STEP.
    int visiblePixels = 0;
};

class PatchExtractor {
public:
    static constexpr int MARGIN = 3;
    static constexpr int VISIBLE_STEP = 40;

    // None when the two pictures are the same.
    static std::optional<Patch> extract(const Surface& base, const Surface& changed);
    // Largest channel difference of two premultiplied pixels.
    static int channelDistance(uint32_t a, uint32_t b);
};

} // namespace games::marshwell::generator
