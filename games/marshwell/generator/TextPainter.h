#pragma once
// Titles and labels in the game's bundled cartoon font, filled and outlined.
#include "Color.h"

#include <cairo.h>

#include <string>

namespace games::marshwell::generator {

class TextPainter {
public:
    enum class Align { Left, Centre };

    struct Style {
        double size = 24;
        bool bold = true;
        Color fill{1, 1, 1};
        Color outline{0, 0, 0};
        double outlineWidth = 0;
        Align align = Align::Centre;
    };

    // Makes the fonts of `fontDir` known to fontconfig; throws naming a font that is missing.
    explicit TextPainter(const std::string& fontDir);

    // Draws `text` with its top at y; x is its left edge or its centre by the style's alignment.
    void draw(cairo_t* cr, const std::string& text, double x, double y, const Style& style) const;
    // Width and height of the text in that style.
    std::pair<double, double> measure(cairo_t* cr, const std::string& text, const Style& style) const;

    static constexpr const char* FAMILY = "Comic Neue";
};

} // namespace games::marshwell::generator
