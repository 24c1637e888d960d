/*
 * Wraps a cairo context with path builders and painting helpers that share the context's current
 * path. Shapes add to that path, and the fill and stroke calls paint it and mostly consume it, so
 * several shapes can be collected and painted at once. The context is borrowed: it must outlive
 * the Pen, which never destroys it.
 */
#include "Pen.h"

#include <cmath>

namespace games::marshwell::generator {

// Remembers the transform in force now. Outline widths are measured in it later, so build the Pen
// before scaling for an object.
Pen::Pen(cairo_t* cr) : cr_(cr) { cairo_get_matrix(cr_, &base_); }

void Pen::fillOutlined(const Color& fill, double outlineWidth) { fillOutlined(fill, outlineOf(fill), outlineWidth); }

void Pen::fillOutlined(const Color& fillColor, const Color& outline, double outlineWidth) {
    cairo_set_source_rgb(cr_, fillColor.r, fillColor.g, fillColor.b);
    cairo_fill_preserve(cr_);
    stroke(outline, outlineWidth);
}

void Pen::fill(const Color& color, double alpha) {
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
    cairo_fill(cr_);
}

void Pen::strokePreserve(const Color& color, double width, double alpha) {
    cairo_save(cr_);
    // Line widths are in picture pixels: the path is kept in device space already.
    cairo_set_matrix(cr_, &base_);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
    cairo_stroke_preserve(cr_);
    cairo_restore(cr_);
}

void Pen::stroke(const Color& color, double width, double alpha) {
    strokePreserve(color, width, alpha);
    cairo_new_path(cr_);
}

void Pen::strokeOutlined(const Color& color, double width, const Color& outline, double outlineWidth) {
    // The wider border goes first and keeps the path, so the narrower line can cover its middle.
    strokePreserve(outline, outlineWidth);
    stroke(color, width);
}

void Pen::waterGlints(std::initializer_list<std::array<double, 4>> lines) {
    for (const auto& l : lines) line(l[0], l[1], l[2], l[3]);
    stroke(Color::parse("#e0f4ff"), 1.5, 0.8);
}

void Pen::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    // Scaling a unit circle makes the ellipse. Zero radii must be avoided, because cairo rejects a
    // matrix that can't be inverted and puts the context in an error state.
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Pen::roundRect(double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side, so the corner arcs can't overlap: 14 on a box 20
    // high becomes 10.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Pen::line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
}

void Pen::blobUnion(const std::vector<std::array<double, 3>>& circles, const Color& fillColor, const Color& outline,
                    double outlineWidth) {
    // Every outline at double width first, then every fill over them: only the outer half of
    // the outline stays.
    for (const auto& c : circles) circle(c[0], c[1], c[2]);
    // Half of a stroke lies inside the path and is covered by the fill, hence the doubled width.
    strokePreserve(outline, outlineWidth * 2);
    cairo_set_source_rgb(cr_, fillColor.r, fillColor.g, fillColor.b);
    cairo_fill(cr_);
}

void Pen::smoothThrough(const std::vector<std::pair<double, double>>& pts) {
    if (pts.empty()) return;
    if (cairo_has_current_point(cr_))
        cairo_line_to(cr_, pts[0].first, pts[0].second);
    else
        cairo_move_to(cr_, pts[0].first, pts[0].second);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto& p0 = pts[i == 0 ? 0 : i - 1];
        const auto& p1 = pts[i];
        const auto& p2 = pts[i + 1];
        // At either end the missing neighbour is replaced by the end point itself, so two points
        // give a straight line.
        const auto& p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
        cairo_curve_to(cr_, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                       p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                       p2.second);
    }
}

void Pen::verticalGradient(double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr_, g);
    // The context holds its own reference to the pattern, so this one can be dropped here.
    cairo_pattern_destroy(g);
}

} // namespace games::marshwell::generator
