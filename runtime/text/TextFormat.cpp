/*
 * Turns alignment names into TextAlign values and formats into Pango font descriptions.
 */
#include "runtime/text/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace runtime::text {

std::optional<TextAlign> textAlignFromName(std::string_view name) {
    std::string n(name);
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n == "left") return TextAlign::Left;
    if (n == "center") return TextAlign::Center;
    if (n == "right") return TextAlign::Right;
    if (n == "justify") return TextAlign::Justify;
    return std::nullopt;
}

PangoFontDescription* pangoFontDescription(const TextFormat& format) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, format.font.c_str());
    // Zero, negative and NaN sizes fail the test and become 1 pixel.
    double px = format.size > 0 ? std::min(format.size, 10000.0) : 1.0;
    // An absolute size is in device units, not points: 12 pixels are passed as 12288.
    pango_font_description_set_absolute_size(font, px * PANGO_SCALE);
    pango_font_description_set_weight(font, format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return font;
}

} // namespace runtime::text
