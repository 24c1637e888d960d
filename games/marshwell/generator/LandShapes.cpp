/*
 * Paints the land and what stands on it, from banks and trees to houses and falling snow, as cairo
 * paths in coordinates where y grows downwards. A painter reads its measures and colours from the
 * properties and draws back to front, so moving a block changes what hides what. The random
 * details come from a generator seeded by the `seed` property, and one generator serves a whole
 * painter, so an extra draw early on shifts the later details. Apart from the house and the
 * lantern, which also answer the Glow pass, the painters return unless the pass is Base. addTo
 * registers them by name.
 */
#include "LandShapes.h"

#include "Random.h"

#include <cmath>
#include <vector>

namespace games::marshwell::generator {

namespace {

using Placement = ShapeRegistry::Placement;
using Points = std::vector<std::pair<double, double>>;

// Three blades in one closed outline. For h = 10 the foot runs from x - 3.5 to x + 4, and the tips
// are at x - 6, x + 1.5 and x + 7.5, the middle one being the tallest at 11.5, so a tuft is a
// little higher than h.
void grassTuft(Pen& pen, double x, double y, double h, const Color& c) {
    cairo_t* cr = pen.cr();
    cairo_move_to(cr, x - h * 0.35, y);
    cairo_curve_to(cr, x - h * 0.3, y - h * 0.5, x - h * 0.55, y - h * 0.8, x - h * 0.6, y - h);
    cairo_curve_to(cr, x - h * 0.2, y - h * 0.6, x - h * 0.05, y - h * 0.5, x, y - h * 0.3);
    cairo_curve_to(cr, x + h * 0.05, y - h * 0.7, x + h * 0.1, y - h * 0.9, x + h * 0.15, y - h * 1.15);
    cairo_curve_to(cr, x + h * 0.25, y - h * 0.7, x + h * 0.3, y - h * 0.5, x + h * 0.3, y - h * 0.35);
    cairo_curve_to(cr, x + h * 0.45, y - h * 0.6, x + h * 0.6, y - h * 0.75, x + h * 0.75, y - h * 0.8);
    cairo_curve_to(cr, x + h * 0.55, y - h * 0.5, x + h * 0.45, y - h * 0.25, x + h * 0.4, y);
    cairo_close_path(cr);
    pen.fillOutlined(c, 1.2);
}

// Points along a smooth edge, roughly `spacing` apart.
Points sampleAlong(const Points& edge, double spacing) {
    Points out;
    // Starts half a spacing in, so that no point sits right on the end of the edge.
    double carry = spacing / 2;
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const double dx = edge[i + 1].first - edge[i].first, dy = edge[i + 1].second - edge[i].second;
        const double len = std::hypot(dx, dy);
        // Walks the straight lines between the edge points; `carry` is the distance into the next
        // segment at which the next point is due. With spacing 22 and segments of 50 and 30, the
        // points come at 11 and 33, the carry is 5, and the second segment gets 5 and 27. A
        // segment of zero length yields no point, so nothing is divided by its length, and the
        // carry passes through unchanged.
        double t = carry;
        while (t < len) {
            out.emplace_back(edge[i].first + dx * t / len, edge[i].second + dy * t / len);
            t += spacing;
        }
        carry = t - len;
    }
    return out;
}

void paintBank(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Points edge = p.points("edge");
    if (edge.size() < 2) throw std::runtime_error(p.where() + ": a bank needs at least two edge points");
    const double bottom = p.num("bottom", 500);
    const Color c = p.color("color");
    // The highest edge point, where the gradient of the ground starts.
    double top = bottom;
    for (const auto& e : edge) top = std::fmin(top, e.second);
    // The smoothed edge is closed through `bottom` below its two ends, which gives the filled
    // body. Filling uses up the path, so the edge is laid again for each of the strokes below.
    pen.smoothThrough(edge);
    cairo_line_to(cr, edge.back().first, bottom);
    cairo_line_to(cr, edge.front().first, bottom);
    cairo_close_path(cr);
    pen.verticalGradient(top, bottom, c.lighter(0.1), c.darker(0.18));
    cairo_fill(cr);
    // The shore is 6 wide and goes under the 2 wide outline, so 2 of it show on either side. It is
    // drawn only when its colour is given.
    if (p.has("shore")) {
        pen.smoothThrough(edge);
        pen.stroke(p.color("shore"), 6);
    }
    pen.smoothThrough(edge);
    pen.stroke(Pen::outlineOf(c), 2);
    Random rng(p.integer("seed", 1));
    // Darker strokes of grass inside, then tufts along the edge.
    const int strokes = p.integer("texture", 30);
    // Each stroke starts from a random edge point, so the texture follows the bank's shape. With
    // bottom 500 and an edge point at y = 300, y falls between 314 and 496. Near the bottom the
    // range shrinks to 14 to 16 below the edge, and strokes that would come too low are dropped.
    for (int i = 0; i < strokes; ++i) {
        const auto& e = edge[rng.integer(0, static_cast<int>(edge.size()) - 1)];
        const double x = e.first + rng.range(-40, 40);
        const double y = e.second + rng.range(14, std::fmax(16, bottom - e.second - 4));
        if (y > bottom - 3) continue;
        pen.line(x, y, x + rng.range(-2, 2), y - rng.range(3, 6));
        pen.stroke(c.darker(0.2), 1.2, 0.6);
    }
    if (p.flag("tufts", true)) {
        const Color tuft = p.color("tuftColor", c.lighter(0.08));
        // The tufts use the generator after the strokes, so another `texture` count also changes
        // the tufts. Their feet lie 3 below the edge, so that they overlap its outline.
        for (const auto& s : sampleAlong(edge, p.num("tuftSpacing", 22)))
            grassTuft(pen, s.first + rng.range(-4, 4), s.second + 3, rng.range(7, 12), tuft);
    }
}

// Four overlapping circles make the crown. For h = 100 the centre is at y = -66 with R = 30, and
// the top circle reaches to -100.5, so the tree is about h high.
void treeCanopyRound(Pen& pen, const Props& p, double h, const Color& leaf, Random& rng) {
    const double cy = -h * 0.66, R = h * 0.3;
    std::vector<std::array<double, 3>> circles = {{0, cy - R * 0.35, R * 0.8},
                                                  {-R * 0.62, cy + R * 0.12, R * 0.66},
                                                  {R * 0.62, cy + R * 0.12, R * 0.66},
                                                  {0, cy + R * 0.3, R * 0.66}};
    pen.blobUnion(circles, leaf, Pen::outlineOf(leaf), 1.8);
    pen.circle(-R * 0.35, cy - R * 0.55, R * 0.32);
    pen.fill(leaf.lighter(0.25), 0.55);
    const int fruit = p.integer("fruit", 0);
    const Color fc = p.color("fruitColor", Color::parse("#e83a3a"));
    // The distance stays within 0.85 of the crown's radius, stretched a little sideways and
    // flattened in height to suit the crown's shape. Fruit never gets smaller than 2.5, so it
    // stays visible on small trees: h = 60 would give 2.1.
    for (int i = 0; i < fruit; ++i) {
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0.15, 0.85);
        pen.circle(std::cos(a) * R * d * 1.05, cy + std::sin(a) * R * d * 0.8, std::fmax(2.5, h * 0.035));
        pen.fillOutlined(fc, 1.2);
    }
    // Three caps in one path, filled together and without an outline. They are drawn after the
    // fruit and cover any that lies beneath.
    if (p.flag("snow", false)) {
        cairo_t* cr = pen.cr();
        pen.ellipse(0, cy - R * 0.85, R * 0.6, R * 0.28);
        pen.ellipse(-R * 0.75, cy - R * 0.25, R * 0.35, R * 0.18);
        pen.ellipse(R * 0.75, cy - R * 0.25, R * 0.35, R * 0.18);
        cairo_set_source_rgb(cr, 0.97, 0.98, 1);
        cairo_fill(cr);
    }
}

void treeCanopyPine(Pen& pen, const Props& p, double h, const Color& leaf) {
    cairo_t* cr = pen.cr();
    const bool snow = p.flag("snow", false);
    // Each tier is drawn over the tip of the one below and is narrower and slightly darker. For h
    // = 100 the bases are at -18, -40 and -62 and the tips at -60, -82 and -104.
    for (int tier = 0; tier < 3; ++tier) {
        const double base = -h * (0.18 + 0.22 * tier), top = base - h * 0.42;
        const double w = h * (0.27 - 0.055 * tier);
        cairo_move_to(cr, -w, base);
        cairo_curve_to(cr, -w * 0.5, base + 4, w * 0.5, base + 4, w, base);
        cairo_line_to(cr, 0, top);
        cairo_close_path(cr);
        pen.fillOutlined(leaf.darker(0.04 * tier), 1.8);
        // The cap ends 45% of the way down the tier, where the slope is 0.45 w from the middle. At
        // 0.32 w the cap is narrower, so leaf colour shows on both sides of it.
        if (snow) {
            cairo_move_to(cr, -w * 0.32, top + (base - top) * 0.45);
            cairo_line_to(cr, 0, top);
            cairo_line_to(cr, w * 0.32, top + (base - top) * 0.45);
            cairo_curve_to(cr, w * 0.1, top + (base - top) * 0.35, -w * 0.1, top + (base - top) * 0.5, -w * 0.32,
                           top + (base - top) * 0.45);
            cairo_close_path(cr);
            pen.fillOutlined(Color::parse("#f6faff"), 1);
        }
    }
}

void treeCanopyWillow(Pen& pen, double h, const Color& leaf, Random& rng) {
    cairo_t* cr = pen.cr();
    const double cy = -h * 0.72, rx = h * 0.36, ry = h * 0.24;
    pen.ellipse(0, cy, rx, ry);
    pen.fillOutlined(leaf, 1.8);
    // Thirteen strands spread evenly from -0.95 rx to 0.95 rx, with the seventh in the middle. The
    // length factor falls from 1 there to about 0.55 at the sides, so for h = 100 the middle
    // strand has a length of 32 to 50 and the outermost ones about 18 to 27. Two shades alternate
    // to keep the strands apart.
    for (int i = 0; i < 13; ++i) {
        const double x = -rx * 0.95 + 2 * rx * 0.95 * i / 12.0;
        const double len = h * rng.range(0.32, 0.5) * (1 - 0.5 * std::pow(std::fabs(x) / rx, 2));
        cairo_move_to(cr, x, cy);
        cairo_curve_to(cr, x * 1.05, cy + len * 0.5, x * 1.1, cy + len * 0.8, x * 1.12, cy + len + ry * 0.4);
        pen.strokeOutlined(i % 2 ? leaf : leaf.lighter(0.1), 3, Pen::outlineOf(leaf), 5);
    }
    // Leaf colour without an outline, laid over the strands so that they seem to grow out from
    // under the crown instead of starting in a row across it.
    pen.ellipse(0, cy - ry * 0.1, rx * 0.85, ry * 0.8);
    pen.fill(leaf);
    pen.ellipse(-rx * 0.35, cy - ry * 0.45, rx * 0.3, ry * 0.25);
    pen.fill(leaf.lighter(0.25), 0.5);
}

// Draws one branch and then two shorter ones from its end, turned to either side. Starting at
// depth 3 this makes 1 + 2 + 4 + 8 = 15 lines, with widths of 4.6, 3.4, 2.2 and 1. The depth must
// start at zero or more, as the recursion ends on exactly zero.
void bareBranches(Pen& pen, double x, double y, double angle, double len, int depth, const Color& c, Random& rng) {
    const double x1 = x + std::cos(angle) * len, y1 = y + std::sin(angle) * len;
    pen.line(x, y, x1, y1);
    pen.stroke(c, 1 + depth * 1.2);
    if (depth == 0) return;
    bareBranches(pen, x1, y1, angle - rng.range(0.3, 0.6), len * 0.7, depth - 1, c, rng);
    bareBranches(pen, x1, y1, angle + rng.range(0.3, 0.6), len * 0.7, depth - 1, c, rng);
}

void paintTree(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double h = p.num("h", 90);
    const std::string kind = p.text("kind", "round");
    const Color leaf = p.color("leaf", Color::parse("#5cb85c"));
    const Color trunk = p.color("trunk", Color::parse("#8a5a34"));
    // The seed matters for bare trees, willows and the fruit of round ones; pines and birches have
    // no random parts.
    Random rng(p.integer("seed", 1));
    // Half the trunk's width at the ground: 5.4 for h = 90, but never below 3, so that small trees
    // do not end up on a thread.
    const double tw = std::fmax(3, h * 0.06);
    if (kind == "bare") {
        cairo_move_to(cr, -tw, 0);
        cairo_line_to(cr, -tw * 0.5, -h * 0.55);
        cairo_line_to(cr, tw * 0.5, -h * 0.55);
        cairo_line_to(cr, tw, 0);
        cairo_close_path(cr);
        pen.fillOutlined(trunk, 1.8);
        // The first branch starts at half the height, inside the trunk that goes up to 0.55 h, so
        // no gap shows at the joint. The angle of -pi/2 points up.
        bareBranches(pen, 0, -h * 0.5, -M_PI / 2, h * 0.28, 3, trunk.darker(0.2), rng);
        return;
    }
    // The trunk must end inside the crown, which is drawn later and hides its top. A pine's lowest
    // tier begins at 0.18 h, so a trunk of 0.25 h will do; the other crowns begin higher and need
    // 0.5 h.
    const double trunkTop = kind == "pine" ? -h * 0.25 : -h * 0.5;
    cairo_move_to(cr, -tw, 0);
    cairo_curve_to(cr, -tw * 0.6, trunkTop * 0.4, -tw * 0.6, trunkTop * 0.8, -tw * 0.55, trunkTop);
    cairo_line_to(cr, tw * 0.55, trunkTop);
    cairo_curve_to(cr, tw * 0.6, trunkTop * 0.8, tw * 0.6, trunkTop * 0.4, tw, 0);
    cairo_close_path(cr);
    const bool birch = kind == "birch";
    // A birch has its own bark colour and does not look at `trunk`.
    pen.fillOutlined(birch ? Color::parse("#f2efe6") : trunk, 1.8);
    if (birch) {
        for (int i = 0; i < 5; ++i) {
            const double y = trunkTop * (0.15 + 0.17 * i);
            pen.line(-tw * 0.6, y, -tw * 0.1, y + 1);
            pen.stroke(Color::parse("#303030"), 1.5);
        }
    }
    if (kind == "pine")
        treeCanopyPine(pen, p, h, leaf);
    else if (kind == "willow")
        treeCanopyWillow(pen, h, leaf, rng);
    else if (birch) {
        pen.ellipse(0, -h * 0.68, h * 0.2, h * 0.3);
        pen.fillOutlined(leaf, 1.8);
        pen.ellipse(-h * 0.06, -h * 0.8, h * 0.07, h * 0.1);
        // Any kind that is not named above, a misspelt one included, ends up with the round crown
        // in the branch below.
        pen.fill(leaf.lighter(0.25), 0.55);
    } else
        treeCanopyRound(pen, p, h, leaf, rng);
}

// The Base pass draws the whole house. The Glow pass adds light to a lit house only, and works out
// the same window positions again, so both passes need the same properties. The origin is on the
// ground under the middle; with stilts, the walls start that much higher.
void paintHouse(Pen& pen, const Props& p, PaintPass pass) {
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 60), h = p.num("h", 44), stilts = p.num("stilts", 0);
    const Color wall = p.color("wall", Color::parse("#f2d9a6"));
    const Color roof = p.color("roof", Color::parse("#c8553d"));
    const Color door = p.color("door", Color::parse("#7a4a2a"));
    const bool lit = p.flag("lit", false);
    const int windows = p.integer("windows", 2);
    // `top` is the upper edge of the walls. With the defaults it is -44, and the ridge is at about
    // -75.7.
    const double top = -stilts - h, roofH = h * 0.72;
    const double ww = w * 0.19;
    std::vector<double> wx;
    // The left edges of the windows are spread over the part to the right of the door: for w = 60,
    // two windows are at 1.2 and 19.2. A single window is handled apart, because windows - 1 would
    // be zero in the division.
    for (int i = 0; i < windows; ++i) wx.push_back(windows == 1 ? w * 0.2 : w * (0.02 + 0.3 * i / (windows - 1)));
    const double wy = top + h * 0.22;
    const Color glassDay = Color::parse("#9fd3f2"), glassLit = Color::parse("#ffd860");
    // Used by both passes, so that the lit panes of the Glow pass fall exactly on those of the
    // Base pass.
    auto glass = [&](const Color& g) {
        for (double x : wx) {
            pen.roundRect(x, wy, ww, ww, 1.5);
            cairo_set_source_rgb(cr, g.r, g.g, g.b);
            cairo_fill(cr);
        }
        if (p.flag("atticWindow", false)) {
            pen.circle(0, top - roofH * 0.38, w * 0.07);
            cairo_set_source_rgb(cr, g.r, g.g, g.b);
            cairo_fill(cr);
        }
    };
    if (pass == PaintPass::Glow) {
        if (!lit) return;
        // All halos go first and the panes over them, so that a halo does not tint a neighbouring
        // pane. The panes cover the bars painted in the Base pass, which is why the bars are drawn
        // once more.
        for (double x : wx) {
            cairo_pattern_t* g =
                cairo_pattern_create_radial(x + ww / 2, wy + ww / 2, 1, x + ww / 2, wy + ww / 2, ww * 1.4);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0.5);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, x + ww / 2, wy + ww / 2, ww * 1.4, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        glass(glassLit);
        for (double x : wx) {
            pen.line(x + ww / 2, wy, x + ww / 2, wy + ww);
            pen.line(x, wy + ww / 2, x + ww, wy + ww / 2);
            pen.stroke(wall.darker(0.55), 1.4);
        }
        return;
    }
    // The posts go two units above the floor line, and the deck then covers their upper ends. A
    // house without stilts gets neither.
    if (stilts > 0) {
        for (double x : {-w * 0.4, -w * 0.05, w * 0.35}) {
            cairo_rectangle(cr, x - 2.5, -stilts - 2, 5, stilts + 2);
            pen.fillOutlined(Color::parse("#7a5634"), 1.5);
        }
        cairo_rectangle(cr, -w / 2 - 6, -stilts - 4, w + 12, 5);
        pen.fillOutlined(Color::parse("#9a7048"), 1.5);
    }
    // Has to come before the walls and the roof: the chimney's foot is at 0.15 of the roof's
    // height, well inside the roof, which then hides it. Smoke is asked for inside this block, so
    // there is none without a chimney.
    if (p.flag("chimney", true)) {
        cairo_rectangle(cr, w * 0.18, top - roofH * 0.85, w * 0.12, roofH * 0.7);
        pen.fillOutlined(p.color("chimneyColor", Color::parse("#a0523a")), 1.8);
        if (p.flag("smoke", false)) {
            for (int i = 0; i < 3; ++i) {
                pen.circle(w * 0.24 + i * 4, top - roofH * 0.95 - 7 - i * 9, 4 + i * 1.5);
                pen.fillOutlined(Color::parse("#e8e8ee"), Color::parse("#9aa0b0"), 1.2);
            }
        }
    }
    cairo_rectangle(cr, -w / 2, top, w, h);
    pen.fillOutlined(wall, 2);
    if (p.flag("planks", true)) {
        // Lines every 7 units, stopping short of the floor: walls from -44 to 0 get five, at -37,
        // -30, -23, -16 and -9.
        for (double y = top + 7; y < -stilts - 2; y += 7) {
            pen.line(-w / 2 + 2, y, w / 2 - 2, y);
            pen.stroke(wall.darker(0.15), 1);
        }
    }
    cairo_move_to(cr, -w / 2 - 7, top + 2);
    cairo_line_to(cr, 0, top - roofH);
    cairo_line_to(cr, w / 2 + 7, top + 2);
    cairo_close_path(cr);
    pen.fillOutlined(roof, 2);
    // Three rows of tiles at a quarter, half and three quarters of the way up. The width shrinks
    // by the same share as the height grows, so the ends follow the slope: for w = 60 the middle
    // row runs from -18.5 to 18.5.
    for (int i = 1; i < 4; ++i) {
        const double t = i / 4.0;
        pen.line(-(w / 2 + 7) * (1 - t), top + 2 - (roofH + 2) * t, (w / 2 + 7) * (1 - t), top + 2 - (roofH + 2) * t);
        pen.stroke(roof.darker(0.2), 1);
    }
    if (p.flag("snow", false)) {
        // A band along both slopes. Its outer edge lies just outside the roof's own, so that the
        // snow covers the roof's outline.
        cairo_move_to(cr, -w / 2 - 8, top + 1);
        cairo_line_to(cr, 0, top - roofH - 2);
        cairo_line_to(cr, w / 2 + 8, top + 1);
        cairo_line_to(cr, w / 2 + 2, top - 3);
        cairo_line_to(cr, 0, top - roofH + 5);
        cairo_line_to(cr, -w / 2 - 2, top - 3);
        cairo_close_path(cr);
        pen.fillOutlined(Color::parse("#f8fbff"), Color::parse("#8aa0c0"), 1.2);
    }
    const double dw = w * 0.22, dh = h * 0.58;
    // One unit longer than its height, so that the door covers the wall's lower outline.
    pen.roundRect(-w * 0.36, -stilts - dh, dw, dh + 1, 3);
    pen.fillOutlined(door, 1.8);
    pen.circle(-w * 0.36 + dw * 0.78, -stilts - dh * 0.45, 1.4);
    pen.fill(Color::parse("#f0c040"));
    // Lit panes are yellow in this pass already; the Glow pass adds the halo. The frames must
    // follow, as the glass is painted without an outline.
    glass(lit ? glassLit : glassDay);
    for (double x : wx) {
        pen.roundRect(x, wy, ww, ww, 1.5);
        pen.stroke(wall.darker(0.55), 1.8);
        pen.line(x + ww / 2, wy, x + ww / 2, wy + ww);
        pen.line(x, wy + ww / 2, x + ww, wy + ww / 2);
        pen.stroke(wall.darker(0.55), 1.4);
        // The slanted reflection belongs to dark panes only.
        if (!lit) {
            pen.line(x + 2, wy + ww * 0.4, x + ww * 0.4, wy + 2);
            pen.stroke(Color{1, 1, 1}, 1.2, 0.7);
        }
    }
    if (p.flag("atticWindow", false)) {
        pen.circle(0, top - roofH * 0.38, w * 0.07);
        pen.stroke(roof.darker(0.5), 1.6);
    }
}

// The tower takes only 0.72 of h. For h = 100 the hub is at y = -76 and the arms are 50 long, so
// an arm pointing straight up reaches -126; leave room for that above the mill.
void paintWindmill(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double h = p.num("h", 90);
    const Color body = p.color("body", Color::parse("#f0e2c0"));
    const Color cap = p.color("cap", Color::parse("#b04a3a"));
    const Color blades = p.color("blades", Color::parse("#f6f0e0"));
    const double th = h * 0.72, bw = h * 0.2, tw = h * 0.12;
    cairo_move_to(cr, -bw, 0);
    cairo_line_to(cr, -tw, -th);
    cairo_line_to(cr, tw, -th);
    cairo_line_to(cr, bw, 0);
    cairo_close_path(cr);
    pen.fillOutlined(body, 2);
    pen.roundRect(-h * 0.05, -h * 0.16, h * 0.1, h * 0.16, 2);
    pen.fillOutlined(p.color("door", Color::parse("#6a4a2a")), 1.5);
    pen.circle(0, -th * 0.6, h * 0.04);
    pen.fillOutlined(Color::parse("#9fd3f2"), body.darker(0.5), 1.4);
    cairo_move_to(cr, -tw - 3, -th + 1);
    cairo_curve_to(cr, -tw, -th - h * 0.16, tw, -th - h * 0.16, tw + 3, -th + 1);
    cairo_close_path(cr);
    pen.fillOutlined(cap, 2);
    const double hubY = -th - h * 0.04;
    const double angle = p.num("angle", 0.4);
    const int count = p.integer("bladeCount", 4);
    // The arms are spread evenly, starting at `angle` in radians, so four stand a quarter turn
    // apart. Each is drawn along the x axis in a turned system of its own, and the restore undoes
    // the turn before the next. With a count of zero the loop, and so the division, is never
    // reached.
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, hubY);
        cairo_rotate(cr, angle + 2 * M_PI * i / count);
        pen.line(0, 0, h * 0.5, 0);
        pen.stroke(Color::parse("#6a4a2a"), 2.5);
        cairo_rectangle(cr, h * 0.12, 1.5, h * 0.38, h * 0.1);
        pen.fillOutlined(blades, 1.5);
        // Three slats across the sail, at 21.5, 31 and 40.5 along the arm for h = 100, gathered in
        // one path and stroked after the loop.
        for (int k = 1; k < 4; ++k) {
            const double x = h * 0.12 + h * 0.38 * k / 4;
            pen.line(x, 1.5, x, 1.5 + h * 0.1);
        }
        pen.stroke(blades.darker(0.4), 1);
        cairo_restore(cr);
    }
    // The hub is drawn last, to cover the spot where the arms meet.
    pen.circle(0, hubY, h * 0.035);
    pen.fillOutlined(Color::parse("#5a3a20"), 1.2);
}

// The origin is at the left end, not in the middle: the fence runs from x = 0 to w.
void paintFence(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 80), h = p.num("h", 22);
    const int posts = p.integer("posts", 5), missing = p.integer("missing", -1);
    const Color c = p.color("color", Color::parse("#c89a60"));
    for (double y : {-h * 0.35, -h * 0.72}) {
        cairo_rectangle(cr, 0, y - 2.5, w, 5);
        pen.fillOutlined(c.darker(0.08), 1.5);
    }
    for (int i = 0; i < posts; ++i) {
        // `missing` counts from zero, and the default of -1 matches no post. The rails are already
        // drawn and go on through the gap.
        if (i == missing) continue;
        // The first and last posts stand at the very ends: five on a width of 80 are at 0, 20, 40,
        // 60 and 80. A single post goes to the middle, which also avoids a division by zero.
        const double x = posts == 1 ? w / 2 : w * i / (posts - 1);
        cairo_move_to(cr, x - 3, 0);
        cairo_line_to(cr, x - 3, -h);
        cairo_line_to(cr, x, -h - 4);
        cairo_line_to(cr, x + 3, -h);
        cairo_line_to(cr, x + 3, 0);
        cairo_close_path(cr);
        pen.fillOutlined(c, 1.5);
    }
}

void paintBush(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    const double w = p.num("w", 40), h = p.num("h", 26);
    const Color c = p.color("color", Color::parse("#4fa84a"));
    Random rng(p.integer("seed", 1));
    std::vector<std::array<double, 3>> circles;
    // One circle for every 12 units of width but at least three, so w = 40 gives 3 and w = 60
    // gives 5.
    const int n = std::max(3, static_cast<int>(w / 12));
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) / n;
        // The sine makes the circles larger and higher towards the middle, for a domed shape. With
        // three circles and h = 26 the radii are about 13.3, 15.6 and 13.3, before the random
        // change of up to a tenth.
        const double r = h * (0.42 + 0.18 * std::sin(t * M_PI)) * rng.range(0.9, 1.1);
        circles.push_back({-w / 2 + w * t, -r * 0.95 - h * 0.12 * std::sin(t * M_PI), r});
    }
    pen.blobUnion(circles, c, Pen::outlineOf(c), 1.8);
    pen.circle(-w * 0.2, -h * 0.65, h * 0.2);
    pen.fill(c.lighter(0.25), 0.5);
    const int berries = p.integer("berries", 0);
    const Color bc = p.color("berryColor", Color::parse("#d83a6a"));
    for (int i = 0; i < berries; ++i) {
        pen.circle(rng.range(-w * 0.38, w * 0.38), -rng.range(h * 0.2, h * 0.8), 2.6);
        pen.fillOutlined(bc, 1.1);
    }
}

// `s` scales the whole head around (x, y). A tulip has no centre and ignores that colour; any kind
// other than "tulip" is drawn as a daisy.
void flowerHead(Pen& pen, double x, double y, double s, const std::string& kind, const Color& c, const Color& centre) {
    cairo_t* cr = pen.cr();
    if (kind == "tulip") {
        cairo_move_to(cr, x - 4 * s, y - 5 * s);
        cairo_line_to(cr, x - 2 * s, y - 1 * s);
        cairo_line_to(cr, x, y - 5 * s);
        cairo_line_to(cr, x + 2 * s, y - 1 * s);
        cairo_line_to(cr, x + 4 * s, y - 5 * s);
        cairo_curve_to(cr, x + 4.5 * s, y + 2 * s, x + 2 * s, y + 3 * s, x, y + 3 * s);
        cairo_curve_to(cr, x - 2 * s, y + 3 * s, x - 4.5 * s, y + 2 * s, x - 4 * s, y - 5 * s);
        cairo_close_path(cr);
        pen.fillOutlined(c, 1.2);
        return;
    }
    // Six petals, 60 degrees apart. Their middles are 3.6 s from each other and their radii are
    // 2.6 s, so neighbours overlap and close the ring; the centre goes on top.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        pen.ellipse(x + std::cos(a) * 3.6 * s, y + std::sin(a) * 3.6 * s, 2.6 * s, 2.6 * s);
    }
    pen.fillOutlined(c, 1.1);
    pen.circle(x, y, 2.2 * s);
    pen.fillOutlined(centre, 1);
}

void paintFlower(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double h = p.num("h", 16);
    const Color stem = Color::parse("#3f8a3a");
    pen.line(0, 0, 0, -h);
    pen.stroke(stem, 2);
    // A single leaf on the right, growing from 0.35 of the stem's height up to 0.6. The head comes
    // after it, at the top of the stem.
    cairo_move_to(cr, 0, -h * 0.35);
    cairo_curve_to(cr, 4, -h * 0.55, 7, -h * 0.45, 8, -h * 0.6);
    cairo_curve_to(cr, 5, -h * 0.25, 2, -h * 0.25, 0, -h * 0.35);
    pen.fillOutlined(stem.lighter(0.15), 1);
    flowerHead(pen, 0, -h, 1.0, p.text("kind", "daisy"), p.color("color", Color::parse("#ffffff")),
               p.color("centre", Color::parse("#ffc020")));
}

void paintFlowerField(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    const auto b = p.box("box");
    const auto colors = p.colors("colors", {Color::parse("#ffffff"), Color::parse("#ffd84a")});
    const int n = p.integer("count", 10);
    // Here the random point is the middle of the head, and the short stalk hangs down from it, so
    // stalks can reach a little below the box. The stalk is drawn first, and the head covers its
    // upper end.
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(b[0], b[2]), y = rng.range(b[1], b[3]);
        const double s = rng.range(0.55, 0.8);
        pen.line(x, y, x, y + 6 * s);
        pen.stroke(Color::parse("#3f8a3a"), 1.2);
        flowerHead(pen, x, y, s, "daisy", colors[rng.integer(0, static_cast<int>(colors.size()) - 1)],
                   Color::parse("#ffb020"));
    }
}

void paintMushroom(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color cap = p.color("cap", Color::parse("#e0403a"));
    pen.roundRect(-3.5, -10, 7, 10, 2.5);
    pen.fillOutlined(Color::parse("#f6ecd8"), 1.5);
    // The cap is drawn over the stalk, whose top at -10 disappears under the rim. The rim sags
    // from -8 to -6.5 in the middle, and the cap's top is at -18.5.
    cairo_move_to(cr, -11, -8);
    cairo_curve_to(cr, -11, -22, 11, -22, 11, -8);
    cairo_curve_to(cr, 6, -6, -6, -6, -11, -8);
    cairo_close_path(cr);
    pen.fillOutlined(cap, 1.8);
    if (p.flag("dots", true)) {
        pen.circle(-5, -13, 2);
        pen.circle(2, -16, 2.2);
        pen.circle(6, -11, 1.6);
        pen.fill(Color::parse("#fffaf0"));
    }
}

void paintRock(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const double w = p.num("w", 40), h = p.num("h", 24);
    const Color c = p.color("color", Color::parse("#9a9aa4"));
    Random rng(p.integer("seed", 1));
    Points pts;
    const int n = 7;
    // Eight points from angle pi to 2 pi, which with y downwards is the upper half, going from
    // left to right. The two end points are not varied, so the rock's foot keeps the exact width w
    // while its top gets uneven.
    for (int i = 0; i <= n; ++i) {
        const double a = M_PI + M_PI * i / n;
        const double k = (i == 0 || i == n) ? 1.0 : rng.range(0.85, 1.05);
        pts.emplace_back(std::cos(a) * w / 2 * k, std::sin(a) * h * k);
    }
    pen.smoothThrough(pts);
    // Closes the underside with a slight bulge, 1.5 below the ground line in the middle. It goes
    // on from the last point, so it has to follow the smoothed curve directly.
    cairo_curve_to(cr, w * 0.3, 2, -w * 0.3, 2, pts.front().first, pts.front().second);
    cairo_close_path(cr);
    pen.verticalGradient(-h, 0, c.lighter(0.15), c.darker(0.15));
    // Keeps the path, so that the outline runs along exactly the same shape.
    cairo_fill_preserve(cr);
    pen.stroke(Pen::outlineOf(c), 2);
    pen.ellipse(-w * 0.18, -h * 0.62, w * 0.16, h * 0.14);
    pen.fill(Color{1, 1, 1}, 0.35);
    if (p.flag("moss", false)) {
        pen.ellipse(w * 0.12, -h * 0.9, w * 0.2, h * 0.14);
        pen.fill(Color::parse("#6aa84a"), 0.9);
    }
}

void paintSignpost(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color wood = p.color("color", Color::parse("#b07a48"));
    cairo_rectangle(cr, -2.5, -36, 5, 36);
    pen.fillOutlined(wood.darker(0.1), 1.5);
    cairo_move_to(cr, -6, -34);
    cairo_line_to(cr, 18, -34);
    cairo_line_to(cr, 25, -28.5);
    cairo_line_to(cr, 18, -23);
    cairo_line_to(cr, -6, -23);
    cairo_close_path(cr);
    pen.fillOutlined(wood, 1.8);
    // The second board hangs below the first and points the other way, with its tip at x = -22
    // against 25 for the upper one.
    if (p.flag("lower", false)) {
        cairo_move_to(cr, 6, -20);
        cairo_line_to(cr, -16, -20);
        cairo_line_to(cr, -22, -15);
        cairo_line_to(cr, -16, -10);
        cairo_line_to(cr, 6, -10);
        cairo_close_path(cr);
        pen.fillOutlined(p.color("lowerColor", wood.lighter(0.1)), 1.8);
    }
    pen.line(-2, -29, 14, -29);
    pen.stroke(wood.darker(0.45), 1.5);
}

// Lit unless told otherwise, unlike the house. The Glow pass lays a halo around the middle of the
// pane at y = -46 and then paints the pane again, lighter, because the halo has covered it.
void paintLantern(Pen& pen, const Props& p, PaintPass pass) {
    cairo_t* cr = pen.cr();
    const bool lit = p.flag("lit", true);
    const Color light = p.color("light", Color::parse("#ffd860"));
    if (pass == PaintPass::Glow) {
        if (!lit) return;
        cairo_pattern_t* g = cairo_pattern_create_radial(0, -46, 2, 0, -46, 26);
        cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.65);
        cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, -46, 26, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        pen.roundRect(-4, -51, 8, 10, 1.5);
        pen.fill(light.lighter(0.3));
        return;
    }
    const Color metal = p.color("color", Color::parse("#3a3a4a"));
    cairo_rectangle(cr, -1.8, -40, 3.6, 40);
    pen.fillOutlined(metal, 1.2);
    pen.roundRect(-6, -53, 12, 14, 2);
    pen.fillOutlined(metal, 1.2);
    pen.roundRect(-4, -51, 8, 10, 1.5);
    pen.fill(lit ? light : Color::parse("#506070"));
    cairo_move_to(cr, -7, -53);
    cairo_line_to(cr, 0, -59);
    cairo_line_to(cr, 7, -53);
    cairo_close_path(cr);
    pen.fillOutlined(metal, 1.2);
}

void paintSnowman(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    const Color snow = Color::parse("#f8fbff"), line = Color::parse("#7a90b0");
    // The arms come before the balls. The balls are then drawn from the bottom up, each covering
    // the top of the one below: the middle one starts 3 units inside the lowest, the head 1.5
    // inside the middle one.
    pen.line(-9, -26, -22, -36);
    pen.line(9, -26, 22, -36);
    pen.stroke(Color::parse("#6a4a2a"), 2);
    pen.circle(0, -12, 13);
    pen.fillOutlined(snow, line, 1.8);
    pen.circle(0, -32, 10);
    pen.fillOutlined(snow, line, 1.8);
    pen.circle(0, -48, 7.5);
    pen.fillOutlined(snow, line, 1.8);
    // Two buttons and two eyes in one path, as they share a colour.
    pen.circle(0, -29, 1.5);
    pen.circle(0, -35, 1.5);
    pen.circle(-2.8, -50, 1.2);
    pen.circle(2.8, -50, 1.2);
    pen.fill(Color::parse("#202020"));
    if (p.flag("nose", true)) {
        cairo_move_to(cr, 0, -48.5);
        cairo_line_to(cr, 9, -46.5);
        cairo_line_to(cr, 0, -45.5);
        cairo_close_path(cr);
        pen.fillOutlined(Color::parse("#ff8a20"), 1);
    }
    // The scarf has no default colour, so giving one is what puts it on.
    if (p.has("scarf")) {
        const Color scarf = p.color("scarf");
        pen.roundRect(-8, -42.5, 16, 4.5, 2);
        pen.fillOutlined(scarf, 1.2);
        cairo_rectangle(cr, 3, -40, 4, 10);
        pen.fillOutlined(scarf, 1.2);
    }
    if (p.flag("hat", true)) {
        const Color hat = p.color("hatColor", Color::parse("#303040"));
        cairo_rectangle(cr, -9, -55, 18, 2.5);
        pen.fillOutlined(hat, 1.2);
        cairo_rectangle(cr, -5.5, -65, 11, 10);
        pen.fillOutlined(hat, 1.2);
    }
}

void paintGrass(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    const auto b = p.box("box");
    const Color c = p.color("color", Color::parse("#5aa84a"));
    const int n = p.integer("count", 10);
    // Tufts differ in size and are lightened by up to 0.15, so that they stand out from each
    // other. They are painted in the order they are drawn by lot, not sorted by depth.
    for (int i = 0; i < n; ++i)
        grassTuft(pen, rng.range(b[0], b[2]), rng.range(b[1], b[3]), rng.range(6, 11), c.lighter(rng.range(0, 0.15)));
}

void paintSnowflakes(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    Random rng(p.integer("seed", 1));
    const auto b = p.box("box");
    const int n = p.integer("count", 60);
    for (int i = 0; i < n; ++i) {
        pen.circle(rng.range(b[0], b[2]), rng.range(b[1], b[3]), rng.range(1.0, 2.2));
        // The varying opacity makes some flakes look further away.
        pen.fill(Color{1, 1, 1}, rng.range(0.6, 0.95));
    }
}

// The whole row of trees is collected in one path, so it can be outlined and filled as a single
// silhouette. `y` has no default here; the row's ends default to 10 units beyond 0 and 500.
void paintTreeline(Pen& pen, const Props& p, PaintPass pass) {
    if (pass != PaintPass::Base) return;
    cairo_t* cr = pen.cr();
    Random rng(p.integer("seed", 1));
    const double y = p.num("y"), h = p.num("h", 24);
    const double x0 = p.num("x0", -10), x1 = p.num("x1", 510);
    const Color c = p.color("color", Color::parse("#4a7a5a"));
    std::vector<std::array<double, 3>> blobs;
    // The random step is smaller than many of the shapes are wide, so they crowd together: for h =
    // 24 it is 12 to 21.6.
    for (double x = x0; x < x1; x += rng.range(h * 0.5, h * 0.9)) {
        // Roughly four in ten are pointed trees and the rest round ones. Both kinds go a little
        // below `y`, into the strip added after the loop.
        if (rng.next() < 0.4) {
            const double th = h * rng.range(0.9, 1.4), tw = th * 0.28;
            cairo_move_to(cr, x - tw, y + 2);
            cairo_line_to(cr, x, y - th);
            cairo_line_to(cr, x + tw, y + 2);
            cairo_close_path(cr);
        } else {
            const double r = h * rng.range(0.35, 0.55);
            pen.circle(x, y - r * 0.8, r);
        }
    }
    // The strip joins the separate trees at the foot. The outline is stroked before the fill,
    // which then covers the lines inside the shapes and the inner half of the outer line, leaving
    // 1.5 of the 3 units around the silhouette.
    cairo_rectangle(cr, x0, y - 3, x1 - x0, 6);
    pen.strokePreserve(Pen::outlineOf(c).mix(c, 0.3), 3);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

} // namespace

// The painters that take their own coordinates, from an edge, a box or a line, are added as Free,
// and those drawn around an origin as Anchored. A new painter needs a line here, as the functions
// are local to this file.
void LandShapes::addTo(ShapeRegistry& r) {
    r.add("bank", Placement::Free, paintBank);
    r.add("tree", Placement::Anchored, paintTree);
    r.add("house", Placement::Anchored, paintHouse);
    r.add("windmill", Placement::Anchored, paintWindmill);
    r.add("fence", Placement::Anchored, paintFence);
    r.add("bush", Placement::Anchored, paintBush);
    r.add("flower", Placement::Anchored, paintFlower);
    r.add("flowers", Placement::Free, paintFlowerField);
    r.add("mushroom", Placement::Anchored, paintMushroom);
    r.add("rock", Placement::Anchored, paintRock);
    r.add("signpost", Placement::Anchored, paintSignpost);
    r.add("lantern", Placement::Anchored, paintLantern);
    r.add("snowman", Placement::Anchored, paintSnowman);
    r.add("grass", Placement::Free, paintGrass);
    r.add("snowflakes", Placement::Free, paintSnowflakes);
    r.add("treeline", Placement::Free, paintTreeline);
}

} // namespace games::marshwell::generator
