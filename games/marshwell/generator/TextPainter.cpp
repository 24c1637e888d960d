/*
 * Lays out text with Pango and paints its glyph outlines as a cairo path. The constructor
 * registers the font files with fontconfig; after that, measuring and drawing build their layout
 * through the same helper, so a measured size agrees with what is drawn. Nothing is cached: each
 * call makes its own layout and frees it on return.
 */
#include "TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace games::marshwell::generator {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr makeLayout(cairo_t* cr, const std::string& text, const TextPainter::Style& style) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, TextPainter::FAMILY);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size counts in device units rather than points, so the font resolution plays no
    // part. Pango wants it scaled: size 24 becomes 24 * 1024 = 24576.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    // No layout width is set, so this only lines up the lines of a multi-line text with each
    // other; draw does the centring on x itself.
    pango_layout_set_alignment(layout.get(),
                               style.align == TextPainter::Align::Centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

} // namespace

TextPainter::TextPainter(const std::string& fontDir) {
    for (const char* name : {"ComicNeue-Bold.otf", "ComicNeue-Regular.otf"}) {
        const std::string path = (std::filesystem::path(fontDir) / name).string();
        if (!std::filesystem::exists(path)) throw std::runtime_error(path + ": font file missing");
        // Adding a file twice is harmless, so several painters may be made.
        if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str())))
            throw std::runtime_error(path + ": fontconfig does not take the font");
    }
}

std::pair<double, double> TextPainter::measure(cairo_t* cr, const std::string& text, const Style& style) const {
    LayoutPtr layout = makeLayout(cr, text, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    return {w, h};
}

void TextPainter::draw(cairo_t* cr, const std::string& text, double x, double y, const Style& style) const {
    LayoutPtr layout = makeLayout(cr, text, style);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout.get(), &w, &h);
    cairo_save(cr);
    cairo_move_to(cr, style.align == Align::Centre ? x - w / 2.0 : x, y);
    pango_cairo_layout_path(cr, layout.get());
    if (style.outlineWidth > 0) {
        cairo_set_source_rgb(cr, style.outline.r, style.outline.g, style.outline.b);
        // Half of the stroke lies inside the glyph, where the fill painted afterwards covers it,
        // so an outline of 3 is stroked 6 wide to leave 3 showing.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, style.fill.r, style.fill.g, style.fill.b);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace games::marshwell::generator
