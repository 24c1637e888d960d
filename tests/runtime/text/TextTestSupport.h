#pragma once
// Helpers of the text tests: a fresh loop and stage per test, fields with a given look, what
// font a field drew with, and the stage's pixels.
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"
#include "tests/support/RuntimeFixture.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <cstdint>
#include <memory>
#include <string>

namespace runtime::testing {

// The runtime fixture, with the font registry reset after each test as well.
class TextFixture : public RuntimeFixture {
protected:
    void TearDown() override {
        RuntimeFixture::TearDown();
        text::FontRegistry::reset();
    }

    // The stage's pixel as 0xRRGGBB (the stage is opaque).
    uint32_t stageRgb(int x, int y) { return stagePixel(x, y) & 0xFFFFFF; }
};

// Channel `shift` (16 red, 8 green, 0 blue) of a 0xRRGGBB value.
inline int channelOf(uint32_t rgb, int shift) { return int((rgb >> shift) & 255); }

inline text::TextFormat textFormat(double size, std::string font = "_sans", bool bold = false) {
    text::TextFormat f;
    f.font = std::move(font);
    f.size = size;
    f.bold = bold;
    return f;
}

inline std::shared_ptr<text::TextField> textField(const std::string& s, const text::TextFormat& f = {}) {
    auto tf = std::make_shared<text::TextField>();
    tf->setDefaultTextFormat(f);
    tf->setText(s);
    return tf;
}

struct LoadedFont {
    std::string family;
    std::string file;
};

// The face of the field's first glyph run.
inline LoadedFont firstRunFont(const text::TextField& tf) {
    LoadedFont r;
    PangoLayoutIter* it = pango_layout_get_iter(tf.pangoLayout());
    if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it)) {
        PangoFont* font = run->item->analysis.font;
        PangoFontDescription* d = pango_font_describe(font);
        r.family = pango_font_description_get_family(d);
        pango_font_description_free(d);
        FcChar8* file = nullptr;
        if (FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file) == FcResultMatch)
            r.file = reinterpret_cast<const char*>(file);
    }
    pango_layout_iter_free(it);
    return r;
}

} // namespace runtime::testing
