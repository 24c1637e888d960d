// The host's drawn button and its one-row layout, on a stage of the manual clock: the button's
// size and labels, its colours, its click running its command (and no more once disposed), and
// the row's order and gaps.
#include "host/ui/SimpleButton.h"
#include "host/ui/ButtonLayout.h"
#include "host/ui/InlineCommand.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace host::ui {
namespace {

using runtime::clock::Loop;

class SimpleButtonTest : public ::testing::Test {
protected:
    void SetUp() override { Loop::reset(true); }
    void TearDown() override {
        Loop::reset();
        runtime::core::Deferred::drain();
    }
    runtime::display::Stage& stage() { return Loop::instance().stage(); }
    std::shared_ptr<SimpleButton> button(const std::string& label) {
        // The command appends its label to `ran`, which shows both how often and in which order
        // buttons fired.
        return std::make_shared<SimpleButton>(
            std::make_shared<InlineCommand>(label, [this, label] { ran.push_back(label); }));
    }
    void click(double x, double y) {
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
        Loop::endOfEvent();
    }
    // Reads the surface as last rendered, so stage().render() has to come first. The row offset is
    // in bytes, while x indexes whole 32-bit pixels; the mask drops the top byte and leaves
    // 0xRRGGBB.
    uint32_t pixel(int x, int y) {
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                 y * cairo_image_surface_get_stride(s))[x] &
               0xFFFFFF;
    }
    std::vector<std::string> ran;
};

TEST_F(SimpleButtonTest, LabelOverItsShadowOnAGreenRoundedBoxAFifthLargerRunsItsCommand) {
    auto b = button("Pause");
    b->setPosition(100, 100);
    stage().addChild(b);
    ASSERT_EQ(b->numChildren(), 2u);
    auto* shadow = dynamic_cast<runtime::text::TextField*>(b->getChildAt(0).get());
    auto* label = dynamic_cast<runtime::text::TextField*>(b->getChildAt(1).get());
    ASSERT_TRUE(shadow && label);
    EXPECT_EQ(label->text(), "Pause");
    EXPECT_EQ(label->textFormat().font, "Arial");
    EXPECT_EQ(label->textFormat().size, 26);
    EXPECT_EQ(label->textFormat().color, 0xFFFFFFu);
    EXPECT_EQ(shadow->textFormat().color, 0x2D2D2Du);
    const double w = label->width(), h = label->height();
    // The box is 1.2 times the label, which leaves a tenth on each side: a label 100 wide sits at
    // x 10 in a box of 120.
    EXPECT_DOUBLE_EQ(label->x(), w * 0.1);
    EXPECT_DOUBLE_EQ(label->y(), h * 0.1);
    EXPECT_DOUBLE_EQ(shadow->x(), label->x() - 2);
    EXPECT_DOUBLE_EQ(shadow->y(), label->y() + 2);
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_FALSE(shadow->mouseEnabled());
    EXPECT_FALSE(label->selectable());
    // The box with its 2-pixel outline half outside it.
    EXPECT_NEAR(b->width(), w * 1.2 + 2, 0.01);
    // The outline adds one pixel beyond each edge, hence the 2: a label 30 high gives 36 + 2 = 38.
    EXPECT_NEAR(b->height(), h * 1.2 + 2, 0.01);
    EXPECT_TRUE(b->buttonMode());

    stage().render();
    // Dark green at the top edge and the bottom, light green in its upper part; a label pixel.
    const int left = 100 + 3, top = 100, bottom = 100 + int(h * 1.2);
    // Three pixels in from the left and bottom edges clears the outline, so these samples see the
    // fill only. The shift by 8 below takes the green channel.
    uint32_t below = pixel(left, bottom - 3), upper = pixel(left, top + int(h * 1.2 * 0.3));
    EXPECT_GT((below >> 8) & 255, 60u);
    EXPECT_LT((below >> 8) & 255, 130u) << std::hex << below;
    EXPECT_GT((upper >> 8) & 255, 200u) << std::hex << upper;
    EXPECT_EQ(pixel(100 - 3, top + 10), 0xFFFFFFu) << "the stage beside it";
    // The outline is centred on the box's edge at x 100 and covers 99 to 101, so this pixel is
    // wholly its colour.
    EXPECT_EQ(pixel(100, top + 10), SimpleButton::OUTLINE_COLOUR) << "the outline";

    // A click on the label is the button's.
    click(100 + label->x() + w / 2, 100 + label->y() + h / 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"Pause"}));
    EXPECT_TRUE(stage().wantsHandCursor());
    b->dispose();
    // The same point that ran the command before, so a count still at 1 is due to dispose() alone.
    click(100 + label->x() + w / 2, 100 + label->y() + h / 2);
    EXPECT_EQ(ran.size(), 1u) << "a disposed button hears no clicks";
}

TEST_F(SimpleButtonTest, RowHoldsButtonsLeftToRightInOrderEachAfterTheGapAndNeverWraps) {
    // The rectangle starts at (10, 50) and the gap is 4, which puts the first button at (14, 54).
    ButtonLayout row({10, 50, 100, 20}, 4);
    std::vector<std::shared_ptr<SimpleButton>> buttons;
    for (const char* label : {"Pause", "Resume", "Quit", "Test"}) {
        buttons.push_back(button(label));
        // The button is already in the vector here, so its size is the count that addButton should
        // return.
        EXPECT_EQ(row.addButton(buttons.back()), buttons.size());
    }
    auto holder = std::make_shared<runtime::display::Sprite>();
    stage().addChild(holder);
    row.attach(holder);
    row.layout();
    EXPECT_EQ(row.parent(), holder);
    ASSERT_EQ(holder->numChildren(), 4u);
    double x = 10;
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_EQ(holder->getChildAt(i), buttons[i]) << "added in order";
        // The gap comes before each button, the first included. With widths of 80 and 90, the
        // first three would start at 14, 98 and 192.
        x += 4;
        EXPECT_DOUBLE_EQ(buttons[i]->x(), x) << i;
        EXPECT_DOUBLE_EQ(buttons[i]->y(), 54) << i;
        x += buttons[i]->width();
    }
    // x is now the right edge of the last button. Being past 110 while every y is still 54 proves
    // that the row did not wrap.
    EXPECT_GT(x, 10 + 100) << "the row runs past the rectangle's width";
    // The holder was never moved, so a button's position in it is also its stage position.
    click(buttons[2]->x() + buttons[2]->width() / 2, buttons[2]->y() + buttons[2]->height() / 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"Quit"}));
}

} // namespace
} // namespace host::ui
