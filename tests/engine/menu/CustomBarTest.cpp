// Bars: the exact frame and fill of the examples, vertical bars, fills beyond the maximum,
// values that keep the last drawing, clamped huge fills, and visibility read only when the value
// changes. The bar's own construction steps see what create drew.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "engine/menu/CustomBar.h"
#include "runtime/core/Log.h"

namespace engine::menu::test {

class BarTest : public MenuFixture {
protected:
    // The bar stands at (100, 100) with a red fill in a blue frame, so a pixel at (100 + x, 100 +
    // y) belongs to its point (x, y). It reads the variable "v" while it is built, so tests set v
    // first.
    std::shared_ptr<CustomBar> bar(const std::string& attributes) {
        load("<menu id=\"m\"><item type=\"bar\" varName=\"v\" x=\"100\" y=\"100\" color=\"0xff0000\" "
             "backColor=\"0x0000ff\" " +
             attributes + "/></menu>");
        m_ = manager();
        m_->renderMenu("m");
        return widget<CustomBar>(*m_);
    }
    std::shared_ptr<MenuScreenManager> m_;
};

TEST_F(BarTest, AHorizontalBarDrawsAFrameTwoPixelsTallerAndTheFillInsideIt) {
    GameState::set("v", 50);
    auto b = bar(R"(medium="rect" width="102" height="10" maxValue="200")");
    // Right after construction, before any frame: the bar's own step replaced create's rectangle.
    EXPECT_EQ(b->graphics().bounds(), (runtime::geom::Rect{0, 0, 102, 12}));
    EXPECT_EQ(b->percent(), 0.25);
    // Fill 25 x 10 at (1, 1), in blue frame.
    EXPECT_EQ(pixel(100, 100), 0x0000FFu);
    EXPECT_EQ(pixel(101, 101), 0xFF0000u);
    // 50 of 200 is a quarter of the 100 pixels inside the frame, so the fill covers x 101 to 125.
    // This is its last corner, and x = 126 is blue again.
    EXPECT_EQ(pixel(125, 110), 0xFF0000u);
    EXPECT_EQ(pixel(126, 101), 0x0000FFu);
    EXPECT_EQ(pixel(101, 111), 0x0000FFu);
    EXPECT_EQ(pixel(201, 111), 0x0000FFu);
    // The frame ends at x = 201 and y = 111. One pixel further, the white stage shows.
    EXPECT_EQ(pixel(202, 100), 0xFFFFFFu);
    EXPECT_EQ(pixel(100, 112), 0xFFFFFFu);
}

TEST_F(BarTest, AVerticalBarFillsFromTheBottomInsideAOnePixelFrame) {
    GameState::set("v", 0.5);
    auto b = bar(R"(orientation="vertical" width="12" height="102" varIsPercent="true")");
    // Unlike the horizontal bar, this one keeps its given height: 102 leaves 100 rows inside, and
    // half of them are the rows 151 to 200.
    EXPECT_EQ(b->graphics().bounds(), (runtime::geom::Rect{0, 0, 12, 102}));
    EXPECT_EQ(pixel(105, 150), 0x0000FFu); // the empty upper half
    EXPECT_EQ(pixel(105, 151), 0xFF0000u); // the lower 50 pixels
    EXPECT_EQ(pixel(105, 200), 0xFF0000u);
    EXPECT_EQ(pixel(105, 201), 0x0000FFu);
}

TEST_F(BarTest, AValueAboveTheMaximumDrawsPastTheFrame) {
    GameState::set("v", 300);
    auto b = bar(R"(width="102" height="10" maxValue="200")");
    // 300 of 200 is 1.5, so the fill is 150 wide; with the frame pixel on its left it ends at 151.
    EXPECT_EQ(b->graphics().bounds().width, 151);
    EXPECT_EQ(pixel(240, 105), 0xFF0000u);
}

TEST_F(BarTest, ItDrawsAgainOnlyWhenTheNumberChanges) {
    GameState::set("v", 10);
    auto b = bar(R"(width="102" height="10" maxValue="100")");
    // The first frame paints the new bar. The second has nothing to do, which the render area of 0
    // shows.
    loop().nextFrame();
    loop().nextFrame();
    EXPECT_EQ(loop().lastRenderArea(), 0);
    GameState::set("v", "10"); // the same number as a text
    loop().nextFrame();
    EXPECT_EQ(loop().lastRenderArea(), 0);
    GameState::set("v", 20);
    loop().nextFrame();
    EXPECT_GT(loop().lastRenderArea(), 0);
    EXPECT_EQ(b->lastValue(), 20);
}

TEST_F(BarTest, ValuesWithoutAFractionKeepTheLastDrawing) {
    struct Case {
        const char* name;
        const char* attributes;
        GameValue value;
    } cases[] = {
        {"nanText", R"(maxValue="100")", GameValue("NaN")},
        {"noNumber", R"(maxValue="100")", GameValue("lots")},
        {"boolean", R"(maxValue="100")", GameValue(true)},
        {"infinite", R"(maxValue="100")", GameValue("Infinity")},
        {"noMaximum", "", GameValue(30)},
        {"zeroMaximum", R"(maxValue="0")", GameValue(30)},
    };
    for (auto& c : cases) {
        // A value that can be drawn comes first, so each case starts from a known picture and any
        // redraw with the bad value would show in the bounds.
        GameState::set("v", 50);
        auto b = bar(std::string(R"(width="102" height="10" )") + c.attributes);
        runtime::geom::Rect before = b->graphics().bounds();
        GameState::set("v", c.value);
        loop().nextFrame();
        EXPECT_EQ(b->graphics().bounds(), before) << c.name;
        // Without a usable maximum even the first 50 gave no fraction, so no value was remembered.
        // In the other cases the 50 stays.
        if (std::string(c.name) == "noMaximum" || std::string(c.name) == "zeroMaximum")
            EXPECT_FALSE(b->lastValue().has_value()) << c.name; // never had a fraction to draw
        else
            EXPECT_EQ(b->lastValue(), 50) << c.name;
    }
}

TEST_F(BarTest, AnOverFullVerticalBarFillsItsWholeFrameAndMore) {
    for (double value : {1.5, 1e5, 1e300}) {
        SCOPED_TRACE(value);
        GameState::set("v", value);
        auto b = bar(R"(orientation="vertical" width="12" height="102" varIsPercent="true")");
        EXPECT_EQ(pixel(105, 101), 0xFF0000u); // the top row inside the frame
        // The fill stays anchored at the bottom even for 1e300, so cutting it must take away from
        // its top end.
        EXPECT_EQ(pixel(105, 200), 0xFF0000u);
        EXPECT_EQ(pixel(105, 201), 0x0000FFu); // the frame's bottom
        EXPECT_EQ(pixel(105, 99), 0xFF0000u) << "the fill goes on above the frame";
    }
}

TEST_F(BarTest, HugeFillsAreCutToCairosRange) {
    GameState::set("v", 1e300);
    auto b = bar(R"(width="102" height="10" maxValue="1")");
    EXPECT_EQ(b->graphics().bounds().width, CustomBar::FILL_LIMIT); // the fill's right edge
    EXPECT_EQ(pixel(1000, 105), 0xFF0000u);
    // The negative value is drawn as well, and the long fill to the right is gone, so x = 1000
    // shows the stage again.
    GameState::set("v", -1e300);
    loop().nextFrame();
    EXPECT_EQ(pixel(1000, 105), 0xFFFFFFu);
}

TEST_F(BarTest, VisibilityIsReadExactlyAndOnlyWhenTheValueChanges) {
    GameState::set("v", 1);
    GameState::set("barShown", "true");
    auto b = bar(R"(width="102" height="10" maxValue="10" visibleVar="barShown")");
    // The value v stays the same here, so the bar does not look at barShown and remains visible
    // until v becomes 2.
    GameState::set("barShown", "false");
    loop().nextFrame();
    EXPECT_TRUE(b->visible());
    GameState::set("v", 2);
    loop().nextFrame();
    EXPECT_FALSE(b->visible());
    GameState::set("barShown", true); // a Boolean is no text
    GameState::set("v", 3);
    loop().nextFrame();
    EXPECT_FALSE(b->visible());
    GameState::set("barShown", "true");
    GameState::set("v", 4);
    loop().nextFrame();
    EXPECT_TRUE(b->visible());
}

TEST_F(BarTest, AnUnsetValueReadsAsZeroAndOtherOrientationsDrawNothing) {
    auto b = bar(R"(width="102" height="10" maxValue="10")");
    // An unset variable counts as 0, which is a number with a fraction, so the empty frame is
    // drawn all the same.
    EXPECT_EQ(b->lastValue(), 0);
    EXPECT_EQ(b->graphics().bounds(), (runtime::geom::Rect{0, 0, 102, 12}));
    GameState::set("v", 5);
    // An orientation the bar does not know leaves no drawing at all, not even the rectangle that
    // create would give.
    auto diagonal = bar(R"(width="102" height="10" maxValue="10" orientation="diagonal")");
    EXPECT_TRUE(diagonal->graphics().bounds().isEmpty());
}

} // namespace engine::menu::test
