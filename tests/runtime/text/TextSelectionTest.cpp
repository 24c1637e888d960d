// Selecting text in a field by press-drag: what the drag selects (clamped at the box's edges),
// the highlight behind it, what Ctrl+C copies to the clipboard, and when the selection goes.
#include "tests/runtime/text/TextTestSupport.h"

#include "runtime/events/Keyboard.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/RecordingClipboard.h"
#include "runtime/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

namespace runtime::testing {
namespace {

using text::TextField;

// Drives fields only through the stage's mouse and key input, as a user would. The helpers work
// out pointer positions from the field's own Pango layout, so the tests do not depend on the
// widths of a particular font.
class TextSelectionTest : public TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        text::Clipboard::setCurrent(clipboard_);
    }

    // A left-aligned field at (20, 20), 300 x 40, on the stage.
    std::shared_ptr<TextField> field(const std::string& s, double w = 300, double h = 40, bool wrap = false) {
        auto tf = textField(s, textFormat(20));
        tf->setPosition(20, 20);
        tf->setWidth(w);
        tf->setWordWrap(wrap);
        tf->setHeight(h);
        stage().addChild(tf);
        return tf;
    }
    // The stage x of the boundary before character `i` of the field's first line.
    static double boundaryX(const TextField& tf, int i) {
        const std::string& s = tf.text();
        const char* at = g_utf8_offset_to_pointer(s.data(), i);
        PangoRectangle pos;
        pango_layout_index_to_pos(tf.pangoLayout(), int(at - s.data()), &pos);
        // A line that does not wrap sits in the box by its alignment; a wrapped one is aligned
        // by the layout itself.
        const double room = std::max(tf.boxWidth() - 2 * TextField::GUTTER - tf.textWidth(), 0.0);
        // The field shifts an unwrapped centred line itself: with a box of 300 and text 100 wide,
        // 196 are free and the shift is 98. This covers left and centre, the alignments these
        // tests use.
        const double shift = !tf.wordWrap() && tf.textFormat().align == text::TextAlign::Center ? room / 2 : 0;
        return tf.x() + TextField::GUTTER + shift + pos.x / double(PANGO_SCALE);
    }
    // A point in the leading half of character `i`: the nearest boundary is the one before it.
    static double before(const TextField& tf, int i) { return boundaryX(tf, i) + 1; }
    // A point in the trailing half of character `i`, nearest to the boundary behind it. A drag
    // from before(2) to after(6) therefore covers characters 2 to 6, and the end index is 7.
    static double after(const TextField& tf, int i) { return boundaryX(tf, i + 1) - 1; }

    // Moves to the start before pressing, so that the pointer is over the target, and passes
    // through the midpoint, so that the selection has to follow more than one move. With equal
    // start and end it amounts to a click.
    void drag(double x0, double y0, double x1, double y1) {
        stage().mouseMove(x0, y0);
        stage().mouseDown(x0, y0);
        stage().mouseMove((x0 + x1) / 2, (y0 + y1) / 2);
        stage().mouseMove(x1, y1);
        stage().mouseUp(x1, y1);
    }
    // The second argument is the character typed: in ASCII a lower-case letter is 32 above its
    // capital, so this helper suits letter keys only.
    void key(uint32_t code, events::KeyModifiers held) {
        stage().keyDown(code, code + 32, held);
        stage().keyUp(code, code + 32, held);
    }
    // Reads the clipboard that clipboard_ points to, so a test that replaces it must also pass the
    // new one to Clipboard::setCurrent.
    const std::deque<std::string>& copies() const { return clipboard_->copies(); }

    std::shared_ptr<text::RecordingClipboard> clipboard_ = std::make_shared<text::RecordingClipboard>();
};

TEST_F(TextSelectionTest, ADragSelectsTheCharactersBetweenPressAndReleaseWithAHighlight) {
    struct Case {
        const char* name;
        text::TextAlign align;
        bool wrap;
    };
    const Case cases[] = {{"left, one line", text::TextAlign::Left, false},
                          {"centred, one line", text::TextAlign::Center, false},
                          {"centred, wrapped", text::TextAlign::Center, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto format = textFormat(20);
        format.align = c.align;
        // Built by hand because field() takes no alignment. The two centred cases differ in who
        // places the line: the field without wrap, the layout with it.
        auto tf = textField("Hello world", format);
        tf->setPosition(20, 20);
        tf->setWidth(300);
        tf->setWordWrap(c.wrap);
        tf->setHeight(40);
        stage().addChild(tf);
        const double y = 35;
        drag(before(*tf, 2), y, after(*tf, 6), y);
        EXPECT_EQ(tf->selectionBeginIndex(), 2);
        EXPECT_EQ(tf->selectionEndIndex(), 7);
        EXPECT_EQ(tf->selectedText(), "llo w");

        stage().render();
        // Each case writes to the same file, so the picture of the last one remains.
        const auto artifacts = std::filesystem::path(MW_OUT_DIR).parent_path() / "test-artifacts";
        std::filesystem::create_directories(artifacts);
        EXPECT_TRUE(stage().writePng((artifacts / "text-selection.png").string()));
        // The highlight fills the selected characters' cells and nothing beside them.
        const int from = int(boundaryX(*tf, 2)), to = int(boundaryX(*tf, 7));
        // The glyphs are drawn over the highlight, so one pixel of its colour anywhere in the
        // column is enough. The rows 22 to 57 are the inside of the box, without the gutters.
        auto highlighted = [&](int x) {
            for (int py = 22; py < 58; py++)
                if (stageRgb(x, py) == TextField::SELECTION_COLOR) return true;
            return false;
        };
        // The boundaries are cut to whole pixels and can fall within one, so the columns next to
        // each edge are left unchecked.
        for (int x = from + 1; x < to - 1; x++) EXPECT_TRUE(highlighted(x)) << "x " << x;
        for (int x = 20; x < from - 1; x++) EXPECT_FALSE(highlighted(x)) << "x " << x;
        for (int x = to + 1; x < 320; x++) EXPECT_FALSE(highlighted(x)) << "x " << x;
        stage().removeChild(tf.get());
        stage().render();
    }
}

TEST_F(TextSelectionTest, ADragBackwardsSelectsTheSameAndAClickSelectsNothing) {
    auto tf = field("Hello world");
    // The press is now behind the release, and the indexes must still come out in ascending order.
    drag(after(*tf, 6), 35, before(*tf, 2), 35);
    EXPECT_EQ(tf->selectedText(), "llo w");
    stage().mouseMove(before(*tf, 4), 35);
    stage().mouseDown(before(*tf, 4), 35);
    stage().mouseUp(before(*tf, 4), 35);
    // A click leaves an empty selection at the boundary it hit, with both indexes 4.
    EXPECT_EQ(tf->selectionBeginIndex(), 4);
    EXPECT_EQ(tf->selectionEndIndex(), 4);
    EXPECT_EQ(tf->selectedText(), "");
}

TEST_F(TextSelectionTest, ADragPastTheBoxClampsToTheLineOrTheText) {
    struct Case {
        const char* name;
        double toX, toY; // relative to the field's top-left corner
        std::string selected;
    };
    // Two lines: "one two" and "three"; the press is before the "t" of "two".
    const Case cases[] = {
        {"past the right edge: to the end of the line as shown", 900, 15, "two"},
        {"past the left edge: to the start of the line", -300, 15, "one "},
        {"below the box: to the end of the text", 100, 500, "two three"},
        {"above the box: to the start of the text", 100, -40, "one "},
        {"off the stage altogether", 5000, 5000, "two three"},
    };
    // The vertical position picks the line and the horizontal one the place in it. Past the right
    // edge the selection stops at "two", without the space at which the line wraps. Above or below
    // the box the horizontal position no longer matters: the drag goes to the start or the end of
    // the whole text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tf = field("one two three", 110, 60, true);
        // Whether 110 pixels break the text after "two" depends on the font, and without the break
        // the expected selections would mean nothing.
        ASSERT_EQ(pango_layout_get_line_count(tf->pangoLayout()), 2) << "the case needs two lines";
        drag(before(*tf, 4), 32, tf->x() + c.toX, tf->y() + c.toY);
        EXPECT_EQ(tf->selectedText(), c.selected);
        stage().removeChild(tf.get());
    }
}

TEST_F(TextSelectionTest, IndexesCountCharactersNotBytes) {
    // The accented letters take two bytes each, so the selection covers bytes 1 to 6 but
    // characters 1 to 4.
    auto tf = field("d\xC3\xA9j\xC3\xA0 vu");
    drag(before(*tf, 1), 35, after(*tf, 3), 35);
    EXPECT_EQ(tf->selectionBeginIndex(), 1);
    EXPECT_EQ(tf->selectionEndIndex(), 4);
    EXPECT_EQ(tf->selectedText(), "\xC3\xA9j\xC3\xA0");
}

TEST_F(TextSelectionTest, ControlCCopiesExactlyTheSelection) {
    const events::KeyModifiers none{}, control{.control = true}, shift{.shift = true},
        both{.control = true, .shift = true};
    struct Case {
        const char* name;
        bool dragged;
        uint32_t key;
        events::KeyModifiers held;
        std::deque<std::string> copied;
    };
    const uint32_t C = events::Keyboard::A + 2;
    const Case cases[] = {
        {"Ctrl+C after a drag", true, C, control, {"llo w"}},
        {"Ctrl+Shift+C after a drag", true, C, both, {"llo w"}},
        {"C without Control", true, C, none, {}},
        {"Shift+C", true, C, shift, {}},
        {"Ctrl with another letter", true, events::Keyboard::A + 23, control, {}},
        {"Ctrl+C with no selection", false, C, control, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clipboard for each case, or a copy made by an earlier case would still be in the
        // list.
        clipboard_ = std::make_shared<text::RecordingClipboard>();
        text::Clipboard::setCurrent(clipboard_);
        auto tf = field("Hello world");
        // The case without a selection still clicks the field, so what differs is the empty
        // selection and not a field that was never pressed.
        if (c.dragged)
            drag(before(*tf, 2), 35, after(*tf, 6), 35);
        else
            drag(before(*tf, 2), 35, before(*tf, 2), 35);
        key(c.key, c.held);
        EXPECT_EQ(copies(), c.copied);
        stage().removeChild(tf.get());
    }
}

TEST_F(TextSelectionTest, TheSelectionGoesWithAPressElsewhereNewTextOrTheStage) {
    struct Case {
        const char* name;
        std::function<void(TextField&)> drop;
    };
    // The field covers (20, 20) to (320, 60), so both presses land well outside it.
    const Case cases[] = {
        {"a press elsewhere on the stage",
         [this](TextField&) {
             stage().mouseDown(600, 400);
             stage().mouseUp(600, 400);
         }},
        {"a press on another object",
         [this](TextField&) {
             auto other = box("other", 500, 300, 50, 50);
             stage().addChild(other);
             stage().mouseDown(510, 310);
             stage().mouseUp(510, 310);
         }},
        {"new text", [](TextField& tf) { tf.setText("Hello there"); }},
        {"turning unselectable", [](TextField& tf) { tf.setSelectable(false); }},
        {"leaving the stage", [this](TextField& tf) { stage().removeChild(&tf); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard_ = std::make_shared<text::RecordingClipboard>();
        text::Clipboard::setCurrent(clipboard_);
        auto tf = field("Hello world");
        drag(before(*tf, 2), 35, after(*tf, 6), 35);
        ASSERT_EQ(tf->selectedText(), "llo w");
        c.drop(*tf);
        EXPECT_EQ(tf->selectedText(), "");
        // Tries to copy after the selection has gone, to show that no old text is kept for the
        // clipboard.
        key(events::Keyboard::A + 2, {.control = true});
        EXPECT_TRUE(copies().empty());
        // One case has already taken the field off the stage.
        if (tf->parent()) stage().removeChild(tf.get());
    }
}

TEST_F(TextSelectionTest, AKeyTheFocusedObjectKeepsToItselfCopiesNothing) {
    auto tf = field("Hello world");
    drag(before(*tf, 2), 35, after(*tf, 6), 35);
    // A panel over the game that takes the keys, as the more-games page does.
    auto panel = box("panel", 600, 400, 10, 10);
    // Stops the key event at the panel, so it never bubbles up to the stage.
    panel->addEventListener(events::KeyboardEvent::KEY_DOWN, [](events::Event& e) { e.stopPropagation(); });
    stage().addChild(panel);
    // Focus is set directly and not by a press, since a press on the panel would drop the
    // selection. The second Ctrl+C, with the focus cleared, shows that the selection was there all
    // along.
    stage().setFocus(panel);
    key(events::Keyboard::A + 2, {.control = true});
    EXPECT_TRUE(copies().empty());
    stage().setFocus(nullptr);
    key(events::Keyboard::A + 2, {.control = true});
    EXPECT_EQ(copies(), std::deque<std::string>{"llo w"});
}

TEST_F(TextSelectionTest, AnUnselectableFieldSelectsNothing) {
    auto tf = field("Hello world");
    tf->setSelectable(false);
    drag(before(*tf, 2), 35, after(*tf, 6), 35);
    EXPECT_EQ(tf->selectedText(), "");
    key(events::Keyboard::A + 2, {.control = true});
    EXPECT_TRUE(copies().empty());
}

TEST_F(TextSelectionTest, TheDefaultClipboardRecordsInTheProcessAndLogsTheCopy) {
    // Drops the clipboard that SetUp installed, so the copy goes to the default one.
    text::Clipboard::reset();
    auto tf = field("Hello world");
    drag(before(*tf, 0), 35, after(*tf, 4), 35);
    key(events::Keyboard::A + 2, {.control = true});
    // The cast gives null if the default is of another kind, and the assertion then ends the test
    // before the pointer is used.
    auto* recording = dynamic_cast<text::RecordingClipboard*>(&text::Clipboard::current());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->text(), "Hello");
    const auto& lines = core::Log::lines();
    ASSERT_FALSE(lines.empty());
    // The copy has to be the last thing logged.
    EXPECT_EQ(lines.back(), "copied to the clipboard (not the device's): Hello");
}

} // namespace
} // namespace runtime::testing
