/*
 * Paints water scenery with cairo paths through a Pen, taking sizes, colours and switches from
 * Props with defaults for most of them. Each painter returns at once unless the pass is Base, then
 * works from back to front, so later parts hide the ends of earlier ones. Shapes registered as
 * Free read their scene coordinates from the properties, while Anchored ones draw around a local
 * origin where negative y is up. Scattered details come from a Random seeded by the "seed"
 * property, so adding or removing a draw shifts the values that follow it.
 */
#include "WaterShapes.h"

#include "Random.h"

#include <cmath>
#include <vector>

namespace games::marshwell::generator {

namespace {

using Placement = ShapeRegistry::Placement;

// Both control points lie 2 above the ends, so the curve rises 1.5 at its middle. With x = 100 and
// w = 20 it runs from 90 to 110.
void ripple(Pen& pen, double x, double y, double w, const Color& c, double alpha) {
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 4, y - 2, x + w / 4, y - 2, x + w / 2, y);
    pen.stroke(c, 1.5, alpha);
}

void paintWater(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double y = p.num("y"), bottom = p.num("y1", 500);
    const Color top = p.color("top"), low = p.color("bottom");
    cairo_rectangle(cr, 0, y, 500, bottom - y);
    pen.verticalGradient(y, bottom, top, low);
    cairo_fill(cr);
    pen.line(0, y, 500, y);
    pen.stroke(top.lighter(0.35), 2);
    if (p.has("reflect")) {
        // A soft, broken column of light under the sun or moon.
        const double rx = p.num("reflect");
        const Color c = p.color("reflectColor", Color::parse("#fff0b0"));
        // The glitter has a generator of its own, so switching the reflection on or off leaves the
        // ripples below with the same random numbers.
        Random shimmer(p.integer("seed", 1) + 7);
        for (int i = 0; i < 12; ++i) {
            // Going down, the strips get narrower and fainter. With y = 300 and bottom = 500 the
            // first lies at 305 with alpha 0.42 and the last, at t = 11/12, near 433 with alpha
            // 0.15.
            const double t = i / 12.0;
            const double yy = y + 5 + t * (bottom - y) * 0.7;
            const double w = (34 - 20 * t) * shimmer.range(0.5, 1.1);
            pen.ellipse(rx + shimmer.range(-6, 6), yy, w / 2, 1.6);
            pen.fill(c, 0.42 * (1 - t * 0.7));
        }
    }
    Random rng(p.integer("seed", 1));
    const Color rc = p.color("ripple", top.lighter(0.4));
    const int n = p.integer("ripples", 24);
    for (int i = 0; i < n; ++i) {
        const double yy = rng.range(y + 6, bottom - 4);
        // Depth runs from 0 at the surface towards 1 at the bottom and makes nearer ripples wider
        // and stronger: halfway down, the width is 16.6 to 23.2 and the alpha 0.6. The lower limit
        // of 1 keeps very shallow water from dividing by zero.
        const double depth = (yy - y) / std::fmax(1, bottom - y);
        ripple(pen, rng.range(10, 490), yy, 10 + 22 * depth * rng.range(0.6, 1.2), rc, 0.45 + 0.3 * depth);
    }
}

void paintRipples(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    // The box holds two corners, in the order left, top, right, bottom. It bounds the centres of
    // the ripples, so their ends may reach up to 13 beyond its sides.
    const auto b = p.box("box");
    const Color c = p.color("color", Color::parse("#d8f0ff"));
    const int n = p.integer("count", 6);
    for (int i = 0; i < n; ++i) ripple(pen, rng.range(b[0], b[2]), rng.range(b[1], b[3]), rng.range(10, 26), c, 0.7);
}

// The stem is 3 wide at the ground, y = 0, and tapers to a point at height h, shifted sideways by
// lean. The caller decides on the head, so a reed bed can mix bare stems with headed ones.
void cattail(Pen& pen, double x, double h, double lean, const Color& stem, const Color& head, bool withHead) {
    cairo_t* cr = pen.cr();
    const double tx = x + lean, ty = -h;
    cairo_move_to(cr, x - 1.5, 0);
    cairo_curve_to(cr, x - 1.5, -h * 0.5, tx - 1, ty + h * 0.3, tx, ty);
    cairo_curve_to(cr, tx + 1, ty + h * 0.3, x + 1.5, -h * 0.5, x + 1.5, 0);
    cairo_close_path(cr);
    pen.fillOutlined(stem, 1.2);
    if (withHead) {
        // The head sits at 82% of the stem: with h = 50 and lean = 4 its centre is at 3.28, -41.
        // The rotation follows the lean at 80% of its angle, here about 3.7 degrees clockwise, and
        // the translation makes the head turn about its own centre.
        const double hx = x + lean * 0.82, hy = -h * 0.82;
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, std::atan2(lean, h) * 0.8);
        pen.roundRect(-3.2, -8, 6.4, 16, 3.2);
        pen.fillOutlined(head, 1.4);
        pen.line(0, -8, 0, -12);
        pen.stroke(stem.darker(0.3), 1.2);
        cairo_restore(cr);
    }
}

void paintReeds(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    Random rng(p.integer("seed", 1));
    const double w = p.num("w", 40), h = p.num("h", 60);
    const int n = p.integer("count", 7);
    const Color stem = p.color("color", Color::parse("#5a9a3a"));
    const Color head = p.color("head", Color::parse("#7a4a2a"));
    const bool heads = p.flag("heads", true);
    for (int i = 0; i < n; ++i) {
        // Each reed stays within the middle 60% of its own slot, so neighbours never coincide.
        // With w = 40 and n = 7 a slot is about 5.7 wide and the first reed stands between -18.9
        // and -15.4. A count of zero skips the loop and with it the division.
        const double x = -w / 2 + w * (i + rng.range(0.2, 0.8)) / n;
        const double hh = h * rng.range(0.55, 1.0);
        const double lean = rng.range(-0.25, 0.25) * hh;
        // Blades of leaves between the cattails.
        cairo_move_to(cr, x - 2, 0);
        cairo_curve_to(cr, x - 2, -hh * 0.4, x + lean * 1.4, -hh * 0.6, x + lean * 1.8 + 6, -hh * 0.7);
        cairo_curve_to(cr, x + lean, -hh * 0.4, x + 2, -hh * 0.3, x + 2, 0);
        cairo_close_path(cr);
        pen.fillOutlined(stem.lighter(0.1), 1.1);
        // A number is drawn for the head only when heads are on, so turning them off also changes
        // the places and heights of the reeds that follow under the same seed.
        cattail(pen, x, hh, lean, stem, head, heads && rng.next() < 0.75);
    }
}

void paintCattail(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cattail(pen, 0, p.num("h", 50), p.num("lean", 4), p.color("color", Color::parse("#5a9a3a")),
            p.color("head", Color::parse("#7a4a2a")), p.flag("headOn", true));
}

void paintLilypad(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double r = p.num("r", 14);
    const Color c = p.color("color", Color::parse("#4caf50"));
    cairo_save(cr);
    cairo_scale(cr, 1, 0.45);
    cairo_move_to(cr, 0, 0);
    // The arc starts 0.35 past the top and stops 0.15 short of it, which leaves a notch of 0.5
    // radians, about 29 degrees, whose sides meet at the centre.
    cairo_arc(cr, 0, 0, r, -M_PI / 2 + 0.35, -M_PI / 2 + 2 * M_PI - 0.15);
    cairo_close_path(cr);
    // The path keeps its squashed shape when the scale is undone. Stroking after the restore gives
    // the outline an even width instead of one flattened with the pad.
    cairo_restore(cr);
    pen.fillOutlined(c, 1.5);
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI * (0.1 + 0.5 * i);
        // The scale no longer applies here, so the factor 0.45 flattens the veins by hand to match
        // the pad.
        pen.line(0, 0, std::cos(a) * r * 0.7, std::sin(a) * r * 0.7 * 0.45);
    }
    pen.stroke(c.darker(0.25), 1);
    if (p.flag("flower", false)) {
        const Color fc = p.color("flowerColor", Color::parse("#ffb0d0"));
        for (int i = 0; i < 7; ++i) {
            // The seven petals fan out in steps of 30 degrees from left over upright to right. The
            // petal is drawn pointing up, hence the added quarter turn: i = 3 gives a full turn
            // and stands upright.
            const double a = M_PI + M_PI * i / 6;
            cairo_save(cr);
            cairo_translate(cr, r * 0.1, -2);
            cairo_rotate(cr, a + M_PI / 2);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -3.5, -3, -2.5, -8, 0, -10);
            cairo_curve_to(cr, 2.5, -8, 3.5, -3, 0, 0);
            cairo_close_path(cr);
            cairo_restore(cr);
            pen.fillOutlined(i % 2 ? fc : fc.lighter(0.3), 1.1);
        }
        pen.circle(r * 0.1, -3, 2.2);
        pen.fillOutlined(Color::parse("#ffd040"), 1);
    }
}

void paintBoat(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 70);
    const Color hull = p.color("hull", Color::parse("#c0643a"));
    const Color trim = p.color("trim", Color::parse("#f4e2b8"));
    const bool canoe = p.text("kind", "row") == "canoe";
    // Hull height follows from the length: 70 gives 12.6 for a canoe and 18.2 for any other kind,
    // which is drawn as a rowing boat.
    const double h = canoe ? w * 0.18 : w * 0.26;
    // This is the far oar. It has to come before the hull, which covers its inner end; the near
    // oar is painted after the hull and trim so that it lies over them.
    if (p.flag("oars", true) && !canoe) {
        pen.line(-w * 0.05, -h * 0.9, -w * 0.42, h * 0.35);
        pen.stroke(Color::parse("#6a4a2a"), 2.5);
        pen.ellipse(-w * 0.43, h * 0.35, 5, 2.5);
        pen.fillOutlined(Color::parse("#c89a60"), 1.2);
    }
    // The property is both switch and colour: without it there is no cargo, and with it its value
    // paints the crate.
    if (p.has("cargo")) {
        pen.roundRect(-w * 0.2, -h - 8, 14, 9, 2);
        pen.fillOutlined(p.color("cargo"), 1.4);
    }
    if (canoe) {
        // The canoe is symmetrical, with a sagging rim between two raised tips. At w = 70 the tips
        // are at -12.6, the rim's middle at about -8.8 and the bottom at about 0.6, just below the
        // origin.
        cairo_move_to(cr, -w / 2, -h);
        cairo_curve_to(cr, -w * 0.3, h * 0.4, w * 0.3, h * 0.4, w / 2, -h);
        cairo_curve_to(cr, w * 0.2, -h * 0.6, -w * 0.2, -h * 0.6, -w / 2, -h);
    } else {
        // The rowing boat points right: that end reaches 4 further out and 2 higher than the left
        // one.
        cairo_move_to(cr, -w / 2, -h);
        cairo_line_to(cr, w / 2 + 4, -h - 2);
        cairo_curve_to(cr, w * 0.42, -h * 0.2, w * 0.3, h * 0.3, w * 0.1, h * 0.3);
        cairo_line_to(cr, -w * 0.36, h * 0.3);
        cairo_curve_to(cr, -w * 0.46, h * 0.2, -w * 0.5, -h * 0.4, -w / 2, -h);
    }
    cairo_close_path(cr);
    pen.fillOutlined(hull, 2);
    // The trim band along the gunwale.
    if (!canoe) {
        cairo_move_to(cr, -w / 2 + 1, -h + 1);
        cairo_line_to(cr, w / 2 + 2, -h - 1);
        cairo_line_to(cr, w * 0.48, -h * 0.55);
        cairo_line_to(cr, -w * 0.485, -h * 0.5);
        cairo_close_path(cr);
        pen.fillOutlined(trim, 1.2);
    } else {
        cairo_move_to(cr, -w * 0.38, -h * 0.55);
        cairo_curve_to(cr, -w * 0.15, -h * 0.2, w * 0.15, -h * 0.2, w * 0.38, -h * 0.55);
        pen.stroke(trim, 2.5);
    }
    if (p.flag("oars", true) && !canoe) {
        pen.line(w * 0.05, -h * 0.9, w * 0.38, h * 0.45);
        pen.stroke(Color::parse("#6a4a2a"), 2.5);
        pen.ellipse(w * 0.39, h * 0.45, 5, 2.5);
        pen.fillOutlined(Color::parse("#c89a60"), 1.2);
    }
    // The value of "name" is read as a colour and shown as a dot on the hull; no text is written.
    if (p.has("name")) {
        pen.circle(w * 0.3, -h * 0.1, 3);
        pen.fillOutlined(p.color("name"), 1);
    }
    // Water line ripples.
    pen.waterGlints({{-w * 0.45, h * 0.35, -w * 0.3, h * 0.35}, {w * 0.15, h * 0.4, w * 0.4, h * 0.4}});
}

void paintSailboat(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 60);
    const Color hull = p.color("hull", Color::parse("#3a6ab0"));
    const Color sail = p.color("sail", Color::parse("#fbf6ea"));
    const double mastH = w * 1.1;
    // Mast and sails go first because the hull hides their lower ends. At w = 60 the mast's foot
    // is at -7.2 and the sails' lower edge at -12, both beneath the hull's rim at -13.2.
    pen.line(0, -w * 0.12, 0, -mastH);
    pen.stroke(Color::parse("#6a4a2a"), 2.5);
    cairo_move_to(cr, 3, -mastH + 4);
    cairo_curve_to(cr, w * 0.35, -mastH * 0.6, w * 0.42, -mastH * 0.35, w * 0.4, -w * 0.2);
    cairo_line_to(cr, 3, -w * 0.2);
    cairo_close_path(cr);
    pen.fillOutlined(sail, 1.8);
    if (p.flag("stripe", true)) {
        cairo_move_to(cr, 3, -mastH * 0.55);
        cairo_line_to(cr, w * 0.38, -mastH * 0.5);
        cairo_line_to(cr, w * 0.4, -mastH * 0.4);
        cairo_line_to(cr, 3, -mastH * 0.45);
        cairo_close_path(cr);
        pen.fillOutlined(p.color("stripeColor", Color::parse("#e04a3a")), 1.2);
    }
    if (p.flag("jib", true)) {
        cairo_move_to(cr, -3, -mastH + 10);
        cairo_line_to(cr, -w * 0.36, -w * 0.2);
        cairo_line_to(cr, -3, -w * 0.2);
        cairo_close_path(cr);
        pen.fillOutlined(p.color("jibColor", sail), 1.8);
    }
    if (p.flag("flag", true)) {
        cairo_move_to(cr, 0, -mastH);
        cairo_line_to(cr, -12, -mastH + 3);
        cairo_line_to(cr, 0, -mastH + 7);
        cairo_close_path(cr);
        pen.fillOutlined(p.color("flagColor", Color::parse("#ffcc30")), 1.2);
    }
    const double h = w * 0.22;
    cairo_move_to(cr, -w / 2, -h);
    cairo_line_to(cr, w / 2 + 5, -h);
    cairo_curve_to(cr, w * 0.4, 0, w * 0.3, h * 0.4, w * 0.15, h * 0.4);
    cairo_line_to(cr, -w * 0.35, h * 0.4);
    cairo_curve_to(cr, -w * 0.45, h * 0.2, -w * 0.5, -h * 0.5, -w / 2, -h);
    cairo_close_path(cr);
    pen.fillOutlined(hull, 2);
    pen.line(-w * 0.46, -h * 0.45, w * 0.47, -h * 0.45);
    pen.stroke(Color{1, 1, 1}, 2, 0.8);
    for (int i = 0; i < p.integer("portholes", 0); ++i) {
        // Portholes start left of the middle and are spaced by 18% of the length: at w = 60 they
        // sit at -12, -1.2, 9.6 and so on.
        pen.circle(-w * 0.2 + i * w * 0.18, -h * 0.05, 2.2);
        pen.fillOutlined(Color::parse("#e8f4ff"), 1);
    }
    pen.waterGlints({{-w * 0.4, h * 0.45, -w * 0.2, h * 0.45}, {w * 0.1, h * 0.5, w * 0.35, h * 0.5}});
}

void paintBridge(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double x0 = p.num("x0"), x1 = p.num("x1"), y = p.num("y"), arch = p.num("arch", 30);
    const Color c = p.color("color", Color::parse("#b07a48"));
    const int posts = p.integer("posts", 4);
    const int missing = p.integer("missing", -1);
    // The deck is a parabola that meets y at both ends and rises by the full arch in the middle.
    // With arch = 30 it stands 22.5 above y at a quarter of the span. The ends x0 and x1 have to
    // differ, since t divides by the span.
    auto deckY = [&](double x) {
        const double t = (x - x0) / (x1 - x0);
        return y - arch * 4 * t * (1 - t);
    };
    // Supports into the water under the deck.
    for (int i = 1; i < posts; ++i) {
        // Only inner supports are drawn, so posts counts the bays: 4 posts from 100 to 300 give
        // supports at 150, 200 and 250. The deck painted next covers their tops.
        const double x = x0 + (x1 - x0) * i / posts;
        cairo_rectangle(cr, x - 3, deckY(x), 6, y + 14 - deckY(x));
        pen.fillOutlined(c.darker(0.2), 1.5);
    }
    const double thick = 8;
    // One closed outline: along the upper edge to the right, then back along the lower edge, with
    // 24 straight pieces standing in for the curve on each.
    cairo_move_to(cr, x0, y);
    for (int i = 1; i <= 24; ++i) {
        const double x = x0 + (x1 - x0) * i / 24;
        cairo_line_to(cr, x, deckY(x));
    }
    for (int i = 24; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / 24;
        cairo_line_to(cr, x, deckY(x) + thick);
    }
    cairo_close_path(cr);
    pen.fillOutlined(c, 2);
    for (int i = 1; i < 12; ++i) {
        const double x = x0 + (x1 - x0) * i / 12;
        pen.line(x, deckY(x), x, deckY(x) + thick);
    }
    pen.stroke(c.darker(0.3), 1);
    if (p.flag("rails", true)) {
        const int railPosts = p.integer("railPosts", 7);
        const double rh = p.num("railHeight", 16);
        cairo_move_to(cr, x0, y - rh);
        for (int i = 1; i <= 24; ++i) {
            const double x = x0 + (x1 - x0) * i / 24;
            cairo_line_to(cr, x, deckY(x) - rh);
        }
        // The handrail is stroked twice along the same curve, first 5 wide in the outline colour
        // and then 2.5 wide in its own, which leaves a border of 1.25 on both sides.
        pen.stroke(Pen::outlineOf(c), 5);
        cairo_move_to(cr, x0, y - rh);
        for (int i = 1; i <= 24; ++i) {
            const double x = x0 + (x1 - x0) * i / 24;
            cairo_line_to(cr, x, deckY(x) - rh);
        }
        pen.stroke(p.color("railColor", c.lighter(0.1)), 2.5);
        for (int i = 0; i < railPosts; ++i) {
            // Leaves a gap where a post has been lost. Indices count from 0 at the left, and the
            // default of -1 matches none.
            if (i == missing) continue;
            const double x = x0 + 3 + (x1 - x0 - 6) * i / (railPosts - 1);
            cairo_rectangle(cr, x - 2, deckY(x) - rh - 2, 4, rh + 2);
            pen.fillOutlined(c.lighter(0.05), 1.3);
        }
    }
}

void paintDock(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 90), depth = p.num("depth", 20);
    const Color c = p.color("color", Color::parse("#a87a4a"));
    const int posts = p.integer("posts", 3);
    for (int i = 0; i < posts; ++i) {
        // The origin is the dock's left end. With w = 90 three posts stand at 4, 45 and 86; the
        // lower limit of 1 lets a single post stand at 4 without a division by zero.
        const double x = 4 + (w - 8) * i / std::max(1, posts - 1);
        cairo_rectangle(cr, x - 3, 0, 6, depth);
        pen.fillOutlined(c.darker(0.25), 1.5);
    }
    cairo_rectangle(cr, 0, -6, w, 7);
    pen.fillOutlined(c, 1.8);
    for (double x = 10; x < w; x += 10) {
        pen.line(x, -6, x, 1);
    }
    pen.stroke(c.darker(0.3), 1);
    if (p.flag("bollard", false)) {
        pen.roundRect(w - 12, -14, 7, 9, 2);
        pen.fillOutlined(Color::parse("#5a5a60"), 1.3);
    }
}

void paintBuoy(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#ff5a3a"));
    const Color stripe = p.color("stripe", Color::parse("#ffffff"));
    cairo_move_to(cr, -9, 0);
    cairo_curve_to(cr, -9, -18, 9, -18, 9, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The band is 20 wide but the dome at most 18, so the clip trims its ends to the curve. The
    // new path keeps the dome itself out of the band's fill.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, -10, -9, 20, 4);
    pen.fill(stripe);
    cairo_restore(cr);
    pen.stroke(Pen::outlineOf(c), 1.8);
    pen.line(0, -13, 0, -20);
    pen.stroke(Color::parse("#404040"), 1.5);
    pen.circle(0, -21, 2);
    pen.fillOutlined(p.color("top", Color::parse("#ffd040")), 1);
    pen.waterGlints({{-12, 1, 12, 1}});
}

void paintLog(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const double w = p.num("w", 60);
    const Color c = p.color("color", Color::parse("#8a5a34"));
    // The radius is half the height of 11, which makes the ends fully round. The log reaches 2
    // below the origin, so it looks partly sunk.
    pen.roundRect(-w / 2, -9, w, 11, 5.5);
    pen.fillOutlined(c, 1.8);
    pen.line(-w * 0.3, -6, -w * 0.05, -6);
    pen.line(w * 0.05, -3, w * 0.3, -3);
    pen.stroke(c.darker(0.3), 1);
    pen.ellipse(w / 2 - 3, -3.5, 3.5, 5.5);
    pen.fillOutlined(Color::parse("#d8b080"), 1.3);
    pen.ellipse(w / 2 - 3, -3.5, 1.5, 2.5);
    pen.stroke(Color::parse("#a07a4a"), 1);
}

void paintIceFloe(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 50), h = p.num("h", 10);
    const Color c = p.color("color", Color::parse("#eef6ff"));
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w * 0.4, -h);
    cairo_line_to(cr, w * 0.1, -h * 1.1);
    cairo_line_to(cr, w * 0.45, -h * 0.8);
    cairo_line_to(cr, w / 2, 0);
    cairo_close_path(cr);
    // The outline colour is given outright, a cool blue, instead of being left to the pen.
    pen.fillOutlined(c, Color::parse("#8aa8c8"), 1.6);
    pen.line(-w * 0.3, -h * 0.6, w * 0.1, -h * 0.7);
    pen.stroke(Color{1, 1, 1}, 1.5, 0.9);
}

} // namespace

// The names are the keys under which the painters are registered. The placement has to match the
// painter: water, ripples and bridge use coordinates of their own, while the others assume an
// origin set for them.
void WaterShapes::addTo(ShapeRegistry& r) {
    r.add("water", Placement::Free, paintWater);
    r.add("ripples", Placement::Free, paintRipples);
    r.add("reeds", Placement::Anchored, paintReeds);
    r.add("cattail", Placement::Anchored, paintCattail);
    r.add("lilypad", Placement::Anchored, paintLilypad);
    r.add("boat", Placement::Anchored, paintBoat);
    r.add("sailboat", Placement::Anchored, paintSailboat);
    r.add("bridge", Placement::Free, paintBridge);
    r.add("dock", Placement::Anchored, paintDock);
    r.add("buoy", Placement::Anchored, paintBuoy);
    r.add("log", Placement::Anchored, paintLog);
    r.add("iceFloe", Placement::Anchored, paintIceFloe);
}

} // namespace games::marshwell::generator
