/*
 * Paints the sky and the things in it with cairo, and registers the painters by type name.
 * Anchored painters draw around their own origin with y growing downwards, so negative y is above
 * it; Free ones use picture coordinates across the 500 pixel width. A painter that draws only in
 * the Base pass has to return in the other, since the scene may call it for both. Random detail is
 * seeded by an attribute, so unchanged objects come out the same when the picture is painted again
 * for a difference.
 */
#include "SkyShapes.h"

#include "Random.h"

#include <cmath>
#include <vector>

namespace games::marshwell::generator {

namespace {

using Placement = ShapeRegistry::Placement;

void paintSky(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double bottom = p.num("height", 500);
    cairo_rectangle(cr, 0, 0, 500, bottom);
    pen.verticalGradient(0, bottom, p.color("top"), p.color("bottom"));
    cairo_fill(cr);
}

void paintSun(Pen& pen, const Props& p, PaintPass pass) {
    cairo_t* cr = pen.cr();
    const double r = p.num("r", 28);
    const Color c = p.color("color", Color::parse("#ffd23f"));
    if (pass == PaintPass::Glow) {
        if (!p.flag("glow", false)) return;
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r, 0, 0, r * 2.4);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, r * 2.4, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return;
    }
    if (p.flag("rays", true)) {
        const Color ray = p.color("rayColor", c.mix(Color::parse("#ff9a1f"), 0.45));
        const int n = p.integer("rayCount", 12);
        for (int i = 0; i < n; ++i) {
            // With 12 rays the directions are 30 degrees apart and w is 8.25, so a ray's foot
            // covers 16.5 degrees and leaves a gap to the next. Feet lie at 1.12 r, clear of the
            // disc, and tips at 1.6 r, which is 44.8 for r 28.
            const double a = 2 * M_PI * i / n + p.num("rayAngle", 0);
            const double w = M_PI / n * 0.55;
            cairo_move_to(cr, std::cos(a - w) * r * 1.12, std::sin(a - w) * r * 1.12);
            cairo_line_to(cr, std::cos(a) * r * 1.6, std::sin(a) * r * 1.6);
            cairo_line_to(cr, std::cos(a + w) * r * 1.12, std::sin(a + w) * r * 1.12);
            cairo_close_path(cr);
            pen.fillOutlined(ray, 1.5);
        }
    }
    pen.circle(0, 0, r);
    // The inner circle sits up and to the left, which puts the light spot there. The fill keeps
    // the path because the outline strokes it.
    cairo_pattern_t* g = cairo_pattern_create_radial(-r * 0.3, -r * 0.3, r * 0.1, 0, 0, r);
    const Color hi = c.lighter(0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    pen.stroke(Pen::outlineOf(c).mix(Color::parse("#c04000"), 0.3), 2);
    if (p.flag("face", false)) {
        const Color ink = Color::parse("#7a3b00");
        pen.ellipse(-r * 0.32, -r * 0.12, r * 0.08, r * 0.13);
        pen.ellipse(r * 0.32, -r * 0.12, r * 0.08, r * 0.13);
        pen.fill(ink);
        cairo_arc(cr, 0, r * 0.05, r * 0.42, 0.2 * M_PI, 0.8 * M_PI);
        pen.stroke(ink, 2);
        pen.ellipse(-r * 0.55, r * 0.22, r * 0.13, r * 0.08);
        pen.ellipse(r * 0.55, r * 0.22, r * 0.13, r * 0.08);
        pen.fill(Color::parse("#ff7a50"), 0.5);
    }
}

// The lit part of a disc of radius ra at the origin that a disc of radius rb at (bx, by) covers.
void crescentPath(cairo_t* cr, double ra, double bx, double by, double rb) {
    // The rims cross on a line at distance a from the origin, and alpha is the angle between the
    // centre line and a crossing. For the default moon (ra 22, rb 18.7) d is 13.8, a is 11.8 and
    // alpha 57.7 degrees; with beta -28.6 the outer arc runs from 29 to 274 degrees, on the side
    // away from the covering disc. The centres must differ, as d is a divisor.
    const double d = std::hypot(bx, by);
    const double beta = std::atan2(by, bx);
    const double a = (ra * ra - rb * rb + d * d) / (2 * d);
    // Without the clamp, rims that do not meet would give acos a value outside its range and put
    // NaN into the path.
    const double alpha = std::acos(std::fmax(-1.0, std::fmin(1.0, a / ra)));
    const double t1 = beta + alpha, t2 = beta + 2 * M_PI - alpha;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, ra, t1, t2);
    // Back along the covering disc, through its side that faces the centre of the first one.
    const double ex = std::cos(t2) * ra, ey = std::sin(t2) * ra;
    const double sx = std::cos(t1) * ra, sy = std::sin(t1) * ra;
    const double f2 = std::atan2(ey - by, ex - bx);
    const double f1 = std::atan2(sy - by, sx - bx);
    // For the default moon f2 is -125 and f1 is 68 degrees; the negative arc lowers its end by a
    // full turn and so passes the side towards the origin instead of the far side.
    cairo_arc_negative(cr, bx, by, rb, f2, f1);
    cairo_close_path(cr);
}

void paintMoon(Pen& pen, const Props& p, PaintPass pass) {
    cairo_t* cr = pen.cr();
    const double r = p.num("r", 22);
    const Color c = p.color("color", Color::parse("#f6f0c4"));
    const bool crescent = p.flag("crescent", true);
    if (pass != PaintPass::Base) return;
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, r * 0.8, 0, 0, r * 2.2);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r * 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (crescent)
        crescentPath(cr, r, r * 0.55, -r * 0.3, r * 0.85);
    else
        pen.circle(0, 0, r);
    pen.fillOutlined(c, c.darker(0.35), 1.5);
    // On a crescent, two of these three marks would be centred in the part that is cut away.
    if (!crescent) {
        pen.circle(-r * 0.3, -r * 0.2, r * 0.18);
        pen.circle(r * 0.25, r * 0.3, r * 0.12);
        pen.circle(r * 0.35, -r * 0.35, r * 0.08);
        pen.fill(c.darker(0.15));
    }
}

void starPath(cairo_t* cr, double r) {
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, the first straight up; tips at r alternate with notches at
        // 0.45 r, so r 7 puts the notches at 3.15.
        const double a = -M_PI / 2 + M_PI * i / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        if (i == 0)
            cairo_move_to(cr, std::cos(a) * rr, std::sin(a) * rr);
        else
            cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
    }
    cairo_close_path(cr);
}

void paintStar(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double r = p.num("r", 7);
    const Color c = p.color("color", Color::parse("#fff3a0"));
    pen.circle(0, 0, r * 1.6);
    pen.fill(c, 0.18);
    starPath(cr, r);
    pen.fillOutlined(c, c.darker(0.4), 1.2);
}

void paintStarField(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    const auto b = p.box("box");
    const Color c = p.color("color", Color::parse("#fffbe0"));
    const int n = p.integer("count", 40);
    for (int i = 0; i < n; ++i) {
        // Four numbers are drawn per star in this fixed order, so a higher count adds stars
        // without moving the earlier ones, while another order would change the whole field. The
        // box is read as [x0, y0, x1, y1].
        const double x = rng.range(b[0], b[2]), y = rng.range(b[1], b[3]);
        const double r = rng.range(0.6, 1.6);
        const double a = rng.range(0.45, 1.0);
        pen.circle(x, y, r);
        pen.fill(c, a);
    }
}

void paintCloud(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const double w = p.num("w", 90), h = p.num("h", 36);
    const Color c = p.color("color", Color::parse("#ffffff"));
    Random rng(p.integer("seed", 1));
    const int puffs = p.integer("puffs", 4);
    std::vector<std::array<double, 3>> circles;
    // A flat base of small circles, then the puffs on top.
    for (int i = 0; i <= 4; ++i) {
        // For w 90 and h 36 the five circles have radius 10.8 and stand 17.1 apart, from -34.2 to
        // 34.2. They overlap, and their lowest points touch y 0, so the cloud's origin is the
        // middle of its underside.
        const double x = -w / 2 + h * 0.3 + (w - h * 0.6) * i / 4.0;
        circles.push_back({x, -h * 0.3, h * 0.3});
    }
    for (int i = 0; i < puffs; ++i) {
        const double t = (i + 0.5) / puffs;
        const double x = -w / 2 + w * (0.15 + 0.7 * t);
        // The last factor shrinks puffs away from the middle: with four puffs it is 0.74 for the
        // outer two and 0.91 for the inner two.
        const double r = h * rng.range(0.38, 0.55) * (1 - 0.35 * std::fabs(t - 0.5) * 2);
        circles.push_back({x, -h * 0.3 - r * 0.75, r});
    }
    pen.blobUnion(circles, c, c.mix(Color::parse("#7a8aa8"), 0.55), 1.5);
    // A soft shade along the bottom.
    cairo_t* cr = pen.cr();
    pen.ellipse(0, -h * 0.12, w * 0.42, h * 0.12);
    cairo_set_source_rgba(cr, 0.55, 0.62, 0.78, 0.18);
    cairo_fill(cr);
}

void paintBird(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#ffffff"));
    const Color wing = p.color("wing", c.darker(0.12));
    const bool up = p.flag("wingsUp", true);
    const double wy = up ? -12 : 8;
    // Far wing, body, near wing; the bird faces right.
    cairo_move_to(cr, -2, -1);
    cairo_curve_to(cr, -6, wy * 0.6, -12, wy, -17, wy + (up ? 2 : -2));
    cairo_curve_to(cr, -10, wy * 0.4, -7, 1, -2, 3);
    cairo_close_path(cr);
    pen.fillOutlined(wing.darker(0.1), 1.5);
    pen.ellipse(0, 0, 10, 4.5);
    pen.fillOutlined(c, 1.5);
    cairo_move_to(cr, 9, -2);
    cairo_line_to(cr, 15, 0);
    cairo_line_to(cr, 9, 2);
    cairo_close_path(cr);
    pen.fillOutlined(p.color("beak", Color::parse("#ffb020")), 1.2);
    pen.circle(6, -1.5, 1.1);
    pen.fill(Color::parse("#202020"));
    cairo_move_to(cr, 1, -1);
    cairo_curve_to(cr, 5, wy * 0.6, 10, wy, 14, wy + (up ? 1 : -1));
    cairo_curve_to(cr, 8, wy * 0.35, 5, 1, 1, 3);
    cairo_close_path(cr);
    pen.fillOutlined(wing, 1.5);
}

void paintBalloon(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c1 = p.color("color", Color::parse("#e84a4a"));
    const Color c2 = p.color("stripe", Color::parse("#ffd84a"));
    const Color basket = Color::parse("#9a6a3a");
    // Ropes, basket, envelope; origin at the basket's bottom.
    pen.line(-5, -10, -9, -22);
    pen.line(5, -10, 9, -22);
    pen.stroke(Color::parse("#5a4030"), 1.2);
    pen.roundRect(-6, -10, 12, 10, 2);
    pen.fillOutlined(basket, 1.5);
    // Needed twice, because cairo_clip uses up the path that the fill preserved. The second call
    // comes after cairo_restore, so the outline is stroked without that clip and keeps its outer
    // half.
    auto envelope = [&] {
        cairo_move_to(cr, -8, -22);
        cairo_curve_to(cr, -30, -40, -24, -72, 0, -72);
        cairo_curve_to(cr, 24, -72, 30, -40, 8, -22);
        cairo_close_path(cr);
    };
    envelope();
    cairo_set_source_rgb(cr, c1.r, c1.g, c1.b);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Three stripes, for i -2, 0 and 2, each 6 wide at the top and 2 at the foot. They run from y
    // -80 to -20, beyond the envelope's -72 and -22, and the clip trims them.
    for (int i = -2; i <= 2; i += 2) {
        cairo_move_to(cr, i * 6 - 3, -80);
        cairo_curve_to(cr, i * 11 - 3, -50, i * 6 - 2, -30, i * 2 - 1, -20);
        cairo_line_to(cr, i * 2 + 1, -20);
        cairo_curve_to(cr, i * 6 + 2, -30, i * 11 + 3, -50, i * 6 + 3, -80);
        cairo_close_path(cr);
    }
    pen.fill(c2);
    pen.ellipse(-10, -56, 5, 8);
    pen.fill(Color{1, 1, 1}, 0.3);
    cairo_restore(cr);
    envelope();
    pen.stroke(Pen::outlineOf(c1), 2);
}

void paintKite(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c1 = p.color("color", Color::parse("#ff5a8a"));
    const Color c2 = p.color("color2", Color::parse("#5ab0ff"));
    if (p.flag("tail", true)) {
        cairo_move_to(cr, 0, 18);
        cairo_curve_to(cr, 8, 28, -8, 36, 4, 48);
        pen.stroke(Color::parse("#404040"), 1.2);
        for (int i = 0; i < 3; ++i) {
            const double y = 26 + i * 9, x = (i % 2 == 0) ? 3 : -2;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 4, y - 3);
            cairo_line_to(cr, x - 4, y + 3);
            cairo_close_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 4, y - 3);
            cairo_line_to(cr, x + 4, y + 3);
            cairo_close_path(cr);
            pen.fillOutlined(i % 2 ? c1 : c2, 1);
        }
    }
    // Corners clockwise from the top. Each quarter is a triangle of two neighbouring corners and
    // the crossing point (0, -4); the % 4 joins the last corner to the first, and opposite
    // quarters share a colour.
    const double pts[4][2] = {{0, -20}, {12, -4}, {0, 18}, {-12, -4}};
    for (int q = 0; q < 4; ++q) {
        cairo_move_to(cr, 0, -4);
        cairo_line_to(cr, pts[q][0], pts[q][1]);
        cairo_line_to(cr, pts[(q + 1) % 4][0], pts[(q + 1) % 4][1]);
        cairo_close_path(cr);
        pen.fill(q % 2 ? c2 : c1);
    }
    cairo_move_to(cr, 0, -20);
    for (int q = 1; q < 4; ++q) cairo_line_to(cr, pts[q][0], pts[q][1]);
    cairo_close_path(cr);
    pen.stroke(Pen::outlineOf(c1), 1.8);
    if (p.has("string")) {
        const auto s = p.points("string");
        if (!s.empty()) {
            // The object's transform still holds, so the string's end is relative to the kite:
            // [-50, 200] for an unturned kite at (200, 100) with s 1 ends at (150, 300).
            cairo_move_to(cr, 0, -4);
            cairo_line_to(cr, s[0].first, s[0].second);
            pen.stroke(Color::parse("#303030"), 0.8, 0.7);
        }
    }
}

void paintRainbow(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double r = p.num("r", 160), band = p.num("band", 5);
    const char* colors[] = {"#ff5a5a", "#ffa040", "#ffe050", "#70d060", "#50a0ff", "#9a70e0"};
    for (int i = 0; i < 6; ++i) {
        const Color c = Color::parse(colors[i]);
        // Taking off half a band puts the outer edge at r. With r 160 and band 5 at scale 1, the
        // first band covers 155 to 160 and the sixth 130 to 135; they touch without overlapping.
        // The angles pi to 2 pi give the upper half.
        cairo_arc(cr, 0, 0, r - band * i - band / 2, M_PI, 2 * M_PI);
        pen.stroke(c, band, p.num("alpha", 0.55));
    }
}

// A smooth ridge through evenly spaced heights, filled down to `bottom`.
void paintHills(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    Random rng(p.integer("seed", 1));
    const double y = p.num("y"), h = p.num("h", 40), bottom = p.num("bottom", y + 40);
    const int bumps = p.integer("bumps", 4);
    const Color c = p.color("color");
    std::vector<double> heights;
    // Even places are peaks and odd ones valleys, so 4 bumps give 9 heights with a peak at both
    // ends. Heights are shares of h, so the ridge stays between y - h and y.
    for (int i = 0; i <= bumps * 2; ++i) heights.push_back(i % 2 ? rng.range(0.0, 0.3) : rng.range(0.55, 1.0));
    // The ridge spans -20 to 520, which keeps the outline's upright sides outside the 500 wide
    // picture. With 4 bumps a step is 67.5.
    const double step = 540.0 / (bumps * 2);
    cairo_move_to(cr, -20, bottom);
    cairo_line_to(cr, -20, y - heights[0] * h);
    for (size_t i = 1; i < heights.size(); ++i) {
        const double x0 = -20 + step * (i - 1), x1 = -20 + step * i;
        const double y0 = y - heights[i - 1] * h, y1 = y - heights[i] * h;
        // Both control points sit midway, each at the height of its own end, so the curves start
        // and end level and join without a kink.
        cairo_curve_to(cr, x0 + step / 2, y0, x1 - step / 2, y1, x1, y1);
    }
    cairo_line_to(cr, 520, bottom);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - h, 0, bottom);
    const Color top = c.lighter(0.12), low = c.darker(0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, low.r, low.g, low.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    pen.stroke(Pen::outlineOf(c).mix(c, 0.4), 1.5);
}

void paintHaze(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double y0 = p.num("y0"), y1 = p.num("y1");
    const Color c = p.color("color", Color{1, 1, 1});
    const double a = p.num("alpha", 0.4);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    // Fades in and out so that the band has no hard edge: from y0 200 to y1 300 with alpha 0.4 it
    // is 0 at 200, 0.2 at 225 and 0.4 at 250.
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_rectangle(cr, 0, y0, 500, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

} // namespace

// These names are what a description writes as "type". A Free type gets no move, scale or flip
// from the scene, so hills and haze read their own heights.
void SkyShapes::addTo(ShapeRegistry& r) {
    r.add("sky", Placement::Free, paintSky);
    r.add("sun", Placement::Anchored, paintSun);
    r.add("moon", Placement::Anchored, paintMoon);
    r.add("star", Placement::Anchored, paintStar);
    r.add("stars", Placement::Free, paintStarField);
    r.add("cloud", Placement::Anchored, paintCloud);
    r.add("bird", Placement::Anchored, paintBird);
    r.add("balloon", Placement::Anchored, paintBalloon);
    r.add("kite", Placement::Anchored, paintKite);
    r.add("rainbow", Placement::Anchored, paintRainbow);
    r.add("hills", Placement::Free, paintHills);
    r.add("haze", Placement::Free, paintHaze);
}

} // namespace games::marshwell::generator
