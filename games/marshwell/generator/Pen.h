#pragma once
// Cartoon drawing helpers on a cairo context: outlined fills whose outline keeps its width in
// picture pixels whatever the object's scale, and the few path shapes every painter uses.
#include "Color.h"

#include <cairo.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace games::marshwell::generator {

class Pen {
public:
    explicit Pen(cairo_t* cr);

    cairo_t* cr() const { return cr_; }

    // Fills the current path and strokes it with a darker shade of the fill; keeps no path.
    void fillOutlined(const Color& fill, double outlineWidth = 2.0);
    void fillOutlined(const Color& fill, const Color& outline, double outlineWidth);
    void fill(const Color& color, double alpha = 1.0);
    void stroke(const Color& color, double width, double alpha = 1.0);
    // Like stroke, keeping the path.
    void strokePreserve(const Color& color, double width, double alpha = 1.0);
    // A line with a border: the current path stroked in `outline` at `outlineWidth`, then in
    // `color` at `width` over it; keeps no path.
    void strokeOutlined(const Color& color, double width, const Color& outline, double outlineWidth);
    // The light strokes where something meets the water, each line {x0, y0, x1, y1}; keeps no
    // path.
    void waterGlints(std::initializer_list<std::array<double, 4>> lines);

    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void roundRect(double x, double y, double w, double h, double radius);
    void line(double x0, double y0, double x1, double y1);

    // Overlapping circles {x, y, r} as one outlined shape (no outlines inside).
    void blobUnion(const std::vector<std::array<double, 3>>& circles, const Color& fill, const Color& outline,
                   double outlineWidth);
    // A smooth curve through the points (Catmull-Rom), continuing the current path when there
    // is one, else starting at the first point.
    void smoothThrough(const std::vector<std::pair<double, double>>& points);
    // Sets a top-to-bottom gradient as the source.
    void verticalGradient(double y0, double y1, const Color& top, const Color& bottom);

    // The colour outlines take by default.
    static Color outlineOf(const Color& fill) { return fill.darker(0.62); }

private:
    cairo_t* cr_;
    cairo_matrix_t base_;
};

} // namespace games::marshwell::generator
