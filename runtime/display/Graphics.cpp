/*
 * Records drawing calls as a list of commands and plays the list back through Cairo, either to
 * paint it or to test whether a point hits it. The path and shape methods append a command, then
 * widen the bounds by its points, padded by half the line width in force at that moment. replay()
 * walks the list with a current fill and line style, gathers path pieces, and paints them when the
 * fill changes or ends, or the list runs out. Painting and hit testing share that walk, so both
 * see the same geometry.
 */
#include "runtime/display/Graphics.h"

#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/DisplayObject.h"

#include <cmath>

namespace runtime::display {

// Held by a command as shared_ptr<void>, so only the command's op tells which type to cast back
// to. alphas and ratios may be shorter than colors; replay fills in the missing entries.
struct Graphics::Gradient {
    GradientType type;
    std::vector<uint32_t> colors;
    std::vector<double> alphas, ratios;
    geom::Matrix matrix;
};

// Shares the bitmap rather than copying its pixels. The surface is fetched at each replay, so the
// bitmap must not be null.
struct Graphics::BitmapFillData {
    std::shared_ptr<bitmap::BitmapData> bitmap;
    geom::Matrix matrix;
    bool repeat, smooth;
};

namespace {
void setRgb(cairo_t* cr, uint32_t rgb, double a) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a);
}
cairo_matrix_t toCairo(const geom::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}
} // namespace

// v has room for six numbers, which a rounded rectangle uses up; a longer list would write past
// its end.
Graphics::Cmd Graphics::cmd(Op op, std::initializer_list<double> v, uint32_t rgb, double alpha,
                            std::shared_ptr<void> extra) {
    Cmd c;
    c.op = op;
    size_t i = 0;
    for (double x : v) c.v[i++] = x;
    c.rgb = rgb;
    c.alpha = alpha;
    c.extra = std::move(extra);
    return c;
}

void Graphics::add(Cmd c) {
    if (owner_) owner_->invalidate();
    cmds_.push_back(std::move(c));
}

// The first point seeds the extremes, since starting from their zeros would pull the origin into
// the bounds. With a line width of 4, a rectangle from (10, 10) to (30, 30) gives bounds from 8 to
// 32 on both axes.
void Graphics::include(double x, double y, double pad) {
    if (!hasBounds_) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        hasBounds_ = true;
    }
    minX_ = std::min(minX_, x - pad);
    minY_ = std::min(minY_, y - pad);
    maxX_ = std::max(maxX_, x + pad);
    maxY_ = std::max(maxY_, y + pad);
    bounds_ = {minX_, minY_, maxX_ - minX_, maxY_ - minY_};
    if (owner_) owner_->contentBoundsChanged();
}

void Graphics::clear() {
    if (owner_) owner_->invalidate();
    cmds_.clear();
    bounds_ = {};
    // This alone makes the old extremes void: the next include() overwrites them with its own
    // point.
    hasBounds_ = false;
    lineWidth_ = 0;
    if (owner_) owner_->contentBoundsChanged();
}

void Graphics::beginFill(uint32_t rgb, double alpha) { add(cmd(Op::Fill, {}, rgb, alpha, nullptr)); }

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, geom::Matrix matrix) {
    auto g =
        std::make_shared<Gradient>(Gradient{type, std::move(colors), std::move(alphas), std::move(ratios), matrix});
    add(cmd(Op::GradientFill, {}, 0, 1, g));
}

void Graphics::beginBitmapFill(std::shared_ptr<bitmap::BitmapData> bitmap, geom::Matrix matrix, bool repeat,
                               bool smooth) {
    auto b = std::make_shared<BitmapFillData>(BitmapFillData{std::move(bitmap), matrix, repeat, smooth});
    add(cmd(Op::BitmapFill, {}, 0, 1, b));
}

void Graphics::endFill() { add(cmd(Op::EndFill, {})); }

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    // NaN is tested first because std::max(NaN, 1.0) returns NaN. No line pads the bounds by 0 and
    // is recorded as width -1, which replay skips; a thickness of 0.5 becomes 1 in both places.
    lineWidth_ = std::isnan(thickness) ? 0 : std::max(thickness, 1.0);
    add(cmd(Op::Line, {std::isnan(thickness) ? -1.0 : std::max(thickness, 1.0)}, rgb, alpha, nullptr));
}

void Graphics::moveTo(double x, double y) {
    add(cmd(Op::Move, {x, y}));
    include(x, y, lineWidth_ / 2);
}
void Graphics::lineTo(double x, double y) {
    add(cmd(Op::LineTo, {x, y}));
    include(x, y, lineWidth_ / 2);
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    add(cmd(Op::Curve, {cx, cy, x, y}));
    // A curve stays inside the triangle of its start, control and end points, so including the
    // control point may make the bounds too large for the curve but never too small.
    include(cx, cy, lineWidth_ / 2);
    include(x, y, lineWidth_ / 2);
}
void Graphics::drawRect(double x, double y, double w, double h) {
    add(cmd(Op::Rect, {x, y, w, h}));
    include(x, y, lineWidth_ / 2);
    // Taking both opposite corners keeps the bounds right for a negative width or height as well.
    include(x + w, y + h, lineWidth_ / 2);
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (std::isnan(eh)) eh = ew;
    add(cmd(Op::RoundRect, {x, y, w, h, ew, eh}));
    include(x, y, lineWidth_ / 2);
    include(x + w, y + h, lineWidth_ / 2);
}
void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
    add(cmd(Op::Ellipse, {x, y, w, h}));
    include(x, y, lineWidth_ / 2);
    include(x + w, y + h, lineWidth_ / 2);
}

geom::Matrix Graphics::createGradientBox(double width, double height, geom::Angle rotation, double tx, double ty) {
    // The unit gradient runs from -819.2 to 819.2; scale it to the box and centre it there.
    // Turned, its axis still spans the box: a quarter turn runs it over the box's height.
    double sx = width / 1638.4, sy = height / 1638.4;
    double cs = std::cos(rotation.asRadians()), sn = std::sin(rotation.asRadians());
    // For a 200 by 100 box at (10, 20) without rotation, x = -819.2 lands at 10 and 819.2 at 210.
    // After a quarter turn the same two ends land at y = 20 and y = 120, both at x = 110.
    return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + width / 2, ty + height / 2};
}

void Graphics::render(cairo_t* cr, double alpha) const { replay(cr, alpha, false, 0, 0, nullptr); }

bool Graphics::hitTest(double x, double y) const {
    // A cheap rejection before the path is built. Points level with the right or bottom edge go on
    // to the exact test, where the path decides.
    if (!bounds_.contains(x, y) && !(x == bounds_.right() || y == bounds_.bottom())) return false;
    // Nothing is painted here; Cairo merely needs a surface to make a context, and its fill and
    // stroke tests ignore the surface's size. One pixel is therefore enough, and it is kept for
    // all later calls.
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    bool hit = false;
    replay(cr, 1, true, x, y, &hit);
    cairo_destroy(cr);
    return hit;
}

// With hitOnly set, nothing is painted and *hit becomes true if any piece contains (hx, hy). It is
// never set back to false, so the caller must initialise it; when painting it is not touched and
// may be null.
void Graphics::replay(cairo_t* cr, double alpha, bool hitOnly, double hx, double hy, bool* hit) const {
    const Cmd* fill = nullptr;
    double lineW = -1;
    uint32_t lineRgb = 0;
    double lineA = 1;
    bool hasPath = false;
    cairo_new_path(cr);

    auto setFillSource = [&](const Cmd& f) {
        if (f.op == Op::Fill) {
            setRgb(cr, f.rgb, f.alpha * alpha);
        } else if (f.op == Op::GradientFill) {
            auto* g = static_cast<Gradient*>(f.extra.get());
            cairo_pattern_t* p = g->type == GradientType::Linear ? cairo_pattern_create_linear(-819.2, 0, 819.2, 0)
                                                                 : cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2);
            // Ratios run 0 to 255 and Cairo offsets 0 to 1. Without ratios the colours are spread
            // evenly, three of them at 0, 0.5 and 1; the max keeps a single colour from dividing
            // by zero.
            for (size_t i = 0; i < g->colors.size(); i++) {
                uint32_t c = g->colors[i];
                double a = i < g->alphas.size() ? g->alphas[i] : 1;
                double r =
                    i < g->ratios.size() ? g->ratios[i] / 255.0 : double(i) / std::max<size_t>(1, g->colors.size() - 1);
                cairo_pattern_add_color_stop_rgba(p, r, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                                  (c & 255) / 255.0, a * alpha);
            }
            // A Cairo pattern matrix maps from user space to the pattern, the opposite direction
            // to the matrix given to the fill, hence the inverse.
            cairo_matrix_t m = toCairo(g->matrix.inverted());
            cairo_pattern_set_matrix(p, &m);
            cairo_set_source(cr, p);
            // The context holds its own reference to the pattern, so ours is released here.
            cairo_pattern_destroy(p);
        } else if (f.op == Op::BitmapFill) {
            auto* b = static_cast<BitmapFillData*>(f.extra.get());
            cairo_pattern_t* p = cairo_pattern_create_for_surface(b->bitmap->surface());
            cairo_matrix_t m = toCairo(b->matrix.inverted());
            cairo_pattern_set_matrix(p, &m);
            // Without repeat, the bitmap's edge pixels continue outwards over the rest of the
            // shape.
            cairo_pattern_set_extend(p, b->repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(p, b->smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        }
    };
    auto flush = [&] {
        // A move alone counts as no path and is left in place, so a moveTo before beginFill still
        // sets where the first line starts.
        if (!hasPath) return;
        if (hitOnly) {
            // Opacity plays no part in the test: a fill with alpha 0 is still hit. The comma
            // expression sets the width first, because cairo_in_stroke reads it from the context.
            if ((fill && cairo_in_fill(cr, hx, hy)) ||
                (lineW > 0 && (cairo_set_line_width(cr, lineW), cairo_in_stroke(cr, hx, hy))))
                *hit = true;
        } else {
            // The fill goes first so that the line lies over it, and the preserving calls keep the
            // path for the stroke.
            if (fill) {
                setFillSource(*fill);
                cairo_fill_preserve(cr);
            }
            if (lineW > 0) {
                cairo_set_line_width(cr, lineW);
                setRgb(cr, lineRgb, lineA * alpha);
                cairo_stroke_preserve(cr);
            }
        }
        cairo_new_path(cr);
        hasPath = false;
    };

    for (const Cmd& c : cmds_) {
        switch (c.op) {
        case Op::Fill:
        case Op::GradientFill:
        case Op::BitmapFill:
            flush();
            // Points into cmds_, which must therefore not change while replay runs.
            fill = &c;
            break;
        case Op::EndFill:
            flush();
            fill = nullptr;
            break;
        case Op::Line:
            lineW = c.v[0];
            lineRgb = c.rgb;
            lineA = c.alpha;
            break;
        case Op::Move: cairo_move_to(cr, c.v[0], c.v[1]); break;
        case Op::LineTo:
            // Cairo treats a line without a current point as a mere move, which would lose the
            // first segment; such a path starts at the origin instead.
            if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, c.v[0], c.v[1]);
            hasPath = true;
            break;
        case Op::Curve: {
            if (!cairo_has_current_point(cr)) cairo_move_to(cr, 0, 0);
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            // A quadratic curve as the equivalent cubic.
            double c1x = x0 + 2.0 / 3 * (c.v[0] - x0), c1y = y0 + 2.0 / 3 * (c.v[1] - y0);
            // From (0, 0) with control (30, 60) to (60, 0), the cubic's control points come out as
            // (20, 40) and (40, 40).
            double c2x = c.v[2] + 2.0 / 3 * (c.v[0] - c.v[2]), c2y = c.v[3] + 2.0 / 3 * (c.v[1] - c.v[3]);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, c.v[2], c.v[3]);
            hasPath = true;
            break;
        }
        case Op::Rect:
            cairo_rectangle(cr, c.v[0], c.v[1], c.v[2], c.v[3]);
            hasPath = true;
            break;
        case Op::RoundRect: {
            double x = c.v[0], y = c.v[1], w = c.v[2], h = c.v[3];
            // The recorded values are full corner widths and heights, so half of each is the
            // radius, capped at half the side. A 100 by 40 rectangle with corners 20 by 60 gets
            // radii 10 and 20.
            double rx = std::min(c.v[4] / 2, w / 2), ry = std::min(c.v[5] / 2, h / 2);
            if (rx <= 0 || ry <= 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else {
                cairo_save(cr);
                // Starts afresh, or the first arc would be joined to the current point by a line.
                cairo_new_sub_path(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, rx, ry);
                double W = w / rx, H = h / ry;
                cairo_arc(cr, W - 1, 1, 1, -M_PI / 2, 0);
                cairo_arc(cr, W - 1, H - 1, 1, 0, M_PI / 2);
                cairo_arc(cr, 1, H - 1, 1, M_PI / 2, M_PI);
                cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
                // The path keeps its shape when the scale is undone, and the later stroke then has
                // an even width instead of one stretched by the corner radii.
                cairo_restore(cr);
            }
            hasPath = true;
            break;
        }
        case Op::Ellipse: {
            double x = c.v[0], y = c.v[1], w = c.v[2], h = c.v[3];
            // A zero scale would put the Cairo context into an error state and stop all further
            // drawing on it.
            if (w <= 0 || h <= 0) break;
            cairo_save(cr);
            cairo_new_sub_path(cr);
            cairo_translate(cr, x + w / 2, y + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_close_path(cr);
            cairo_restore(cr);
            hasPath = true;
            break;
        }
        }
    }
    // Paints the last path when no endFill followed it.
    flush();
}

} // namespace runtime::display
