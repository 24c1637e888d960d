/*
 * Paints animals as small cairo drawings in local coordinates, with y growing downwards, so upward
 * parts have negative y. The painters share one signature and return at once unless the pass is
 * Base; colours and optional parts come from the properties, with defaults for what is not given.
 * Paths are collected first and then filled or stroked together, and later shapes cover earlier
 * ones, so the order of the blocks decides what lies in front. addTo puts the painters into the
 * registry by name, which is the way in from outside, as the functions are local to the file.
 */
#include "CreatureShapes.h"

#include "Random.h"

#include <array>
#include <cmath>

namespace games::marshwell::generator {

namespace {

using Placement = ShapeRegistry::Placement;

const Color INK = Color::parse("#1e1e24");

// The pupil sits a quarter of the radius to the right, so the eye looks right, also on the frog
// and the owl, which face the viewer. It reaches 0.25 + 0.55 = 0.8 of the radius and so stays
// inside the white. The small highlight goes on last, up and to the left of the pupil's centre.
void eye(Pen& pen, double x, double y, double r) {
    pen.circle(x, y, r);
    pen.fillOutlined(Color{1, 1, 1}, INK, 1);
    pen.circle(x + r * 0.25, y, r * 0.55);
    pen.fill(INK);
    pen.circle(x + r * 0.05, y - r * 0.3, r * 0.22);
    pen.fill(Color{1, 1, 1});
}

// Two glints with a gap between them, the right one a unit lower. For w = 40 they run from -20 to
// -4 and from 2 to 20. The callers draw this last, so that the glints lie over the bottom edge of
// the animal.
void waterline(Pen& pen, double w) { pen.waterGlints({{-w / 2, 1, -w * 0.1, 1}, {w * 0.05, 2, w / 2, 2}}); }

// A bird's beak: the triangle from (x, top) out to the tip and back to (x, bottom), outlined.
void beak(Pen& pen, double x, double top, double tipX, double tipY, double bottom, const Color& c) {
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, x, bottom);
    cairo_close_path(cr);
    pen.fillOutlined(c, 1.2);
}

// The fold of a wing: one curve {x0, y0, c1x, c1y, c2x, c2y, x1, y1} a shade darker than the
// body.
void wingFold(Pen& pen, const std::array<double, 8>& k, const Color& body) {
    cairo_move_to(pen.cr(), k[0], k[1]);
    cairo_curve_to(pen.cr(), k[2], k[3], k[4], k[5], k[6], k[7]);
    pen.stroke(body.darker(0.3), 1.2);
}

// Faces right; origin on the water line under the body.
void paintDuck(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color body = p.color("body", Color::parse("#f2c84b"));
    // The head falls back to the body colour, so giving only `body` recolours both.
    const Color head = p.color("head", body);
    const Color beak = p.color("beak", Color::parse("#ff8a1f"));
    cairo_move_to(cr, -16, -8);
    cairo_curve_to(cr, -20, -14, -18, -18, -13, -14);
    cairo_curve_to(cr, -4, -14, 6, -12, 12, -9);
    cairo_curve_to(cr, 16, -5, 14, 1, 8, 1);
    cairo_line_to(cr, -10, 1);
    cairo_curve_to(cr, -15, 1, -17, -3, -16, -8);
    cairo_close_path(cr);
    pen.fillOutlined(body, 1.8);
    cairo_move_to(cr, -9, -8);
    cairo_curve_to(cr, -4, -12, 3, -11, 6, -6);
    cairo_curve_to(cr, 1, -3, -5, -3, -9, -8);
    cairo_close_path(cr);
    pen.fillOutlined(body.darker(0.12), 1.2);
    // The neck ring has to come after the body and before the head: it spans y from -15 to -11,
    // and the head's circle, which reaches down to -13, then covers its upper middle.
    if (p.flag("ring", false)) {
        pen.ellipse(8, -13, 4.5, 2);
        pen.fill(Color{1, 1, 1});
    }
    pen.circle(9, -20, 7);
    pen.fillOutlined(head, 1.8);
    // The beak starts at x = 13 to 14, inside the head's circle that ends at 16, so it must be
    // drawn over the head to look attached.
    cairo_move_to(cr, 14, -21);
    cairo_curve_to(cr, 20, -22, 22, -19, 21, -17);
    cairo_curve_to(cr, 18, -16, 15, -17, 13, -18);
    cairo_close_path(cr);
    pen.fillOutlined(beak, 1.3);
    eye(pen, 10.5, -22, 2);
    waterline(pen, 34);
}

// Faces right like the duck, with the origin on the water line; the underside goes one unit below
// it, where the glints are laid over it.
void paintSwan(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color body = p.color("body", Color::parse("#fbfbf6"));
    cairo_move_to(cr, -20, -10);
    cairo_curve_to(cr, -26, -22, -18, -24, -14, -16);
    cairo_curve_to(cr, -6, -14, 6, -12, 12, -8);
    cairo_curve_to(cr, 16, -4, 14, 1, 8, 1);
    cairo_line_to(cr, -14, 1);
    cairo_curve_to(cr, -20, 1, -22, -4, -20, -10);
    cairo_close_path(cr);
    pen.fillOutlined(body, 1.8);
    // The neck curves up from the chest to the head.
    cairo_move_to(cr, 6, -9);
    // The neck and head are one closed outline in the body colour. Being drawn after the body, its
    // foot covers the body's own outline at the chest, so the two read as one shape.
    cairo_curve_to(cr, 14, -16, 4, -28, 8, -36);
    cairo_curve_to(cr, 11, -41, 17, -39, 17, -35);
    cairo_curve_to(cr, 13, -35, 10, -32, 12, -26);
    cairo_curve_to(cr, 15, -19, 15, -11, 12, -7);
    cairo_close_path(cr);
    pen.fillOutlined(body, 1.8);
    beak(pen, 16, -37, 24, -34, -33, p.color("beak", Color::parse("#ff7a2a")));
    pen.circle(13, -36.5, 1.3);
    pen.fill(INK);
    wingFold(pen, {-12, -10, -6, -16, 2, -14, 4, -8}, body);
    waterline(pen, 40);
}

// Stands in the water facing right; origin at its feet.
void paintHeron(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#a8b8cc"));
    const Color legs = Color::parse("#c8a040");
    // Both legs are gathered in one path and stroked together. The 3.2 wide outline around the 1.6
    // wide line leaves 0.8 showing on either side.
    pen.line(-3, 0, -2, -30);
    pen.line(3, 0, 1, -30);
    pen.strokeOutlined(legs, 1.6, Pen::outlineOf(legs), 3.2);
    cairo_move_to(cr, -18, -36);
    cairo_curve_to(cr, -14, -48, 6, -50, 10, -42);
    cairo_curve_to(cr, 10, -34, 0, -28, -8, -30);
    cairo_curve_to(cr, -14, -31, -22, -30, -18, -36);
    cairo_close_path(cr);
    pen.fillOutlined(c, 1.8);
    cairo_move_to(cr, 4, -44);
    cairo_curve_to(cr, 12, -54, 0, -62, 6, -70);
    cairo_curve_to(cr, 9, -74, 15, -74, 16, -70);
    cairo_curve_to(cr, 12, -66, 8, -62, 11, -56);
    cairo_curve_to(cr, 14, -50, 12, -44, 9, -40);
    cairo_close_path(cr);
    pen.fillOutlined(c.lighter(0.15), 1.8);
    beak(pen, 15, -71, 30, -68, -67, Color::parse("#e8b030"));
    pen.circle(11.5, -70.5, 1.4);
    pen.fill(INK);
    // The crest is there unless it is switched off, whereas the duck's ring must be asked for.
    if (p.flag("crest", true)) {
        cairo_move_to(cr, 7, -72);
        cairo_curve_to(cr, 2, -74, -2, -73, -6, -70);
        pen.stroke(INK, 1.5);
    }
    wingFold(pen, {-16, -37, -10, -44, 0, -44, 4, -38}, c);
    waterline(pen, 24);
}

// A fish leaping out of the water; origin at its middle, `angle` tips it.
void paintFish(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#ff8a3a"));
    const Color fin = p.color("fin", c.darker(0.15));
    if (p.flag("splash", true)) {
        // Five drops at x = -12, -6, 0, 6 and 12, the middle one lowest at y = 16 and the outer
        // ones at 12. They are drawn before the rotation below, so the splash stays level whatever
        // angle the fish has.
        for (int i = -2; i <= 2; ++i) {
            pen.ellipse(i * 6, 16 - std::abs(i) * 2, 2, 3);
            pen.fillOutlined(Color::parse("#e6f6ff"), Color::parse("#7ab0d0"), 1);
        }
    }
    cairo_save(cr);
    // The angle is in radians, and negative values lift the head, as y grows downwards. At -0.35,
    // about 20 degrees, the nose moves from (13, 0) to about (12.2, -4.5).
    cairo_rotate(cr, p.num("angle", -0.35));
    cairo_move_to(cr, -11, 0);
    cairo_line_to(cr, -20, -7);
    cairo_line_to(cr, -19, 0);
    cairo_line_to(cr, -20, 7);
    cairo_close_path(cr);
    pen.fillOutlined(fin, 1.5);
    cairo_move_to(cr, -3, -6);
    cairo_curve_to(cr, 0, -12, 5, -11, 6, -6);
    cairo_close_path(cr);
    pen.fillOutlined(fin, 1.3);
    pen.ellipse(0, 0, 13, 6.5);
    pen.fillOutlined(c, 1.8);
    if (p.flag("stripes", false)) {
        // The stripes are plain rectangles, 14 high, taller than the body; the clip to the body's
        // ellipse gives them curved ends. A cairo clip can only be narrowed, so the inner save and
        // restore are what takes it off again while keeping the rotation for the eye.
        cairo_save(cr);
        pen.ellipse(0, 0, 13, 6.5);
        cairo_clip(cr);
        for (double x : {-5.0, 1.0}) {
            cairo_rectangle(cr, x, -7, 2.5, 14);
        }
        pen.fill(Color{1, 1, 1}, 0.85);
        cairo_restore(cr);
    }
    eye(pen, 7, -1.5, 2);
    cairo_restore(cr);
}

// Sits facing the viewer; origin under its feet.
void paintFrog(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#5cc04a"));
    // The belly follows the chosen skin colour, so a recoloured frog needs only `color`.
    const Color belly = p.color("belly", c.lighter(0.45));
    // The haunches come first, so that the body drawn next hides their inner halves; the feet come
    // after the belly and lie in front of it.
    pen.ellipse(-10, -5, 7, 5);
    pen.ellipse(10, -5, 7, 5);
    pen.fillOutlined(c.darker(0.08), 1.6);
    pen.ellipse(0, -10, 12, 10);
    pen.fillOutlined(c, 1.8);
    pen.ellipse(0, -7, 7, 6);
    pen.fill(belly);
    pen.ellipse(-5, -1, 4, 2);
    pen.ellipse(5, -1, 4, 2);
    pen.fillOutlined(c, 1.4);
    pen.circle(-6, -20, 4.5);
    pen.circle(6, -20, 4.5);
    pen.fillOutlined(c, 1.6);
    eye(pen, -6, -20.5, 3);
    eye(pen, 6, -20.5, 3);
    // With y downwards, angles between 0 and pi are the lower half of the circle, so this arc is a
    // smile: it starts and ends near y = -12 and dips to -10 in the middle.
    cairo_arc(cr, 0, -15, 5, 0.2 * M_PI, 0.8 * M_PI);
    pen.stroke(INK, 1.4);
    if (p.flag("spots", false)) {
        pen.circle(-7, -12, 1.6);
        pen.circle(7, -11, 1.4);
        pen.circle(4, -15, 1.2);
        pen.fill(c.darker(0.35));
    }
    if (p.flag("crown", false)) {
        // Three points between the eye bumps, drawn last so that the crown's base lies over
        // whatever it touches of the head.
        cairo_move_to(cr, -5, -24);
        cairo_line_to(cr, -5, -30);
        cairo_line_to(cr, -2.5, -27);
        cairo_line_to(cr, 0, -31);
        cairo_line_to(cr, 2.5, -27);
        cairo_line_to(cr, 5, -30);
        cairo_line_to(cr, 5, -24);
        cairo_close_path(cr);
        pen.fillOutlined(Color::parse("#ffd030"), 1.2);
    }
}

void paintTurtle(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color shell = p.color("shell", Color::parse("#6a8a3a"));
    const Color skin = p.color("skin", Color::parse("#9ac86a"));
    // Feet and head are drawn before the shell, which then covers their inner parts: the head
    // begins at x = 11.5, while the shell reaches to 13.
    pen.ellipse(-10, -1, 4, 2.5);
    pen.ellipse(9, -1, 4, 2.5);
    pen.fillOutlined(skin, 1.3);
    pen.ellipse(17, -6, 5.5, 4.5);
    pen.fillOutlined(skin, 1.5);
    pen.circle(19, -7, 1.2);
    pen.fill(INK);
    cairo_move_to(cr, -15, -1);
    // A curve with both control points at one height reaches three quarters of the way to them:
    // from -1 towards -17 the dome's top is at y = -13. The spots below have to stay under that.
    cairo_curve_to(cr, -15, -17, 13, -17, 13, -1);
    cairo_close_path(cr);
    pen.fillOutlined(shell, 1.8);
    pen.circle(-1, -7, 3.5);
    pen.circle(-8, -4.5, 2.5);
    pen.circle(6, -4.5, 2.5);
    pen.fill(shell.lighter(0.3));
}

void paintDragonfly(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const Color c = p.color("color", Color::parse("#3ab0c8"));
    const Color wing = Color::parse("#e8f8ff");
    // Two pairs of wings, turned about the middle of the body. The path is not part of cairo's
    // saved state and keeps its turned shape after the restore, so the fill can follow it. Each
    // pair is filled separately, so where the translucent pairs overlap they look denser.
    for (double a : {-0.35, 0.25}) {
        cairo_t* cr = pen.cr();
        cairo_save(cr);
        cairo_rotate(cr, a);
        pen.ellipse(-3, -8, 3.2, 8);
        pen.ellipse(3, -8, 3.2, 8);
        cairo_restore(cr);
        pen.fill(wing, 0.75);
    }
    // The body is drawn after the wings to cover their roots, and the head after the body.
    pen.ellipse(0, 0, 2.4, 11);
    pen.fillOutlined(c, 1.4);
    pen.circle(0, -11, 3.2);
    pen.fillOutlined(c.darker(0.15), 1.3);
}

void paintButterfly(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const Color c = p.color("color", Color::parse("#ff9a30"));
    const Color c2 = p.color("color2", Color::parse("#ffe060"));
    pen.ellipse(-6, -5, 6, 5.5);
    pen.ellipse(6, -5, 6, 5.5);
    pen.fillOutlined(c, 1.4);
    pen.ellipse(-5, 4, 4, 4);
    pen.ellipse(5, 4, 4, 4);
    pen.fillOutlined(c2, 1.4);
    pen.circle(-6, -5, 2);
    pen.circle(6, -5, 2);
    pen.fill(Color{1, 1, 1}, 0.8);
    // The upper wings meet at x = 0, and the dark body on top hides that seam.
    pen.ellipse(0, 0, 1.6, 7);
    pen.fill(INK);
    pen.line(0, -6, -3, -11);
    pen.line(0, -6, 3, -11);
    pen.stroke(INK, 1);
}

// A soft halo of 3.5 times the radius with a solid dot on top. The second stop, at 0.3 of the
// halo, lies at 1.05 times the dot's radius, so the light is still half strong at the dot's edge
// and fades from there. For r = 2 the halo is 7 wide from the centre, with that stop at 2.1.
void fireflyDot(Pen& pen, double x, double y, double r, const Color& c) {
    cairo_t* cr = pen.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 3.5);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r * 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours is given back as soon as the
    // drawing is done.
    cairo_pattern_destroy(g);
    pen.circle(x, y, r);
    pen.fill(c.lighter(0.6));
}

void paintFirefly(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    fireflyDot(pen, 0, 0, p.num("r", 2.5), p.color("color", Color::parse("#d8ff60")));
}

void paintFireflies(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    // The box is two corners, not a corner and a size: 10, 20, 60, 40 spreads the dots over x from
    // 10 to 60 and y from 20 to 40. A count of zero draws nothing.
    const auto b = p.box("box");
    const Color c = p.color("color", Color::parse("#d8ff60"));
    for (int i = 0, n = p.integer("count", 8); i < n; ++i)
        fireflyDot(pen, rng.range(b[0], b[2]), rng.range(b[1], b[3]), rng.range(1.2, 2.0), c);
}

void paintSnail(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color shell = p.color("shell", Color::parse("#e0a040"));
    const Color body = p.color("body", Color::parse("#d8c8a0"));
    cairo_move_to(cr, -12, 0);
    cairo_line_to(cr, 12, 0);
    cairo_curve_to(cr, 15, -2, 15, -8, 12, -10);
    cairo_line_to(cr, 9, -5);
    cairo_line_to(cr, -12, -3);
    cairo_close_path(cr);
    pen.fillOutlined(body, 1.5);
    pen.line(12, -9, 13, -15);
    pen.line(11, -9, 9, -15);
    pen.stroke(body.darker(0.4), 1.2);
    pen.circle(-2, -9, 8);
    pen.fillOutlined(shell, 1.8);
    cairo_move_to(cr, -2, -9);
    // The shell's spiral: the angle grows by 0.35 and the radius by 0.22 a step. The last of the
    // 30 points has angle 10.15, some 1.6 turns, and radius 6.38, which keeps the line inside the
    // shell's radius of 8. More steps or a faster growth would need a larger shell.
    for (int i = 0; i < 30; ++i) {
        const double a = i * 0.35, r = i * 0.22;
        cairo_line_to(cr, -2 + std::cos(a) * r, -9 + std::sin(a) * r);
    }
    pen.stroke(shell.darker(0.4), 1.2);
}

// A small perching bird facing right; origin under its feet.
void paintSongbird(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#4a7ad8"));
    const Color breast = p.color("breast", Color::parse("#ff8a4a"));
    // The tail starts inside the body, whose left edge is at x = -9, and is drawn first so that
    // its root is hidden.
    cairo_move_to(cr, -8, -8);
    cairo_line_to(cr, -16, -4);
    cairo_line_to(cr, -14, -9);
    cairo_close_path(cr);
    pen.fillOutlined(c.darker(0.15), 1.3);
    pen.ellipse(0, -8, 9, 7);
    pen.fillOutlined(c, 1.6);
    pen.ellipse(3, -6, 5, 4.5);
    pen.fill(breast);
    pen.circle(5, -15, 5);
    pen.fillOutlined(c, 1.6);
    cairo_move_to(cr, 9, -16);
    cairo_line_to(cr, 14, -14.5);
    cairo_line_to(cr, 9, -13);
    cairo_close_path(cr);
    pen.fillOutlined(Color::parse("#ffb020"), 1.1);
    pen.circle(6.5, -16, 1.2);
    pen.fill(INK);
    // The feet go one unit below the origin, so that they overlap the perch and do not just touch
    // it.
    pen.line(-1, -1, -1, 1);
    pen.line(2, -1, 2, 1);
    pen.stroke(INK, 1.2);
}

void paintOwl(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color c = p.color("color", Color::parse("#9a7048"));
    // One shape with both ear tufts and the band between them. The body's ellipse, with its top at
    // y = -28, then covers the band, and only the tips up to -31 stand out.
    cairo_move_to(cr, -10, -24);
    cairo_line_to(cr, -9, -31);
    cairo_line_to(cr, -4, -26);
    cairo_line_to(cr, 4, -26);
    cairo_line_to(cr, 9, -31);
    cairo_line_to(cr, 10, -24);
    cairo_close_path(cr);
    pen.fillOutlined(c, 1.5);
    pen.ellipse(0, -14, 11, 14);
    pen.fillOutlined(c, 1.8);
    pen.ellipse(0, -9, 7, 8);
    pen.fill(c.lighter(0.4));
    eye(pen, -4.5, -20, 3.8);
    eye(pen, 4.5, -20, 3.8);
    cairo_move_to(cr, -1.5, -16);
    cairo_line_to(cr, 1.5, -16);
    cairo_line_to(cr, 0, -13);
    cairo_close_path(cr);
    pen.fillOutlined(Color::parse("#ffb020"), 1);
}

void paintRabbit(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const Color c = p.color("color", Color::parse("#d8c0a0"));
    // The ears go first, as the head's circle has to cover their lower ends; the inner ears are
    // filled straight after them for the same reason.
    pen.ellipse(-3, -16, 3, 8);
    pen.ellipse(4, -17, 3, 8);
    pen.fillOutlined(c, 1.5);
    pen.ellipse(-3, -16, 1.4, 5);
    pen.ellipse(4, -17, 1.4, 5);
    pen.fill(Color::parse("#ffb0b8"));
    pen.ellipse(-8, -6, 10, 7);
    pen.fillOutlined(c, 1.7);
    pen.circle(-17, -8, 3.5);
    pen.fillOutlined(Color{1, 1, 1}, 1.3);
    pen.circle(2, -8, 6.5);
    pen.fillOutlined(c, 1.7);
    pen.circle(4, -9, 1.3);
    pen.fill(INK);
    pen.circle(8, -7, 1.2);
    pen.fill(Color::parse("#ff8090"));
}

} // namespace

// A painter that is not added here cannot be used by any scene. Those drawn around (0, 0) are
// Anchored; the fireflies, which take their positions from a box of their own, are Free.
void CreatureShapes::addTo(ShapeRegistry& r) {
    r.add("duck", Placement::Anchored, paintDuck);
    r.add("swan", Placement::Anchored, paintSwan);
    r.add("heron", Placement::Anchored, paintHeron);
    r.add("fish", Placement::Anchored, paintFish);
    r.add("frog", Placement::Anchored, paintFrog);
    r.add("turtle", Placement::Anchored, paintTurtle);
    r.add("dragonfly", Placement::Anchored, paintDragonfly);
    r.add("butterfly", Placement::Anchored, paintButterfly);
    r.add("firefly", Placement::Anchored, paintFirefly);
    r.add("fireflies", Placement::Free, paintFireflies);
    r.add("snail", Placement::Anchored, paintSnail);
    r.add("songbird", Placement::Anchored, paintSongbird);
    r.add("owl", Placement::Anchored, paintOwl);
    r.add("rabbit", Placement::Anchored, paintRabbit);
}

} // namespace games::marshwell::generator
