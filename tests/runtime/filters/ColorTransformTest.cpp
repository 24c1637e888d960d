// Colour transforms of display objects: multipliers and offsets per channel on what the object
// draws, clamping, and their place after the object's filters.
#include "tests/runtime/filters/FilterFixture.h"

#include "runtime/filters/DropShadowFilter.h"

namespace runtime::filters::test {
namespace {

// One row of the table. Fields of the transform that a row does not name keep their defaults, and
// the "identity" row shows that those defaults change nothing.
struct TransformCase {
    const char* name;
    ColorTransform transform;
    uint32_t expected; // the red square's new colour over white
};
// GoogleTest finds this by the argument's namespace and prints the row's name in a failure instead
// of its raw bytes.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class ColorTransformTest : public FilterFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(ColorTransformTest, ChannelsAreMultipliedThenOffsetAndClamped) {
    auto s = square(100, 100, 20, 20);
    s->setColorTransform(GetParam().transform);
    uint32_t got = pixel(110, 110), want = GetParam().expected;
    // Channels are compared one by one with a tolerance of 1, because half of 255 is 127.5 and may
    // land on 127 or 128.
    for (int shift : {16, 8, 0}) EXPECT_NEAR(int((got >> shift) & 255), int((want >> shift) & 255), 1) << shift;
    // This point lies outside the square, so an offset such as green +255 must not colour the
    // empty area around it.
    EXPECT_EQ(pixel(90, 90), 0xFFFFFFu);
}

// In "clamped", red 255 + 200 stops at 255 and blue 0 - 50 stops at 0. In "halfAlpha", green and
// blue come from the white stage at half weight, 127.5, hence 0x80.
INSTANTIATE_TEST_SUITE_P(Channels, ColorTransformTest,
                         ::testing::Values(TransformCase{"identity", {}, 0xFF0000},
                                           TransformCase{
                                               "redToGreen", {.redMultiplier = 0, .greenOffset = 255}, 0x00FF00},
                                           TransformCase{"halfRed", {.redMultiplier = 0.5}, 0x800000},
                                           TransformCase{"clamped", {.redOffset = 200, .blueOffset = -50}, 0xFF0000},
                                           TransformCase{"transparent", {.alphaMultiplier = 0}, 0xFFFFFF},
                                           TransformCase{"halfAlpha", {.alphaMultiplier = 0.5}, 0xFF8080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterFixture, TheTransformAppliesAfterTheFiltersAndGoesBackToPlainDrawing) {
    auto s = square(100, 100, 20, 20);
    s->setFilters({std::make_shared<DropShadowFilter>(10, 90, 0x0000FF, 1, 0, 0, 1, 1)});
    // Red (255, 0, 0) and the blue shadow (0, 0, 255) both become (0, 255, 0). Were the transform
    // applied before the filter, the shadow would stay blue.
    s->setColorTransform({.redMultiplier = 0, .blueMultiplier = 0, .greenOffset = 255});
    EXPECT_EQ(pixel(110, 110), 0x00FF00u);
    EXPECT_EQ(pixel(110, 125), 0x00FF00u); // the shadow is tinted too
    s->setColorTransform({});
    s->setFilters({});
    EXPECT_EQ(pixel(110, 110), 0xFF0000u);
    EXPECT_EQ(pixel(110, 125), 0xFFFFFFu);
}

} // namespace
} // namespace runtime::filters::test
