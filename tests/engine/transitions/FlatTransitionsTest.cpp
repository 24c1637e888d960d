// The flat transitions' pictures: cross-fade, fade through black, the split slide and its seam,
// and the ripple's disturbances and display factor.
#include "tests/engine/transitions/TransitionFixture.h"

#include "engine/transitions/CrossFadeTransition.h"
#include "engine/transitions/FadeToBlackTransition.h"
#include "engine/transitions/RippleTransition.h"
#include "engine/transitions/SlideLeftSplitTransition.h"
#include "runtime/display/Shape.h"

namespace engine::transitions::test {
namespace {

using FlatTransitionsTest = TransitionFixture;

// A picture that is transparent on its left quarter.
BitmapDataPtr withHole(BitmapDataPtr picture) {
    // The fill changes the given picture in place and the same pointer is returned. With W = 96
    // the hole covers columns 0 to 23.
    picture->fillRect({0, 0, picture->width() / 4.0, double(picture->height())}, 0);
    return picture;
}

TEST_F(FlatTransitionsTest, CrossFadeAtHalfTimeIsAnEvenMixAndKeepsTransparency) {
    before = withHole(pattern(false));
    after = withHole(pattern(true));
    auto under = std::make_shared<runtime::display::Shape>();
    under->graphics().beginFill(0x00FF00);
    under->graphics().drawRect(0, 0, W, H);
    // Index 0 puts the green shape below the manager, so it can only be seen through transparent
    // pixels.
    stage().addChildAt(under, 0);
    play("crossFade", 1);
    at(500);
    auto* t = playing<CrossFadeTransition>();
    for (int y = 0; y < H; y += 7)
        for (int x = W / 4; x < W; x += 5) {
            // x starts at W / 4 = 24, just right of the hole, so both snapshots have real colour
            // at each sampled point.
            uint32_t b = raw(before, x, y), a = raw(after, x, y), got = raw(t->basePicture(), x, y);
            // The shifts pick alpha, red, green and blue from the packed pixel. A difference of 1
            // is allowed for rounding to whole channel values.
            for (int shift : {24, 16, 8, 0})
                EXPECT_NEAR(channel(got, shift), (channel(b, shift) + channel(a, shift)) / 2.0, 1)
                    << x << "," << y << " channel " << shift;
        }
    EXPECT_EQ(raw(t->basePicture(), 3, 3), 0u) << "transparent where both snapshots are";
    stage().render();
    EXPECT_EQ(stagePixel(3, 3), 0xFF00FF00u) << "what lies under the manager shows there";
    at(250);
    // Earlier the before picture dominates.
    EXPECT_GT(channel(raw(t->basePicture(), 50, 10), 0), channel(raw(after, 50, 10), 0) + 20);
}

TEST_F(FlatTransitionsTest, FadeToBlackIsOpaqueBlackAtTheMiddleAndBlackWhereTransparent) {
    before = withHole(pattern(false));
    after = withHole(pattern(true));
    play("fadeToBlack", 1);
    auto* t = playing<FadeToBlackTransition>();
    at(250);
    // The hole is black already at a quarter of the time: this fade has an opaque black ground,
    // unlike the cross-fade, which stays transparent there.
    EXPECT_EQ(raw(t->basePicture(), 3, 3), 0xFF000000u);
    EXPECT_GT(channel(raw(t->basePicture(), 50, 10), 0), 0) << "the before picture, darkened";
    EXPECT_LT(channel(raw(t->basePicture(), 50, 10), 0), channel(raw(before, 50, 10), 0));
    at(500);
    for (int y = 0; y < H; y += 5)
        for (int x = 0; x < W; x += 5) ASSERT_EQ(raw(t->basePicture(), x, y), 0xFF000000u) << x << "," << y;
    at(750);
    EXPECT_GT(channel(raw(t->basePicture(), 50, 10), 16), 0) << "the after picture, coming up";
    EXPECT_EQ(raw(t->basePicture(), 3, 3), 0xFF000000u);
    at(1000);
    // No tolerance here: at the end the after picture must stand at full strength, with no trace
    // of black left from rounding.
    EXPECT_EQ(raw(t->basePicture(), 50, 10), raw(after, 50, 10));
}

TEST_F(FlatTransitionsTest, SlideLeftSplitSlidesBothPanesAroundATwoPixelBlackSeam) {
    // The 0.1 does not shorten this transition: the checks below find it half-way at 1000 ms and
    // finished just after 2000 ms.
    play("slideLeftSplit", 0.1);
    auto* t = playing<SlideLeftSplitTransition>();
    // half is 48, so the seam takes columns 47 and 48, the left pane ends at column 46 and the
    // right one starts at 49.
    const int half = W / 2;
    for (double ms : {10.0, 500.0, 1000.0, 1500.0, 2000.0}) {
        at(ms);
        SCOPED_TRACE(ms);
        for (int y = 0; y < H; y += 3) {
            EXPECT_EQ(raw(t->basePicture(), half - 1, y), 0xFF000000u);
            EXPECT_EQ(raw(t->basePicture(), half, y), 0xFF000000u);
            // The columns next to the seam must not be black, which fixes its width at exactly two
            // pixels at each sampled time.
            EXPECT_NE(raw(t->basePicture(), half - 2, y), 0xFF000000u);
            EXPECT_NE(raw(t->basePicture(), half + 1, y), 0xFF000000u);
        }
        if (ms == 1000) {
            // Half-way the content has slid left by half of W/2 - 2 = 23: each pane shows its
            // old half from column 23 on, then the new half.
            EXPECT_EQ(raw(t->basePicture(), 0, 7), raw(before, 23, 7));
            // Column 22 shows old column 22 + 23 = 45, the last one of the old half; column 23
            // then begins the new half at its column 0.
            EXPECT_EQ(raw(t->basePicture(), 22, 7), raw(before, 45, 7));
            EXPECT_EQ(raw(t->basePicture(), 23, 7), raw(after, 0, 7));
            // The right pane works the same way from its own left edge: column 49 shows old column
            // 72, and column 72 shows new column 49.
            EXPECT_EQ(raw(t->basePicture(), half + 1, 7), raw(before, half + 1 + 23, 7));
            EXPECT_EQ(raw(t->basePicture(), half + 1 + 23, 7), raw(after, half + 1, 7));
        }
    }
    // At the end each pane shows its half of the after picture in place.
    for (int x : {0, 20, half - 2, half + 1, W - 1}) EXPECT_EQ(raw(t->basePicture(), x, 7), raw(after, x, 7)) << x;
    at(2010);
    EXPECT_FALSE(manager->visible());
}

// At a quarter of the time the cubic curve stands at 0.0625, the quadratic one at 0.125 and a
// straight line at 0.25: each transition's picture there tells its easing.
constexpr double CUBIC_AT_A_QUARTER = 0.0625;

TEST_F(FlatTransitionsTest, AtAQuarterOfTheirTimeTheFlatTransitionsFollowTheCubicCurve) {
    const double a = 1 - CUBIC_AT_A_QUARTER;
    play("crossFade", 1);
    at(250);
    EXPECT_TRUE(isFade(playing<CrossFadeTransition>()->basePicture(), before, after, a)) << "crossFade";
    play("ripple", 1); // 4000 ms
    at(1000);
    EXPECT_TRUE(isFade(playing<RippleTransition>()->basePicture(), before, after, a)) << "ripple";
    // Through black: the before picture at 1 - 2c, the after picture at 2 (c - 0.5).
    play("fadeToBlack", 1);
    // The curve stands at 0.0625 here, so the before picture has 1 - 0.125 = 0.875 of its
    // strength.
    at(250);
    EXPECT_TRUE(isFade(playing<FadeToBlackTransition>()->basePicture(), before, nullptr, 1 - 2 * CUBIC_AT_A_QUARTER))
        << "fadeToBlack, first half";
    at(750);
    // At three quarters the curve is at 0.9375, and 2 x (0.9375 - 0.5) = 0.875. That equals the
    // factor of the first half, so the same expression serves for both.
    EXPECT_TRUE(isFade(playing<FadeToBlackTransition>()->basePicture(), after, nullptr, 1 - 2 * CUBIC_AT_A_QUARTER))
        << "fadeToBlack, second half";
    // Both panes slid by 0.0625 of W/2 - 2 = 2.875 pixels, whole pixels taken.
    play("slideLeftSplit");
    at(500);
    const auto base = playing<SlideLeftSplitTransition>()->basePicture();
    // 0.0625 x 46 = 2.875 is cut down to 2, not rounded to 3.
    const int half = W / 2, shift = 2;
    for (int y = 0; y < H; y += 5) {
        SCOPED_TRACE(y);
        // x runs to 43, whose source is old column 45. Column 44 is the first to show the new
        // half, which is checked after the loop.
        for (int x = 0; x < half - 2 - shift; ++x) {
            ASSERT_EQ(raw(base, x, y), raw(before, x + shift, y)) << x;
            ASSERT_EQ(raw(base, half + 1 + x, y), raw(before, half + 1 + x + shift, y)) << x;
        }
        EXPECT_EQ(raw(base, half - 2 - shift, y), raw(after, 0, y)) << "the new half follows in";
        EXPECT_EQ(raw(base, W - 1 - shift, y), raw(after, half + 1, y));
    }
}

TEST_F(FlatTransitionsTest, RippleDisturbsAtRandomOnlyInTheFirstTenthAndAtThePointerThroughout) {
    // One disturbance per frame falls at random during the first tenth, and one more follows the
    // pointer while it is over the picture. At (30, 20) that gives 2 and then 1; the two positions
    // outside give 1 and then 0.
    struct Case {
        double mouseX, mouseY;
        int early, late; // disturbances per frame while t < 0.1 and after
    } cases[] = {{30, 20, 2, 1}, {5000, 5000, 1, 0}, {-40, 30, 1, 0}};
    for (auto c : cases) {
        SCOPED_TRACE("pointer at " + std::to_string(c.mouseX));
        stage().mouseMove(c.mouseX, c.mouseY);
        play("ripple", 0.5); // 2000 ms: the first tenth ends at 200 ms
        auto* t = playing<RippleTransition>();
        at(100);
        // The counter keeps growing while the ripple runs, so only the difference between two
        // moments is compared.
        int count = t->ripple()->disturbances();
        at(150);
        // The 50 ms hold five frames of 10 ms, so the pointer inside the picture gives 10
        // disturbances and one outside gives 5.
        EXPECT_EQ(t->ripple()->disturbances() - count, 5 * c.early);
        at(300);
        count = t->ripple()->disturbances();
        at(400);
        EXPECT_EQ(t->ripple()->disturbances() - count, 10 * c.late);
    }
}

TEST_F(FlatTransitionsTest, RippleWeakensAtOnceAfterThreeQuartersAndIsGoneAtNineTenths) {
    play("ripple", 1); // 4000 ms
    auto* t = playing<RippleTransition>();
    // At exactly 3000 ms the factor is still 1. After that the values follow 4 x (0.9 - t): at
    // 3010 ms t is 0.7525, which gives 0.59, and at 3600 ms it reaches 0.
    struct Case {
        double ms, factor;
    } cases[] = {{100, 1}, {2990, 1}, {3000, 1}, {3010, 0.59}, {3200, 0.4}, {3400, 0.2}, {3600, 0}, {3900, 0}};
    for (auto c : cases) {
        at(c.ms);
        EXPECT_NEAR(t->ripple()->displayFactor(), c.factor, 1e-9) << c.ms;
    }
    // The fade goes on meanwhile, down to the after picture.
    at(4000);
    EXPECT_TRUE(near(raw(t->basePicture(), 50, 10), raw(after, 50, 10), 1));
}

TEST_F(FlatTransitionsTest, RippleReleasesItsWaterBeforeTheHandlersSoThatOneMayStartAnother) {
    // A hundredth of 4000 ms is 40 ms, so at(50) below is past the end and runs the complete
    // handlers.
    play("ripple", 0.01);
    auto* t = playing<RippleTransition>();
    bool sawWater = true;
    // The handler starts the next ripple only if the old water is gone. If the release came after
    // the handlers, it would take away the water of the newly started ripple.
    manager->addCompleteHandler([&](const runtime::events::Event*) {
        sawWater = t->ripple() != nullptr;
        if (!sawWater) play("ripple", 1);
    });
    at(50);
    EXPECT_FALSE(sawWater);
    ASSERT_NE(t->ripple(), nullptr) << "the ripple the handler started";
    EXPECT_TRUE(t->ripple()->running());
    // Finishing the first run must not mark the manager as idle once a handler has started
    // another.
    EXPECT_TRUE(manager->playing());
}

TEST_F(FlatTransitionsTest, OnlyTheCrossFadeSmoothsItsPicture) {
    struct Case {
        const char* name;
        bool smoothing;
    } cases[] = {{"crossFade", true}, {"fadeToBlack", false}, {"slideLeftSplit", false}, {"ripple", false}};
    for (auto c : cases) {
        play(c.name);
        // The four classes differ, so the check goes through their common base; the cast gives
        // null if a name ever leads to a transition that is not flat.
        auto* t = dynamic_cast<FlatTransition*>(manager->playingTransition());
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->baseLayer()->smoothing(), c.smoothing) << c.name;
        EXPECT_EQ(t->baseLayer()->parent(), manager.get());
    }
}

} // namespace
} // namespace engine::transitions::test
