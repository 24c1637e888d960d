// Drop shadows and glows on the stage: where the shadow falls, its colour, opacity, strength
// and blur, the kept result that moving and fading reuse, and repainting around shadows.
#include "tests/runtime/filters/FilterFixture.h"

#include "runtime/bitmap/BitmapData.h"
#include "runtime/filters/DropShadowFilter.h"
#include "runtime/filters/GlowFilter.h"

namespace runtime::filters::test {
namespace {

std::shared_ptr<DropShadowFilter> shadow(double distance, double angle, double blur = 0, uint32_t color = 0x0000FF,
                                         double alpha = 1, double strength = 1, int quality = 1) {
    return std::make_shared<DropShadowFilter>(distance, angle, color, alpha, blur, blur, strength, quality);
}

struct DirectionCase {
    const char* name;
    double angle;
    int shadowX, shadowY;     // a point only the shadow covers
    int oppositeX, oppositeY; // the same distance on the other side
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class ShadowDirectionTest : public FilterFixture, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ShadowDirectionTest, ShadowFallsAtTheDistanceInTheAngleUnderTheObject) {
    const auto& c = GetParam();
    auto s = square(100, 100, 20, 20);
    s->setFilters({shadow(10, c.angle)});
    EXPECT_EQ(pixel(110, 110), 0xFF0000u); // the object stays drawn on top
    EXPECT_EQ(pixel(c.shadowX, c.shadowY), 0x0000FFu);
    EXPECT_EQ(pixel(c.oppositeX, c.oppositeY), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Angles, ShadowDirectionTest,
                         ::testing::Values(DirectionCase{"down", 90, 110, 125, 110, 95},
                                           DirectionCase{"right", 0, 125, 110, 95, 110},
                                           DirectionCase{"left", 180, 95, 110, 125, 110},
                                           DirectionCase{"up", -90, 110, 95, 110, 125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterFixture, ShadowOpacityAndColourMixWithWhatLiesUnder) {
    auto s = square(100, 100, 20, 20);
    s->setFilters({shadow(10, 0, 0, 0x000000, 0.5)});
    EXPECT_NEAR(grey(125, 110), 128, 2); // half-black over the white stage
}

TEST_F(FilterFixture, BlurSpreadsTheShadowAndStrengthDeepensItsEdge) {
    auto weak = square(100, 100, 40, 40);
    weak->setFilters({shadow(0, 0, 10, 0x000000, 1, 1, 3)});
    auto strong = square(300, 100, 40, 40);
    strong->setFilters({shadow(0, 0, 10, 0x000000, 1, 2, 3)});
    // Three passes of a 5-pixel radius reach 15 pixels beyond the edge, fading out.
    EXPECT_LT(grey(143, 120), 200);
    EXPECT_GT(grey(143, 120), 0);
    EXPECT_LT(grey(143, 120), grey(150, 120));
    EXPECT_EQ(grey(160, 120), 255);
    EXPECT_LT(grey(343, 120), grey(143, 120));
}

TEST_F(FilterFixture, InnerAndKnockoutAreIgnored) {
    auto s = square(100, 100, 20, 20);
    auto f = std::make_shared<DropShadowFilter>(10, 90, 0x0000FF, 1, 0, 0, 1, 1);
    f->inner = true;
    f->knockout = true;
    f->hideObject = true;
    s->setFilters({f});
    EXPECT_EQ(pixel(110, 110), 0xFF0000u);
    EXPECT_EQ(pixel(110, 125), 0x0000FFu);
}

TEST_F(FilterFixture, GlowSurroundsTheObjectOnEverySide) {
    auto s = square(100, 100, 20, 20);
    s->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 6, 6, 2, 1)});
    EXPECT_EQ(pixel(110, 110), 0xFF0000u);
    for (auto [x, y] : {std::pair{98, 110}, {122, 110}, {110, 98}, {110, 122}}) {
        uint32_t p = pixel(x, y);
        EXPECT_GT(int((p >> 8) & 255), int((p >> 16) & 255)) << x << "," << y; // greener than it is red
        EXPECT_LT(int(p & 255), 255) << x << "," << y;                         // the glow lies there
    }
    EXPECT_EQ(pixel(110, 130), 0xFFFFFFu);
}

TEST_F(FilterFixture, MovingAndFadingReuseTheKeptResult) {
    auto s = square(100, 100, 20, 20);
    s->setFilters({shadow(10, 90, 4)});
    pixel(0, 0);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 1u);

    s->setPosition(300, 200);
    s->setAlpha(0.5);
    s->setVisible(false);
    pixel(0, 0);
    s->setVisible(true);
    EXPECT_EQ(pixel(110, 125), 0xFFFFFFu); // the old shadow is gone
    EXPECT_NE(pixel(310, 225), 0xFFFFFFu); // it fell at the new place, half transparent
    EXPECT_NE(pixel(310, 225), 0x0000FFu);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 1u);

    // A change of what the object draws, or of its scale, makes it anew, once.
    s->graphics().drawRect(20, 0, 10, 10);
    pixel(0, 0);
    pixel(0, 0);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 2u);
    s->setScaleX(2);
    pixel(0, 0);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 3u);
}

TEST_F(FilterFixture, AChildChangeRemakesTheParentsResult) {
    auto parent = square(100, 100, 20, 20);
    auto child = std::make_shared<display::Sprite>();
    child->graphics().beginFill(0x00FF00);
    child->graphics().drawRect(0, 0, 5, 5);
    parent->addChild(child);
    parent->setFilters({shadow(10, 90)});
    pixel(0, 0);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 1u);
    child->setX(10); // moves inside the filtered parent: the parent's picture changes
    EXPECT_EQ(pixel(112, 102), 0x00FF00u);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 2u);
    child->setAlpha(0.5);
    pixel(0, 0);
    EXPECT_EQ(display::FilteredRenderer::buildCount(), 3u);
}

TEST_F(FilterFixture, AShadowOutsideItsParentsBoundsIsRepaintedWithThatArea) {
    auto holder = std::make_shared<display::Sprite>();
    stage().addChild(holder);
    auto s = std::make_shared<display::Sprite>();
    s->setPosition(100, 100);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 20, 20);
    s->setFilters({shadow(15, 90)});
    holder->addChild(s);
    EXPECT_EQ(pixel(110, 130), 0x0000FFu);
    // Something passes over the shadow only, then leaves: the shadow is drawn again there.
    auto cover = square(105, 128, 4, 4, 0x00FF00);
    EXPECT_EQ(pixel(106, 129), 0x00FF00u);
    stage().removeChild(cover.get());
    EXPECT_EQ(pixel(106, 129), 0x0000FFu);
}

TEST_F(FilterFixture, SnapshotsOfTheTreeShowFiltersToo) {
    auto s = square(10, 10, 20, 20);
    s->setFilters({shadow(10, 90)});
    bitmap::BitmapData shot(100, 100, false, 0xFFFFFFFF);
    shot.draw(*stage().getChildAt(0), stage().getChildAt(0)->matrix());
    EXPECT_EQ(shot.getPixel32(20, 35) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(FilterFixture, ObjectsTooLargeForAFilterPictureDrawPlainly) {
    auto s = square(0, 0, 10, 10);
    s->setScale(1000); // 10000 x 10000 device pixels
    s->setFilters({shadow(10, 90, 4)});
    EXPECT_EQ(pixel(500, 300), 0xFF0000u);
}

} // namespace
} // namespace runtime::filters::test
