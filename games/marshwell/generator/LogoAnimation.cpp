/*
 * Renders the logo clips frame by frame with cairo and saves each frame as a PNG with an entry in
 * the asset list. writeAll walks the clips and frames, and frame turns an index into a time from 0
 * to 1, which the chosen clip maps to arguments for emblem and name. Both draw into the same cairo
 * context, emblem first, so the lettering lies over the pond. No state carries over between
 * frames, so any frame can be rendered alone.
 */
#include "LogoAnimation.h"

#include "Pen.h"
#include "PngFile.h"
#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace games::marshwell::generator {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double CX = layout::LOGO_WIDTH / 2.0, POND_Y = 170;
// name draws this one byte at a time and frame takes its size as the letter count, so it must stay
// plain single-byte characters.
const char* STUDIO = "Puddlehop";

// Rises from 0 to 1 but overshoots to about 1.10 near t = 0.58 before settling. The clamp holds it
// at 0 before the start and at 1 after the end, so callers can pass unbounded times.
double easeOutBack(double t) {
    const double c = 1.7;
    t = std::clamp(t, 0.0, 1.0) - 1;
    return t * t * ((c + 1) * t + c) + 1;
}

// Four parabolas that meet at 1. Since n is d squared, the first reaches 1 at t = 1/d, about 0.36;
// the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1, the last exactly at t = 1.
double easeOutBounce(double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        const double u = t - 1.5 / d;
        return n * u * u + 0.75;
    }
    if (t < 2.5 / d) {
        const double u = t - 2.25 / d;
        return n * u * u + 0.9375;
    }
    const double u = t - 2.625 / d;
    return n * u * u + 0.984375;
}

} // namespace

void LogoAnimation::emblem(cairo_t* cr, double rippleT, double frogX, double frogY, double frogScale,
                           bool blink) const {
    Pen pen(cr);
    pen.ellipse(CX, POND_Y, 150, 62);
    cairo_pattern_t* g = cairo_pattern_create_radial(CX - 40, POND_Y - 20, 10, CX, POND_Y, 150);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.82, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.45, 0.72);
    cairo_set_source(cr, g);
    // Preserving the path lets the outline below reuse the same ellipse.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    pen.stroke(Color::parse("#123a5a"), 5);
    // At 1 the two later rings would still be faintly visible, so the upper bound is what clears
    // them from the resting logo.
    if (rippleT > 0 && rippleT < 1) {
        for (int k = 0; k < 3; ++k) {
            // Each ring starts 0.18 after the one before. At rippleT = 0.3 the first has t = 0.3
            // and radius 63, the second t = 0.12 and radius 43.2, and the third is skipped.
            const double t = rippleT - k * 0.18;
            if (t <= 0) continue;
            pen.ellipse(CX, POND_Y + 12, 30 + 110 * t, (30 + 110 * t) * 0.4);
            pen.stroke(Color{1, 1, 1}, 3, std::max(0.0, 0.8 * (1 - t)));
        }
    }
    json objects = {
        {{"type", "reeds"}, {"x", CX - 150}, {"y", POND_Y + 30}, {"w", 40}, {"h", 80}, {"count", 5}, {"seed", 3}},
        {{"type", "reeds"}, {"x", CX + 150}, {"y", POND_Y + 30}, {"w", 40}, {"h", 90}, {"count", 5}, {"seed", 8}},
        {{"type", "lilypad"}, {"x", CX}, {"y", POND_Y + 12}, {"r", 46}, {"color", "#4caf50"}},
        {{"type", "lilypad"},
         {"x", CX + 85},
         {"y", POND_Y + 20},
         {"r", 20},
         {"flower", true},
         {"flowerColor", "#ffb0d0"}}};
    if (frogScale > 0)
        objects.push_back({{"type", "frog"}, {"x", frogX}, {"y", frogY}, {"s", frogScale}, {"color", "#5cc04a"}});
    const SceneDescription scene = SceneDescription::parse(
        {{"name", "logo"}, {"objects", objects}, {"differences", json::array()}}, "logo emblem");
    painter_.paintInto(cr, scene, nullptr);
    if (blink && frogScale > 0) {
        // Closed eyes: lids over both eyes.
        for (double dx : {-6.0, 6.0}) {
            // Offsets and radii scale with the frog: at 2.2 the lids sit 13.2 to either side and
            // 45.1 above frogY. They must be painted after the scene to cover the eyes.
            pen.ellipse(frogX + dx * frogScale, frogY - 20.5 * frogScale, 3.3 * frogScale, 3.3 * frogScale);
            // Same green as the frog object above; change both together.
            pen.fill(Color::parse("#5cc04a"));
            pen.line(frogX + (dx - 2.5) * frogScale, frogY - 20 * frogScale, frogX + (dx + 2.5) * frogScale,
                     frogY - 20 * frogScale);
            pen.stroke(Color::parse("#1e1e24"), 2);
        }
    }
}

void LogoAnimation::name(cairo_t* cr, double alpha, int lettersShown, double dropT) const {
    TextPainter::Style big{.size = 76,
                           .bold = true,
                           .fill = Color::parse("#ffd64a"),
                           .outline = Color::parse("#123a5a"),
                           .outlineWidth = 6,
                           .align = TextPainter::Align::Left};
    const std::string word = STUDIO;
    const double w = text_.measure(cr, word, big).first;
    double x = CX - w / 2;
    // The group is faded as one picture, so overlapping fills and outlines don't show through each
    // other at partial alpha.
    cairo_push_group(cr);
    for (int i = 0; i < static_cast<int>(word.size()); ++i) {
        const std::string letter(1, word[i]);
        const double lw = text_.measure(cr, letter, big).first;
        if (i < lettersShown) {
            // Each letter falls during its own share of dropT. With nine letters and dropT = 0.5,
            // letters 0 to 3 have landed, letter 4 is halfway through its time at y of about 191,
            // and the rest wait at y = 38.
            const double t = std::clamp(dropT * word.size() - i, 0.0, 1.0);
            const double y = 238 - 200 * (1 - easeOutBounce(t));
            text_.draw(cr, letter, x, y, big);
        }
        x += lw;
    }
    TextPainter::Style small{
        .size = 30, .bold = true, .fill = Color{1, 1, 1}, .outline = Color::parse("#123a5a"), .outlineWidth = 4};
    if (lettersShown >= static_cast<int>(word.size())) text_.draw(cr, "S T U D I O", CX, 325, small);
    cairo_pop_group_to_source(cr);
    // The clamp lets callers pass a plain ramp that is negative before the fade and above 1 after
    // it.
    cairo_paint_with_alpha(cr, std::clamp(alpha, 0.0, 1.0));
}

Surface LogoAnimation::frame(int clip, int index) const {
    Surface out(layout::LOGO_WIDTH, layout::LOGO_HEIGHT);
    cairo_t* cr = cairo_create(out.get());
    // Dividing by FRAMES - 1 puts the last frame exactly at t = 1, where every clip is at rest.
    const double t = index / double(FRAMES - 1);
    const int all = static_cast<int>(std::string(STUDIO).size());
    const double restX = CX, restY = POND_Y + 6;
    switch (clip) {
    case 1: {
        // The frog hops in from the left on an arc and lands on the pad; the name pops up.
        const double hop = std::clamp(t / 0.6, 0.0, 1.0);
        // The 4 * hop * (1 - hop) term peaks at 1 halfway, so the frog goes from y = 156 up to 61
        // at mid-hop and down to restY, 176.
        const double fx = 40 + (restX - 40) * hop, fy = restY - 105 * 4 * hop * (1 - hop) - (1 - hop) * 20;
        emblem(cr, t > 0.6 ? (t - 0.6) / 0.4 : 0, fx, fy, 2.2, false);
        name(cr, 1, t < 0.6 ? 0 : all, 1);
        break;
    }
    case 2: {
        // The emblem grows from nothing, then the name fades in.
        const double k = easeOutBack(std::min(1.0, t / 0.5));
        cairo_save(cr);
        cairo_translate(cr, CX, POND_Y);
        // The curve starts at 0, and a zero scale would put the cairo context into an error state
        // that blocks all later drawing.
        cairo_scale(cr, std::max(0.01, k), std::max(0.01, k));
        cairo_translate(cr, -CX, -POND_Y);
        emblem(cr, 0, restX, restY, 2.2, false);
        cairo_restore(cr);
        name(cr, (t - 0.45) / 0.45, all, 1);
        break;
    }
    case 3:
        // The letters drop in one after another; the frog blinks at the end.
        emblem(cr, 0, restX, restY, 2.2, index == FRAMES - 3 || index == FRAMES - 4);
        name(cr, 1, all, std::min(1.0, t / 0.8));
        break;
    default:
        // A drop falls into the pond, its ripples spread, and the frog and the name appear.
        emblem(cr, std::min(1.0, t / 0.7), restX, restY, t < 0.35 ? 0 : 2.2 * easeOutBack((t - 0.35) / 0.3), false);
        if (t < 0.2) {
            Pen pen(cr);
            pen.ellipse(CX, 20 + (POND_Y - 10) * (t / 0.2), 5, 8);
            pen.fillOutlined(Color::parse("#bfe8ff"), Color::parse("#123a5a"), 2);
        }
        name(cr, (t - 0.4) / 0.4, all, 1);
        break;
    }
    cairo_destroy(cr);
    return out;
}

void LogoAnimation::writeAll(const std::string& outDir, AssetList& list) const {
    for (int clip = 1; clip <= ANIMATIONS; ++clip) {
        json files = json::array();
        for (int f = 0; f < FRAMES; ++f) {
            char file[64];
            std::snprintf(file, sizeof file, "logo/Movieclip%d_f%02d.png", clip, f);
            PngFile::write(frame(clip, f), (fs::path(outDir) / file).string());
            // The list gets one entry per frame, under the same relative path as the written file;
            // the class field ties the frames of a clip together.
            list.add("logoFrame", file)
                .update({{"class", "Movieclip" + std::to_string(clip)},
                         {"manifest", "preloader"},
                         {"frame", f},
                         {"frames", FRAMES},
                         {"frameRate", FRAME_RATE},
                         {"width", layout::LOGO_WIDTH},
                         {"height", layout::LOGO_HEIGHT}});
        }
    }
}

} // namespace games::marshwell::generator
