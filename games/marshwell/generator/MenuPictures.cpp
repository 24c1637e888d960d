/*
 * Paints the menu bitmaps, writes them as PNG files and adds an entry for each to an asset list.
 * Full-screen pictures begin with backdrop(), which turns a time of day and a seed into a JSON
 * scene, parses it and has the scene painter draw it. The caller then opens a second cairo context
 * on the returned surface and adds veils, boards, lettering or shapes over the landscape, in plain
 * screen pixels. The next button and the choice panels begin on a new small surface instead.
 * writeAll() runs all of this, and the order of drawing calls decides what covers what.
 */
#include "MenuPictures.h"

#include "PngFile.h"
#include "Random.h"
#include "ScreenLayout.h"

#include <cmath>
#include <filesystem>

namespace games::marshwell::generator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The landscape is described in picture units (500 wide) and painted at twice that scale and a
// little more, so one description serves the 1024x600 screens.
constexpr double BACKDROP_SCALE = layout::SCREEN_WIDTH / 500.0;

// The colours are pointers to string literals, so nothing here owns or frees them. A null tint
// means the scene gets no tint, and tintAlpha then has no effect.
struct Palette {
    const char *skyTop, *skyBottom, *waterTop, *waterBottom, *hills, *trees, *bank;
    const char* tint;
    double tintAlpha;
};

// An unknown name gets no error: it falls through to the daytime colours, which is also how
// "morning" is served. backdropDescription() tests the names again for sun, clouds and night
// objects, so a new time of day needs a look in both places.
Palette paletteOf(const std::string& time) {
    if (time == "golden")
        return {"#eeae58", "#ffe8a0", "#d8a060", "#6a6a88", "#b0a060", "#707040", "#9aa84a", "#ffcc88", 0.2};
    if (time == "dusk")
        return {"#27387a", "#c27aa8", "#4a4a88", "#1a2450", "#5a4a7a", "#3a3060", "#5a9a4a", "#8a82cc", 0.35};
    if (time == "sunset")
        return {"#5e52a4", "#ff9a58", "#c8786a", "#44447c", "#8a5a7a", "#5a3a5a", "#6cb04a", "#ff9a70", 0.2};
    return {"#72c2f4", "#e4f6ff", "#68b0de", "#2c74ae", "#86c086", "#4f8f5f", "#6cb04a", nullptr, 0};
}

// Lists the scene from far to near, from the sky down to the reeds on the front bank. Parts with
// their own randomness get offsets of the seed, so they don't share one sequence: seed 3 gives the
// hills 4, the treeline 5, the water 6, the front bank 7 and the reeds 8 and 9.
json backdropDescription(const std::string& time, int seed) {
    const Palette p = paletteOf(time);
    Random rng(seed);
    json objects = json::array();
    // The sky runs to 170 while the water starts at 160, so the two overlap and leave no bare
    // strip at the horizon.
    objects.push_back({{"type", "sky"}, {"top", p.skyTop}, {"bottom", p.skyBottom}, {"height", 170}});
    // Dusk is the one time treated as night. The flag swaps the sun for stars and a moon, darkens
    // the clouds, lights the house and adds the fireflies.
    const bool night = time == "dusk";
    if (night) {
        objects.push_back(
            {{"type", "stars"}, {"seed", seed}, {"count", 60}, {"box", {0, 0, 500, 120}}, {"glow", true}});
        objects.push_back({{"type", "moon"}, {"x", 420}, {"y", 45}, {"r", 18}, {"glow", true}});
    } else {
        // In the morning the sun stands high at y 48 with rays; at the other daylight times it
        // sits at 120, just above the hills, in a deeper yellow without rays.
        objects.push_back({{"type", "sun"},
                           {"x", 430},
                           {"y", time == "morning" ? 48 : 120},
                           {"r", 24},
                           {"color", time == "morning" ? "#ffd84a" : "#ffc040"},
                           {"rays", time == "morning"}});
    }
    // Base positions are 95 units apart (40, 135, 230, 325), and the random shift is far smaller
    // than that, so the clouds stay spread across the sky. Braced lists are evaluated left to
    // right, so the order of the keys is also the order of the random draws: moving or adding one
    // changes the clouds that follow.
    for (int i = 0; i < 4; ++i)
        objects.push_back({{"type", "cloud"},
                           {"x", 40 + i * 95 + rng.integer(0, 30)},
                           {"y", 40 + rng.integer(0, 50)},
                           {"w", rng.integer(70, 100)},
                           {"h", rng.integer(24, 32)},
                           {"seed", rng.integer(1, 50)},
                           {"color", night ? "#8a8ac0" : (time == "morning" ? "#ffffff" : "#ffe8d0")}});
    objects.push_back(
        {{"type", "hills"}, {"y", 150}, {"h", 34}, {"color", p.hills}, {"seed", seed + 1}, {"bottom", 165}});
    objects.push_back({{"type", "treeline"}, {"y", 156}, {"h", 18}, {"color", p.trees}, {"seed", seed + 2}});
    objects.push_back({{"type", "water"},
                       {"y", 160},
                       {"top", p.waterTop},
                       {"bottom", p.waterBottom},
                       {"y1", 300},
                       {"seed", seed + 3},
                       {"ripples", 30}});
    // The edge starts at -5 and ends at 505, just outside the 500 unit width, so the ends of the
    // bank stay out of the picture.
    objects.push_back({{"type", "bank"},
                       {"edge", {{-5, 157}, {150, 155}, {300, 158}, {505, 156}}},
                       {"bottom", 165},
                       {"color", p.bank},
                       {"tufts", false},
                       {"texture", 0}});
    objects.push_back(
        {{"type", "house"}, {"x", 70}, {"y", 163}, {"w", 40}, {"h", 28}, {"lit", night}, {"roof", "#c8553d"}});
    // The seed also turns the sails, so screens with different seeds show them at different
    // angles: seed 3 gives 0.9, seed 5 gives 1.3.
    objects.push_back({{"type", "windmill"}, {"x", 130}, {"y", 163}, {"h", 60}, {"angle", 0.3 + seed * 0.2}});
    objects.push_back({{"type", "tree"}, {"x", 170}, {"y", 164}, {"h", 44}, {"kind", "round"}, {"leaf", "#4caf50"}});
    objects.push_back({{"type", "tree"}, {"x", 455}, {"y", 164}, {"h", 52}, {"kind", "pine"}, {"leaf", "#3f8a50"}});
    objects.push_back({{"type", "sailboat"}, {"x", 360}, {"y", 205}, {"w", 40}, {"hull", "#3a6ab0"}});
    objects.push_back({{"type", "duck"}, {"x", 250}, {"y", 222}, {"s", 0.8}});
    objects.push_back({{"type", "lilypad"}, {"x", 300}, {"y", 240}, {"r", 13}, {"flower", true}});
    objects.push_back({{"type", "bank"},
                       {"edge", {{-5, 255}, {120, 262}, {260, 268}, {380, 262}, {505, 252}}},
                       {"color", p.bank},
                       {"seed", seed + 4},
                       {"texture", 20},
                       {"shore", "#8a7a5a"}});
    objects.push_back(
        {{"type", "reeds"}, {"x", 25}, {"y", 268}, {"w", 44}, {"h", 70}, {"count", 7}, {"seed", seed + 5}});
    objects.push_back(
        {{"type", "reeds"}, {"x", 478}, {"y", 266}, {"w", 44}, {"h", 75}, {"count", 7}, {"seed", seed + 6}});
    if (night)
        objects.push_back(
            {{"type", "fireflies"}, {"box", {20, 170, 480, 290}}, {"count", 14}, {"seed", seed}, {"glow", true}});
    // The list of differences is empty because this scene is scenery, not a puzzle.
    json doc = {{"name", "backdrop"}, {"objects", objects}, {"differences", json::array()}};
    // The null check must come first: building a JSON string from a null pointer is undefined
    // behaviour.
    if (p.tint) doc["tint"] = {{"color", p.tint}, {"alpha", p.tintAlpha}};
    return doc;
}

// A wooden plank path with rounded corners.
void plank(Pen& pen, double x, double y, double w, double h, const Color& wood) {
    cairo_t* cr = pen.cr();
    pen.roundRect(x, y, w, h, 14);
    pen.verticalGradient(y, y + h, wood.lighter(0.12), wood.darker(0.12));
    // The gradient is already the source, so the path is filled directly instead of through
    // pen.fill(), which would replace it with a flat colour. The path is kept for the outline, and
    // stroke() then clears it.
    cairo_fill_preserve(cr);
    pen.stroke(wood.darker(0.55), 4);
    // Grooves between the boards come every 22 pixels and stop more than 10 short of the lower
    // edge. For the choice panel (y 4, height 212) they run from 26 to 202, nine in all.
    for (double yy = y + 22; yy < y + h - 10; yy += 22) {
        pen.line(x + 10, yy, x + w - 10, yy);
        pen.stroke(wood.darker(0.25), 1.5, 0.6);
    }
    // The nails sit 14 pixels in from both sides, which is the corner radius, so they lie at the
    // centres of the rounded corners.
    for (double cx : {x + 14, x + w - 14})
        for (double cy : {y + 14, y + h - 14}) {
            pen.circle(cx, cy, 4);
            pen.fillOutlined(Color::parse("#d8c070"), 1.5);
        }
}

// Returns the surface and hands its drawing context back through `cr`. The caller owns that
// context and must call cairo_destroy on it; whatever `cr` held before is overwritten without
// being released.
Surface writeTo(cairo_t*& cr, int w, int h) {
    Surface s(w, h);
    cr = cairo_create(s.get());
    return s;
}

} // namespace

// The scale lives in this method's own context, which is destroyed before returning. Callers that
// create a new context on the result therefore start unscaled and place things in screen pixels.
Surface MenuPictures::backdrop(const std::string& time, int seed) const {
    const SceneDescription scene = SceneDescription::parse(backdropDescription(time, seed), "menu backdrop " + time);
    Surface out(layout::SCREEN_WIDTH, layout::SCREEN_HEIGHT);
    cairo_t* cr = cairo_create(out.get());
    // With a 1024 pixel width the factor is 2.048, so a height of 600 shows about 293 units. The
    // water, which goes down to 300, thus reaches past the lower edge.
    cairo_scale(cr, BACKDROP_SCALE, BACKDROP_SCALE);
    painter_.paintInto(cr, scene, nullptr);
    cairo_destroy(cr);
    return out;
}

// Draws the name three times: shadow, outlined letters, highlight. Offsets and outline widths are
// fractions of `size`, so the look holds at any size; at 120 the shadow falls 6 pixels right and
// 8.4 down.
void MenuPictures::title(cairo_t* cr, double cx, double y, double size) const {
    // A drop shadow, a thick dark outline and a warm fill, like a painted sign.
    TextPainter::Style shadow{
        .size = size, .bold = true, .fill = Color{0, 0, 0}, .outline = Color{0, 0, 0}, .outlineWidth = size * 0.09};
    // The shadow is drawn opaque into a group and then painted once at 35 percent. Drawing it
    // translucent directly would make it darker wherever fill and outline overlap.
    cairo_push_group(cr);
    text_.draw(cr, "Marshwell", cx + size * 0.05, y + size * 0.07, shadow);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    TextPainter::Style main{.size = size,
                            .bold = true,
                            .fill = Color::parse("#ffd64a"),
                            .outline = Color::parse("#5a2a0a"),
                            .outlineWidth = size * 0.08};
    text_.draw(cr, "Marshwell", cx, y, main);
    // A highlight on the upper half of the letters.
    cairo_save(cr);
    // Limits the next draw to a band from the top of the text down to 62 percent of its size: for
    // y 40 and size 120, from 40 to 114.4. The restore below lifts the clip again, so later
    // drawing isn't cut off.
    cairo_rectangle(cr, 0, y, layout::SCREEN_WIDTH, size * 0.62);
    cairo_clip(cr);
    main.fill = Color::parse("#fff2a0");
    // The letters are repeated at the same place without an outline width, so the brown outline of
    // the previous pass isn't drawn again in the band.
    main.outlineWidth = 0;
    text_.draw(cr, "Marshwell", cx, y, main);
    cairo_restore(cr);
}

// Draws a shadow, a plank and a pale panel for the content, then the heading on the strip of wood
// above it. The panel is inset by 26 at the sides, 70 at the top and 30 at the bottom, so the
// board must be wider than 52 and taller than 100. For the 600x520 credits board at (212, 40) it
// is 548x420 at (238, 110). An empty heading leaves the strip bare.
void MenuPictures::board(cairo_t* cr, double x, double y, double w, double h, const std::string& heading) const {
    Pen pen(cr);
    cairo_save(cr);
    pen.roundRect(x + 8, y + 10, w, h, 16);
    pen.fill(Color{0, 0, 0}, 0.3);
    cairo_restore(cr);
    plank(pen, x, y, w, h, Color::parse("#b07a48"));
    pen.roundRect(x + 26, y + 70, w - 52, h - 100, 12);
    pen.fillOutlined(Color::parse("#f6ead0"), Color::parse("#8a6a3a"), 3);
    if (!heading.empty()) {
        TextPainter::Style s{.size = 44,
                             .bold = true,
                             .fill = Color::parse("#fff2c0"),
                             .outline = Color::parse("#5a2a0a"),
                             .outlineWidth = 4};
        text_.draw(cr, heading, x + w / 2, y + 10, s);
    }
}

Surface MenuPictures::inGameBackground() const {
    using namespace layout;
    Surface out = backdrop("morning", 3);
    cairo_t* cr = cairo_create(out.get());
    Pen pen(cr);
    // Dim the landscape so that only its colours frame the pictures.
    cairo_set_source_rgba(cr, 0.1, 0.16, 0.12, 0.55);
    // Covers the whole landscape with dark green at 55 percent, leaving 45 percent of its own
    // colour. This has to precede the frame and the bar, which would otherwise be dimmed too.
    cairo_paint(cr);
    // The brown frame extends 7 pixels beyond the scene on all sides; the black rectangle drawn
    // next covers exactly the scene area.
    pen.roundRect(SCENE_X - 7, SCENE_Y - 7, SCENE_WIDTH + 14, SCENE_HEIGHT + 14, 8);
    pen.fillOutlined(Color::parse("#6a4424"), Color::parse("#2a1a0a"), 3);
    cairo_rectangle(cr, SCENE_X, SCENE_Y, SCENE_WIDTH, SCENE_HEIGHT);
    pen.fill(Color{0, 0, 0});
    // The bar: one long plank with three recessed fields (score, hints, clock).
    plank(pen, 6, BAR_Y, SCREEN_WIDTH - 12, BAR_HEIGHT - 6, Color::parse("#a87040"));
    // The plank is BAR_HEIGHT - 6 tall, so a field starting 12 below its top and BAR_HEIGHT - 30
    // tall also leaves 12 below it.
    const double fy = BAR_Y + 12, fh = BAR_HEIGHT - 30;
    // The pairs are left edge and width. They are symmetric on a 1024 pixel screen: the outer
    // fields keep 28 pixels from the sides, the middle one spans 337 to 687, and both gaps are 59
    // wide.
    for (auto [fx, fw] : {std::pair{28.0, 250.0}, std::pair{337.0, 350.0}, std::pair{746.0, 250.0}}) {
        pen.roundRect(fx, fy, fw, fh, 10);
        pen.fillOutlined(Color::parse("#5a3a1c"), Color::parse("#2a1a0a"), 2);
        // A translucent dark strip along the upper edge looks like a shadow cast into the field,
        // which makes it seem recessed.
        pen.roundRect(fx + 3, fy + 3, fw - 6, 6, 3);
        pen.fill(Color{0, 0, 0}, 0.25);
    }
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::nextButton() const {
    cairo_t* cr = nullptr;
    Surface out = writeTo(cr, 180, 64);
    Pen pen(cr);
    // The shadow lies 3 pixels right of and 5 below the face and ends at (174, 60), inside the
    // 180x64 surface. The radius of 26 is half the height of 52, so the ends are full half
    // circles.
    pen.roundRect(6, 8, 168, 52, 26);
    pen.fill(Color{0, 0, 0}, 0.3);
    pen.roundRect(3, 3, 168, 52, 26);
    pen.verticalGradient(3, 55, Color::parse("#8ae05a"), Color::parse("#3a9a2a"));
    cairo_fill_preserve(cr);
    pen.stroke(Color::parse("#1f5a14"), 3);
    pen.roundRect(14, 7, 146, 18, 9);
    pen.fill(Color{1, 1, 1}, 0.3);
    TextPainter::Style s{
        .size = 30, .bold = true, .fill = Color{1, 1, 1}, .outline = Color::parse("#1f5a14"), .outlineWidth = 3};
    text_.draw(cr, "Next", 72, 10, s);
    // An arrow head to the right of the word, centred on y 29, the middle of the button's face (3
    // to 55).
    cairo_move_to(cr, 126, 17);
    cairo_line_to(cr, 150, 29);
    cairo_line_to(cr, 126, 41);
    cairo_close_path(cr);
    pen.fillOutlined(Color{1, 1, 1}, Color::parse("#1f5a14"), 3);
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::mainMenu(const std::string& time) const {
    // The golden menu uses another seed than the rest, so it differs from the morning one in its
    // clouds and shapes as well as its colours.
    Surface out = backdrop(time, time == "golden" ? 7 : 5);
    cairo_t* cr = cairo_create(out.get());
    // The mascot: a crowned frog on a lily pad at the lower left.
    const SceneDescription mascot =
        SceneDescription::parse({{"name", "mascot"},
                                 {"objects",
                                  {{{"type", "lilypad"}, {"x", 0}, {"y", 0}, {"r", 26}, {"color", "#4caf50"}},
                                   {{"type", "frog"}, {"x", 0}, {"y", 2}, {"s", 1.7}, {"crown", true}}}},
                                 {"differences", json::array()}},
                                "menu mascot");
    cairo_save(cr);
    // The mascot is described around the origin and placed here. Translating before scaling keeps
    // 150 and 515 in screen pixels, while the lily pad's radius of 26 becomes 67.6. The
    // surrounding save and restore keep this transform away from the title.
    cairo_translate(cr, 150, 515);
    cairo_scale(cr, 2.6, 2.6);
    painter_.paintInto(cr, mascot, nullptr);
    cairo_restore(cr);
    title(cr, layout::SCREEN_WIDTH / 2.0, 40, 120);
    TextPainter::Style sub{.size = 26,
                           .bold = true,
                           .fill = Color::parse("#ffffff"),
                           .outline = Color::parse("#2a4a6a"),
                           .outlineWidth = 3};
    text_.draw(cr, "Spot the differences of the marsh", layout::SCREEN_WIDTH / 2.0, 190, sub);
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::credits() const {
    Surface out = backdrop("dusk", 11);
    cairo_t* cr = cairo_create(out.get());
    // The board is centred on the 1024x600 screen: 212 pixels remain on either side and 40 above
    // and below.
    board(cr, 212, 40, 600, 520, "Credits");
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::pause() const {
    Surface out = backdrop("morning", 13);
    cairo_t* cr = cairo_create(out.get());
    // The dark veil goes on before the board, so the landscape recedes while the board keeps its
    // full colours.
    cairo_set_source_rgba(cr, 0.05, 0.08, 0.15, 0.45);
    cairo_paint(cr);
    board(cr, 262, 60, 500, 480, "Paused");
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::won() const {
    Surface out = backdrop("sunset", 17);
    cairo_t* cr = cairo_create(out.get());
    Pen pen(cr);
    Random rng(17);
    // Fireworks.
    for (int burst = 0; burst < 5; ++burst) {
        // Burst centres start from 120, 315, 510, 705 and 900 and shift by up to 30 either way,
        // which keeps them in order across the sky.
        const double cx = 120 + burst * 195 + rng.range(-30, 30), cy = rng.range(60, 200);
        // The table needs one colour for each burst. The temporary vector is gone after this
        // statement, but Color::parse() has already read the string by then.
        const Color c =
            Color::parse(std::vector<const char*>{"#ffd84a", "#ff6ab0", "#6ad0ff", "#8aff6a", "#ffffff"}[burst]);
        for (int i = 0; i < 16; ++i) {
            // Sixteen rays, 22.5 degrees apart, make a full circle. They start 10 pixels from the
            // centre and end at a random length, with a dot 5 pixels beyond the tip.
            const double a = i * M_PI / 8, r0 = 10, r1 = rng.range(38, 56);
            pen.line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
            pen.stroke(c, 3);
            pen.circle(cx + std::cos(a) * (r1 + 5), cy + std::sin(a) * (r1 + 5), 2.5);
            pen.fill(c);
        }
    }
    // A banner across the top with the cheer, and a trophy under it.
    cairo_move_to(cr, 200, 250);
    // With end points at 250 and control points at 210, the upper edge rises to 220 in the middle.
    // The lower edge is the same curve 80 pixels down, drawn backwards so that the two close into
    // one band.
    cairo_curve_to(cr, 400, 210, 624, 210, 824, 250);
    cairo_line_to(cr, 824, 330);
    cairo_curve_to(cr, 624, 290, 400, 290, 200, 330);
    cairo_close_path(cr);
    pen.fillOutlined(Color::parse("#e84a4a"), Color::parse("#6a1a1a"), 4);
    // The ribbon tails mirror each other: `d` points away from the centre, so the left one reaches
    // x 140 with its notch at 160, and the right one 884 with its notch at 864.
    for (double sx : {200.0, 824.0}) {
        const double d = sx < 512 ? -1 : 1;
        cairo_move_to(cr, sx, 262);
        cairo_line_to(cr, sx + d * 60, 262);
        cairo_line_to(cr, sx + d * 40, 295);
        cairo_line_to(cr, sx + d * 60, 328);
        cairo_line_to(cr, sx, 318);
        cairo_close_path(cr);
        pen.fillOutlined(Color::parse("#c83a3a"), Color::parse("#6a1a1a"), 4);
    }
    TextPainter::Style s{.size = 64,
                         .bold = true,
                         .fill = Color::parse("#fff2a0"),
                         .outline = Color::parse("#6a1a1a"),
                         .outlineWidth = 5};
    text_.draw(cr, "Well Done!", 512, 222, s);
    const double tx = 512, ty = 360;
    cairo_move_to(cr, tx - 48, ty);
    // One curve forms the bowl of the trophy, and closing the path draws the straight rim.
    cairo_curve_to(cr, tx - 48, ty + 70, tx + 48, ty + 70, tx + 48, ty);
    cairo_close_path(cr);
    pen.fillOutlined(Color::parse("#ffc830"), Color::parse("#7a5010"), 4);
    for (double d : {-1.0, 1.0}) {
        // fillOutlined() and strokeOutlined() leave no path behind, so the arc starts fresh; a
        // leftover point would be joined to it by a straight line. Nine pixels of brown under five
        // of gold leave a border of 2 on both sides of the handle.
        cairo_arc(cr, tx + d * 52, ty + 22, 16, 0, 2 * M_PI);
        pen.strokeOutlined(Color::parse("#ffc830"), 5, Color::parse("#7a5010"), 9);
    }
    cairo_rectangle(cr, tx - 10, ty + 58, 20, 30);
    pen.fillOutlined(Color::parse("#e8b020"), Color::parse("#7a5010"), 3);
    pen.roundRect(tx - 40, ty + 86, 80, 22, 5);
    pen.fillOutlined(Color::parse("#8a5a34"), Color::parse("#3a2010"), 3);
    pen.ellipse(tx - 22, ty + 16, 9, 16);
    pen.fill(Color{1, 1, 1}, 0.4);
    cairo_destroy(cr);
    return out;
}

// `level` indexes the three tables directly, so it must be 0, 1 or 2. A further level needs an
// entry in each table and another frog colour below.
Surface MenuPictures::choicePanel(int level) const {
    static const char* names[] = {"Easy", "Medium", "Hard"};
    static const char* times[] = {"150 seconds", "120 seconds", "90 seconds"};
    static const char* woods[] = {"#7ab84a", "#d8a040", "#c8503a"};
    cairo_t* cr = nullptr;
    Surface out = writeTo(cr, 300, 220);
    Pen pen(cr);
    plank(pen, 4, 4, 292, 212, Color::parse(woods[level]));
    TextPainter::Style s{
        .size = 40, .bold = true, .fill = Color{1, 1, 1}, .outline = Color::parse("#3a2010"), .outlineWidth = 4};
    text_.draw(cr, names[level], 150, 14, s);
    // One to three frogs tell the level at a glance.
    json frogs = json::array();
    // Centres level + 1 frogs on x 150, 56 apart: one at 150, two at 122 and 178, three at 94, 150
    // and 206. Dividing by 2.0 matters, as integer division would push the pair off centre.
    for (int i = 0; i <= level; ++i)
        frogs.push_back({{"type", "frog"},
                         {"x", 150 + (i - level / 2.0) * 56},
                         {"y", 150},
                         {"s", 1.6},
                         {"color", std::vector<const char*>{"#5cc04a", "#8ad040", "#3fa860"}[i]}});
    const SceneDescription icon = SceneDescription::parse(
        {{"name", "choice"}, {"objects", frogs}, {"differences", json::array()}}, "choice panel");
    painter_.paintInto(cr, icon, nullptr);
    TextPainter::Style t{.size = 22,
                         .bold = true,
                         .fill = Color::parse("#fff2c0"),
                         .outline = Color::parse("#3a2010"),
                         .outlineWidth = 2.5};
    text_.draw(cr, times[level], 150, 164, t);
    cairo_destroy(cr);
    return out;
}

Surface MenuPictures::loadingScreen() const {
    Surface out = backdrop("golden", 19);
    cairo_t* cr = cairo_create(out.get());
    Pen pen(cr);
    title(cr, layout::SCREEN_WIDTH / 2.0, 28, 96);
    // The frame of the loading bar; the loading screen fills it.
    pen.roundRect(302, 520, 420, 36, 18);
    pen.fillOutlined(Color::parse("#5a3a1c"), Color::parse("#2a1a0a"), 4);
    // The dark trough lies 8 pixels inside the frame on all sides, 404x20 at (310, 528). Its
    // position and size are fixed numbers, so anything drawn over it has to use the same ones.
    pen.roundRect(310, 528, 404, 20, 10);
    pen.fill(Color::parse("#2a1a0a"));
    TextPainter::Style s{.size = 24,
                         .bold = true,
                         .fill = Color::parse("#ffffff"),
                         .outline = Color::parse("#5a2a0a"),
                         .outlineWidth = 3};
    text_.draw(cr, "Loading...", 512, 484, s);
    cairo_destroy(cr);
    return out;
}

void MenuPictures::writeAll(const std::string& outDir, AssetList& list) const {
    // `cls` gives both the recorded class and the file name, so it must be unique within the menu
    // folder. `name` is just recorded and may repeat, as "root.jpg" does; its extension doesn't
    // affect the format written.
    struct Item {
        const char* cls;
        const char* name;
        Surface picture;
    };
    // Building this array paints all ten pictures, so they are in memory together before the first
    // is written.
    Item items[] = {
        {"Bitmap0", "interface.jpg", inGameBackground()},
        {"Bitmap1", "nextButton.png", nextButton()},
        {"Bitmap2", "root.jpg", mainMenu("morning")},
        {"Bitmap3", "root.jpg", mainMenu("golden")},
        {"Bitmap4", "credits.jpg", credits()},
        {"Bitmap5", "pause.jpg", pause()},
        {"Bitmap6", "won.jpg", won()},
        {"Bitmap7", "choice1.jpg", choicePanel(0)},
        {"Bitmap8", "choice2.jpg", choicePanel(1)},
        {"Bitmap9", "choice3.jpg", choicePanel(2)},
    };
    for (const Item& it : items) {
        const std::string file = std::string("menu/") + it.cls + ".png";
        PngFile::write(it.picture, (fs::path(outDir) / file).string());
        list.add("menu", file)
            .update({{"class", it.cls},
                     {"name", it.name},
                     {"manifest", "main"},
                     {"width", it.picture.width()},
                     {"height", it.picture.height()}});
    }
    // Handled apart from the table because its class, Bitmap0, is also used in the menu; the
    // separate folder and manifest keep the two apart.
    const Surface loading = loadingScreen();
    PngFile::write(loading, (fs::path(outDir) / "preloader/Bitmap0.png").string());
    list.add("preloader", "preloader/Bitmap0.png")
        .update({{"class", "Bitmap0"},
                 {"name", "preloader.jpg"},
                 {"manifest", "preloader"},
                 {"width", loading.width()},
                 {"height", loading.height()}});
}

} // namespace games::marshwell::generator
