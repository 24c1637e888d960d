#pragma once
// What the window tests read off the test display: the GTK events run until something holds,
// and the pixels of a screenshot of the whole screen.
#include <cairo.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace host::ui::test {

struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};
void PrintTo(const Pixel& p, std::ostream* os);

// Runs the GTK main loop until `done` holds or the wait runs out; whether it holds.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs what GTK has ready now.
void pump();

// A screenshot of the whole screen (null when it could not be taken); the caller destroys it.
// With `keepAs`, also written there for a person to look at.
cairo_surface_t* screenshot(const std::string& keepAs = "");
// The screenshot's pixels at the given points.
std::vector<Pixel> screenPixels(const std::vector<std::pair<int, int>>& points);
Pixel pixelOf(cairo_surface_t* shot, int x, int y);

} // namespace host::ui::test
