/*
 * Checks text fields through the sizes and box geometry they report, the Pango layout they expose,
 * the pixels they leave on the stage and the damage a render returns. Tests that need no pixels
 * build a field with textField() and query it directly; the others place one with onStage(),
 * render, and then read the stage's surface. Because a render returns what it repainted, tests
 * about damage render once first to use up the damage of adding the field. Glyph positions are
 * judged against the same layout drawn alone on a white picture, so no font metrics are written
 * into the tests.
 */
#include "tests/runtime/text/TextTestSupport.h"

#include "runtime/text/TextField.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace runtime::testing {
namespace {

using namespace std::literals;
using text::AutoSize;
using text::TextAlign;
using text::TextField;
using text::TextFormat;

class TextFieldTest : public TextFixture {
protected:
    // Adds a field to the stage at (x, y) with a w x h box.
    std::shared_ptr<TextField> onStage(const std::string& s, double x, double y, double w, double h,
                                       const TextFormat& f = textFormat(20)) {
        auto tf = textField(s, f);
        tf->setPosition(x, y);
        tf->setWidth(w);
        tf->setHeight(h);
        stage().addChild(tf);
        return tf;
    }

    // The bounds of the stage's pixels darker than mid-grey, within [x0, x1) x [y0, y1).
    display::Rect darkPixels(int x0, int y0, int x1, int y1) {
        // The surface holds what the last render drew, so a test has to call stage().render()
        // before this.
        cairo_surface_t* s = stage().surface();
        // Cairo may still hold pending drawing; the pixel data may be read directly only after a
        // flush.
        cairo_surface_flush(s);
        return darkBounds(s, x0, y0, x1, y1);
    }

    // The same for a layout drawn in black with its origin at (0, 0) of a white picture.
    static display::Rect darkPixelsOf(PangoLayout* layout) {
        // Ink beyond 600 x 200 is lost here, so a larger layout would measure too small.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 200);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // A new ARGB32 surface is all zero, which darkBounds would take for black everywhere; the
        // white paint makes the glyphs the only dark pixels.
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        display::Rect r = darkBounds(s, 0, 0, 600, 200);
        cairo_surface_destroy(s);
        return r;
    }

    // Expects a 32-bit image surface that is already flushed, and a range inside it, since nothing
    // here checks the bounds.
    static display::Rect darkBounds(cairo_surface_t* s, int x0, int y0, int x1, int y1) {
        // The box starts inside out, left at x1 and right at x0, so that the first dark pixel sets
        // all four edges and a picture without one leaves right <= left.
        int left = x1, top = y1, right = x0, bottom = y0;
        for (int y = y0; y < y1; y++) {
            // The stride counts bytes and may be more than 4 per pixel of width, so the row is
            // found in bytes before the cast to pixels.
            auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                          size_t(y) * size_t(cairo_image_surface_get_stride(s)));
            for (int x = x0; x < x1; x++) {
                uint32_t p = row[x];
                // All three channels must be dark, so a pure red, green or blue pixel does not
                // count, nor does the faint rim of an antialiased glyph.
                if (channelOf(p, 16) < 128 && channelOf(p, 8) < 128 && channelOf(p, 0) < 128) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    // Right and bottom are exclusive: a lone dark pixel at x = 7 gives left 7,
                    // right 8 and a width of 1.
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        if (right <= left) return {};
        return {double(left), double(top), double(right - left), double(bottom - top)};
    }
};

TEST_F(TextFieldTest, MeasuredSizeGrowsWithTextAndFontSize) {
    auto small = textField("Hello", textFormat(12));
    auto longer = textField("Hello, world", textFormat(12));
    auto bigger = textField("Hello", textFormat(24));
    auto twoLines = textField("Hello\nHello", textFormat(12));
    TextFormat spaced = textFormat(12);
    spaced.leading = 10;
    auto twoSpacedLines = textField("Hello\nHello", spaced);

    EXPECT_GT(small->textWidth(), 0);
    EXPECT_GT(small->textHeight(), 0);
    EXPECT_GT(longer->textWidth(), small->textWidth());
    EXPECT_DOUBLE_EQ(longer->textHeight(), small->textHeight());
    // Twice the font size should give about twice the size; 1.8 leaves room for metrics that do
    // not scale exactly.
    EXPECT_GT(bigger->textWidth(), 1.8 * small->textWidth());
    EXPECT_GT(bigger->textHeight(), 1.8 * small->textHeight());
    EXPECT_DOUBLE_EQ(twoLines->textWidth(), small->textWidth());
    EXPECT_NEAR(twoLines->textHeight(), 2 * small->textHeight(), 1);
    // The leading counts once for two lines, as it goes between them; added to each line it would
    // make the difference 20.
    EXPECT_NEAR(twoSpacedLines->textHeight(), twoLines->textHeight() + 10, 0.01);

    // Pango gives even an empty layout the height of a line, so the zero height has to come from
    // the field.
    auto empty = textField("");
    EXPECT_EQ(empty->textWidth(), 0);
    EXPECT_EQ(empty->textHeight(), 0);
}

TEST_F(TextFieldTest, WordWrapBreaksLinesAtTheInnerBoxWidth) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    auto tf = textField(sentence, textFormat(14));
    tf->setWidth(100);
    double oneLine = tf->textHeight();
    // The unwrapped line must be wider than the 96 pixels between the gutters, or turning on the
    // wrap would have nothing to break.
    EXPECT_GT(tf->textWidth(), 96);

    tf->setWordWrap(true);
    EXPECT_LE(tf->textWidth(), 100 - 2 * TextField::GUTTER);
    // At least three lines, less a pixel for rounding.
    EXPECT_GE(tf->textHeight(), 3 * oneLine - 1);
    // Wrapping changes only the layout; no line breaks get into the text itself.
    EXPECT_EQ(tf->text(), sentence);

    // A wider box takes fewer lines.
    double wrapped = tf->textHeight();
    tf->setWidth(200);
    EXPECT_LT(tf->textHeight(), wrapped);

    tf->setWordWrap(false);
    EXPECT_DOUBLE_EQ(tf->textHeight(), oneLine);
}

TEST_F(TextFieldTest, AutoSizeFitsTheBoxAndKeepsItsAnchor) {
    struct Case {
        AutoSize mode;
        double anchorShare; // 0 left edge, 0.5 centre, 1 right edge stays in place
    };
    for (Case c : {Case{AutoSize::Left, 0}, Case{AutoSize::Center, 0.5}, Case{AutoSize::Right, 1}}) {
        SCOPED_TRACE(int(c.mode));
        auto tf = textField("Hello", textFormat(16));
        tf->setPosition(100, 20);
        tf->setWidth(200);
        tf->setHeight(80);
        // The box starts out from 100 to 300, so the point that must stay put is 100, 200 or 300.
        const double anchor = 100 + 200 * c.anchorShare;
        auto anchorNow = [&] { return tf->x() + tf->boxWidth() * c.anchorShare; };

        tf->setAutoSize(c.mode);
        // The 4 is the gutter on both sides.
        EXPECT_DOUBLE_EQ(tf->boxWidth(), tf->textWidth() + 4);
        EXPECT_DOUBLE_EQ(tf->boxHeight(), tf->textHeight() + 4);
        EXPECT_NEAR(anchorNow(), anchor, 1e-9);
        EXPECT_EQ(tf->y(), 20);

        // Now the box has to grow: with Right, x moves left by the whole growth, with Center by
        // half of it, and with Left not at all.
        tf->setText("Hello, wider world");
        EXPECT_DOUBLE_EQ(tf->boxWidth(), tf->textWidth() + 4);
        EXPECT_NEAR(anchorNow(), anchor, 1e-9);
        EXPECT_DOUBLE_EQ(tf->width(), tf->boxWidth());
    }

    // Without an auto size the box keeps its initial 100 x 100, however long the text gets.
    auto fixed = textField("Hello", textFormat(16));
    fixed->setPosition(100, 20);
    fixed->setText("Hello, wider world");
    EXPECT_EQ(fixed->boxWidth(), 100);
    EXPECT_EQ(fixed->boxHeight(), 100);
    EXPECT_EQ(fixed->x(), 100);
}

TEST_F(TextFieldTest, AutoSizeWithWordWrapOnlyFollowsTheHeight) {
    auto tf = textField("The quick brown fox jumps over the lazy dog", textFormat(14));
    tf->setPosition(100, 20);
    tf->setWidth(120);
    tf->setWordWrap(true);
    // Right would move x if the width followed the text. With word wrap the given width is what
    // the lines break at, so x and width stay and only the height is fitted.
    tf->setAutoSize(AutoSize::Right);
    EXPECT_EQ(tf->x(), 100);
    EXPECT_EQ(tf->boxWidth(), 120);
    EXPECT_DOUBLE_EQ(tf->boxHeight(), tf->textHeight() + 4);
    // One line of size 14 with its gutters stays well below 40, so this shows that the height
    // covers several lines.
    EXPECT_GT(tf->boxHeight(), 40);
}

TEST_F(TextFieldTest, AutoSizeThroughAScaledParentMovesInParentUnits) {
    auto tf = textField("Hello", textFormat(16));
    // The scale is on the field itself, so each unit the box loses moves its right edge by 2 in
    // the parent. If the box shrank from 200 to 50, x would have to go from 100 to 400 to keep the
    // edge at 400 + 2 * 50 = 500.
    tf->setScaleX(2);
    tf->setPosition(100, 0);
    tf->setWidth(200); // right edge at 100 + 2 * 200 in the parent
    tf->setAutoSize(AutoSize::Right);
    EXPECT_NEAR(tf->x() + 2 * tf->boxWidth(), 500, 1e-9);
}

TEST_F(TextFieldTest, DefaultFormatAppliesToTextSetAfterIt) {
    auto tf = textField("Hi", textFormat(12));
    double small = tf->textHeight();

    // Changing the default leaves the text already there as it was; the next setText picks it up.
    tf->setDefaultTextFormat(textFormat(30));
    EXPECT_DOUBLE_EQ(tf->textHeight(), small);
    tf->setText("Hi");
    double big = tf->textHeight();
    EXPECT_GT(big, 2 * small);

    tf->setDefaultTextFormat(textFormat(12));
    // The reverse: setTextFormat restyles the present text and leaves the default at 12.
    tf->setTextFormat(textFormat(30));
    EXPECT_DOUBLE_EQ(tf->textHeight(), big);
    EXPECT_EQ(tf->textFormat().size, 30);
    // New text takes the default format again, even when it reads the same.
    tf->setText("Hi");
    EXPECT_DOUBLE_EQ(tf->textHeight(), small);
}

TEST_F(TextFieldTest, BadMarkupShowsItsPlainText) {
    struct Case {
        const char* html;
        const char* shown;
    };
    // Unknown tags and closing tags without a partner vanish, while what never forms a tag, such
    // as a lone "<", an unclosed "<b" or a comment, stays as text. A reference is decoded only if
    // it stands for a valid character: &#65; becomes A, but &#0; and the surrogate &#xD800; stay
    // as written. The byte 0xFF is not valid UTF-8 and turns into U+FFFD, spelled here by its
    // three bytes.
    const Case cases[] = {
        {"<b>bold</i> and <zz>unknown</zz>", "bold and unknown"},
        {"<b><i>crossed</b> tags</i>", "crossed tags"},
        {"a < b && c > d", "a < b && c > d"},
        {"<b", "<b"},
        {"<font color='#zzzzzz' size='huge' face=''>t</font>", "t"},
        {"<font color=\"#ff0000\" size=\"1e9\">big?</font>", "big?"},
        {"&bogus; &amp; &#65; &#0; &#xD800;", "&bogus; & A &#0; &#xD800;"},
        {"<p align=\"nowhere\">x</p></p></b>", "x"},
        {"caf\xC3\xA9 \xFF end", "caf\xC3\xA9 \xEF\xBF\xBD end"},
        {"<span style=\"x\">&lt;span&gt;</span>", "<span>"},
        {"<!-- comment --><![CDATA[x]]>", "<!-- comment --><![CDATA[x]]>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        auto tf = std::make_shared<TextField>();
        tf->setHtmlText(c.html);
        EXPECT_EQ(tf->text(), c.shown);
        EXPECT_STREQ(pango_layout_get_text(tf->pangoLayout()), c.shown);
    }
    auto nul = std::make_shared<TextField>();
    // The sv suffix keeps the literal's full length, so the NUL inside reaches the field; as a C
    // string it would end after "nul".
    nul->setText("nul\0char"sv);
    EXPECT_EQ(nul->text(), "nul\uFFFDchar");
    nul->setHtmlText("<b>nul\0</b>char"sv);
    EXPECT_EQ(nul->text(), "nul\uFFFDchar");
}

TEST_F(TextFieldTest, HtmlRunsCarryTheirStyle) {
    auto tf = std::make_shared<TextField>();
    tf->setMultiline(true);
    tf->setHtmlText("<b>B</b><font color=\"#ff0000\" size=\"30\">R</font><br>N");
    EXPECT_EQ(tf->text(), "BR\nN");
    // The iterator steps through ranges of unchanged attributes: it starts on the bold "B", and
    // one step takes it to the "R". The attributes it returns belong to the list, so only the
    // iterator is destroyed.
    PangoAttrIterator* it = pango_attr_list_get_iterator(pango_layout_get_attributes(tf->pangoLayout()));
    auto* weight = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_WEIGHT));
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->value, PANGO_WEIGHT_BOLD);
    pango_attr_iterator_next(it);
    auto* color = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
    auto* size = reinterpret_cast<PangoAttrSize*>(pango_attr_iterator_get(it, PANGO_ATTR_SIZE));
    ASSERT_NE(color, nullptr);
    ASSERT_NE(size, nullptr);
    // Pango's colour channels have 16 bits, so a full 0xFF becomes 0xFFFF.
    EXPECT_EQ(color->color.red, 0xFFFF);
    EXPECT_EQ(color->color.green, 0);
    EXPECT_EQ(size->size, 30 * PANGO_SCALE);
    pango_attr_iterator_destroy(it);
    EXPECT_EQ(pango_layout_get_line_count(tf->pangoLayout()), 2);

    // The switch also applies to html set earlier: the <br> drops out and the lines join without a
    // space.
    tf->setMultiline(false);
    EXPECT_EQ(tf->text(), "BRN");

    // An html size is in pixels, like a format's.
    auto html = std::make_shared<TextField>();
    html->setHtmlText("<font size=\"30\">R</font>");
    EXPECT_DOUBLE_EQ(html->textHeight(), textField("R", textFormat(30))->textHeight());
}

TEST_F(TextFieldTest, AlignmentPlacesTheTextInTheBox) {
    struct Case {
        TextAlign align;
        bool html;
    };
    const Case cases[] = {{TextAlign::Left, false},
                          {TextAlign::Center, false},
                          {TextAlign::Right, false},
                          {TextAlign::Center, true},
                          {TextAlign::Right, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align) * 10 + c.html);
        // The field of the case before lay in the same place, and its glyphs would be measured
        // too, so each case needs a stage without it.
        clock::Loop::reset();
        TextFormat f = textFormat(20);
        // In the html cases the format keeps its own alignment, so that only the <p> tag can move
        // the text.
        if (!c.html) f.align = c.align;
        auto tf = onStage("", 0, 0, 300, 40, f);
        if (c.html)
            tf->setHtmlText(c.align == TextAlign::Center ? "<p align=\"center\">HH</p>" : "<p align=\"RIGHT\">HH</p>");
        else
            tf->setText("HH");
        stage().render();
        display::Rect dark = darkPixels(0, 0, 300, 40);
        // Ink does not begin exactly at the layout's origin; this measures by how much, so that it
        // can be added to the expected position.
        display::Rect alone = darkPixelsOf(tf->pangoLayout());
        ASSERT_FALSE(dark.isEmpty());
        double inner = 300 - 2 * TextField::GUTTER;
        // The share of the free room that lies left of the text. With an inner width of 296 and
        // text 30 wide, 266 are free: the layout starts at 2, at 2 + 133 or at 2 + 266.
        double share = c.align == TextAlign::Center ? 0.5 : c.align == TextAlign::Right ? 1.0 : 0.0;
        EXPECT_NEAR(dark.x, TextField::GUTTER + (inner - tf->textWidth()) * share + alone.x, 1);
        EXPECT_EQ(dark.y, TextField::GUTTER + alone.y);
    }
}

TEST_F(TextFieldTest, DrawsTextBackgroundAndBorder) {
    TextFormat f = textFormat(30);
    f.color = 0x0000FF;
    auto tf = onStage("HHHH", 10, 10, 200, 40, f);
    tf->setBackground(true);
    tf->setBackgroundColor(0x00FF00);
    tf->setBorder(true);
    tf->setBorderColor(0xFF0000);
    stage().render();

    // The first and last pixels of a 200 x 40 box at (10, 10), which shows that the border is
    // drawn inside the box.
    EXPECT_EQ(stageRgb(10, 10), 0xFF0000u);
    EXPECT_EQ(stageRgb(209, 49), 0xFF0000u);
    EXPECT_EQ(stageRgb(200, 40), 0x00FF00u);
    EXPECT_EQ(stageRgb(211, 30), 0xFFFFFFu);
    int blue = 0;
    // Only pure blue counts, so glyph edges blended with the green background are left out.
    for (int y = 12; y < 48; y++)
        for (int x = 12; x < 150; x++)
            if (stageRgb(x, y) == 0x0000FF) blue++;
    EXPECT_GT(blue, 100);
}

TEST_F(TextFieldTest, TextOutsideTheBoxIsCut) {
    auto tf = onStage("HHHHHHHHHHHHHHHHHHHH", 10, 10, 60, 30, textFormat(24));
    stage().render();
    // The search goes far beyond the box, whose edges are at 70 and 40, so that letters running
    // over would be found.
    display::Rect dark = darkPixels(0, 0, 400, 60);
    EXPECT_GE(dark.x, 10);
    EXPECT_LE(dark.right(), 70);
    EXPECT_LE(dark.bottom(), 40);
}

TEST_F(TextFieldTest, FadingFadesRunsWithTheirOwnColour) {
    auto tf = onStage("", 10, 10, 200, 50);
    // The colour comes from the markup as an attribute of the run. If the alpha reached only the
    // field's own colour, the darkest pixel would be 0.
    tf->setHtmlText("<font color=\"#000000\" size=\"40\">HHH</font>");
    tf->setAlpha(0.5);
    stage().render();
    int darkest = 255;
    for (int y = 10; y < 60; y++)
        for (int x = 10; x < 210; x++) darkest = std::min(darkest, channelOf(stageRgb(x, y), 8));
    EXPECT_NEAR(darkest, 128, 2); // half black over white
}

TEST_F(TextFieldTest, UnchangedFieldComposesNothing) {
    auto tf = onStage("Score: 100", 50, 60, 200, 40);
    stage().render();
    // With nothing changed a second render has an empty damage area; the checks below rely on
    // this.
    EXPECT_TRUE(stage().render().isEmpty());

    // Each of these setters gets the value the field already has, or one that does not show, and
    // so must not cause a repaint.
    tf->setText("Score: 100");
    tf->setTextFormat(tf->textFormat());
    tf->setWidth(200);
    tf->setWordWrap(false);
    tf->setBackgroundColor(0x123456); // no background shown
    EXPECT_TRUE(stage().render().isEmpty());

    tf->setHtmlText("<b>Score</b>");
    stage().render();
    tf->setHtmlText("<b>Score</b>");
    EXPECT_TRUE(stage().render().isEmpty());
}

TEST_F(TextFieldTest, ChangingTheTextDamagesItsBox) {
    auto tf = onStage("Score: 100", 50, 60, 200, 40);
    stage().render();

    tf->setText("Score: 200");
    display::Rect r = stage().render();
    EXPECT_LE(r.x, 50);
    EXPECT_LE(r.y, 60);
    EXPECT_GE(r.right(), 250);
    EXPECT_GE(r.bottom(), 100);
    // The box is 200 x 40; the slack allows for rounding outwards but not for repainting the whole
    // stage.
    EXPECT_LT(r.width * r.height, 260 * 50);

    // A shrinking auto-sized box repaints where it was.
    tf->setAutoSize(AutoSize::Left);
    stage().render();
    // Taken before the text goes. The box then shrinks to its gutters, and the old glyphs are
    // erased only if the damage reaches this far.
    double oldRight = 50 + tf->boxWidth();
    tf->setText("");
    r = stage().render();
    EXPECT_EQ(tf->boxWidth(), 4);
    EXPECT_GE(r.right(), oldRight);
}

TEST_F(TextFieldTest, KeepsItsLayoutUntilTextFormatOrWidthChange) {
    auto tf = onStage("Hello", 50, 60, 200, 40);
    tf->setWordWrap(true);
    PangoLayout* layout = tf->pangoLayout();
    // Pango changes a layout's serial number whenever the layout changes, so an equal serial means
    // that nothing was set on it in between.
    guint serial = pango_layout_get_serial(layout);

    stage().render();
    // Position, alpha, height and border do not affect how the lines break, so the layout must be
    // left alone.
    tf->setPosition(80, 90);
    tf->setAlpha(0.5);
    tf->setHeight(60);
    tf->setBorder(true);
    stage().render();
    stage().render();
    EXPECT_EQ(tf->pangoLayout(), layout);
    EXPECT_EQ(pango_layout_get_serial(layout), serial);

    tf->setText("Hello again");
    EXPECT_NE(pango_layout_get_serial(layout), serial);
    serial = pango_layout_get_serial(layout);
    // The width matters to the layout here because word wrap is on. The layout object stays the
    // same and is updated in place.
    tf->setWidth(150);
    EXPECT_NE(pango_layout_get_serial(layout), serial);
    EXPECT_EQ(tf->pangoLayout(), layout);
}

TEST_F(TextFieldTest, TheWholeBoxTakesThePointer) {
    auto tf = onStage("hi", 100, 100, 300, 50);
    EXPECT_EQ(stage().hitTarget(395, 145).get(), tf.get()); // far from the glyphs, inside the box
    EXPECT_EQ(stage().hitTarget(100, 100).get(), tf.get());
    // The box ends at x = 400 and y = 150, so these two points lie just outside and fall through
    // to the stage.
    EXPECT_EQ(stage().hitTarget(401, 120).get(), &stage());
    EXPECT_EQ(stage().hitTarget(200, 151).get(), &stage());

    auto empty = onStage("", 500, 100, 100, 50);
    EXPECT_EQ(stage().hitTarget(550, 125).get(), empty.get());

    tf->setMouseEnabled(false);
    EXPECT_EQ(stage().hitTarget(395, 145).get(), &stage());
}

TEST_F(TextFieldTest, WidthAndHeightTweensResizeTheBox) {
    auto tf = textField("Hello");
    EXPECT_TRUE(tf->setTweenProperty("width", 250));
    double w = 0;
    EXPECT_TRUE(tf->getTweenProperty("width", w));
    EXPECT_EQ(w, 250);
    // The tween resizes the box and leaves the scale at 1, so the glyphs are not stretched.
    EXPECT_EQ(tf->boxWidth(), 250);
    EXPECT_EQ(tf->scaleX(), 1);
}

} // namespace
} // namespace runtime::testing
