#pragma once
// The look of a run of text: font, size, colour, style and paragraph settings.
#include <pango/pango.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime::text {

enum class TextAlign { Left, Center, Right, Justify };

// "left", "center", "right", "justify", in any case; nothing for other names.
std::optional<TextAlign> textAlignFromName(std::string_view name);

struct TextFormat {
    // A family name as the configuration writes it; FontRegistry maps it to an installed face.
    std::string font = "_sans";
    double size = 12;          // pixels
    uint32_t color = 0x000000; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;
    double leading = 0;       // extra pixels between lines
    double letterSpacing = 0; // extra pixels between characters

    bool operator==(const TextFormat&) const = default;
};

// A Pango description of the format's font: its family, its size in pixels (kept within 1 to
// 10000), its weight and its style. The caller frees it.
PangoFontDescription* pangoFontDescription(const TextFormat& format);

} // namespace runtime::text
