#include "Pen.h"

#include <cmath>

namespace games::marshwell::generator {

Pen::Pen(cairo_t* cr) : cr_(cr)
{
    cairo_get_matrix(cr_, &base_);
}

void Pen::fillOutlined(const Color& fill, double outlineWidth)
{
    fillOutlined(fill, outlineOf(fill), outlineWidth);
}

void Pen::fillOutlined(const Color& fillColor, const Color& outline, double outlineWidth)
{
    cairo_set_source_rgb(cr_, fillColor.r, fillColor.g, fillColor.b);
    cairo_fill_preserve(cr_);
    stroke(outline, outlineWidth);
}

void Pen::fill(const Color& color, double alpha)
{
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, alpha);
    cairo_fill(cr_);
}

void Pen::strokePreserve(const Color& color, double width, double alpha)
{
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

void Pen::stroke(const Color& color, double width, double alpha)
{
    strokePreserve(color, width, alpha);
    cairo_new_path(cr_);
}

void Pen::ellipse(double cx, double cy, double rx, double ry)
{
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Pen::roundRect(double x, double y, double w, double h, double radius)
{
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Pen::line(double x0, double y0, double x1, double y1)
{
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
}

} // namespace games::marshwell::generator
