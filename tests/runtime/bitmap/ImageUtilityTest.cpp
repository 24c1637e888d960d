// The image utility's four resize styles (output size, placement, margins, overflow) and its
// cut of a rectangle out of a picture.
#include "tests/support/RuntimeFixture.h"

#include "runtime/bitmap/ImageUtility.h"

using runtime::bitmap::BitmapData;
using runtime::bitmap::ImageUtility;
using runtime::bitmap::ResizeStyle;

namespace {

class ImageUtilityTest : public runtime::testing::RuntimeFixture {};

TEST_F(ImageUtilityTest, EachStyleGivesItsSizeAndPlacement) {
    // 200 by 100: red left half, blue right half.
    BitmapData picture(200, 100, true, 0xFF0000FF);
    picture.fillRect({0, 0, 100, 100}, 0xFFFF0000);
    const uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, CLEAR = 0;
    struct Case {
        const char* name;
        double width, height;
        int outWidth, outHeight;
        // Pixels at (2, mid), (out - 3, mid) and (mid, 2).
        uint32_t left, right, top;
    } cases[] = {
        {"constrainProportions", 100, 100, 100, 50, RED, BLUE, RED},
        {"constrainProportions", 1000, 150, 300, 150, RED, BLUE, RED},
        {"center", 100, 100, 100, 100, RED, BLUE, CLEAR},
        {"crop", 100, 100, 100, 100, RED, BLUE, RED},
        {"stretch", 100, 100, 100, 100, RED, BLUE, RED},
    };
    // Constraining takes the smaller scale: min(100 / 200, 100 / 100) = 0.5 gives 100 by 50, and
    // min(1000 / 200, 150 / 100) = 1.5 gives 300 by 150. Centring uses the same 0.5 but keeps the
    // 100 by 100 output, leaving 25 clear rows above and below, hence CLEAR at the top. Cropping
    // takes the larger scale, 1, and fills the output.
    for (const Case& c : cases) {
        auto style = ImageUtility::styleFromName(c.name);
        ASSERT_TRUE(style) << c.name;
        auto out = ImageUtility::resize(&picture, c.width, c.height, *style);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(out->width(), c.outWidth) << c.name;
        EXPECT_EQ(out->height(), c.outHeight) << c.name;
        // A quarter of the way across lies in the red half, well away from the seam between the
        // colours.
        const int midY = c.outHeight / 2, midX = c.outWidth / 4;
        EXPECT_EQ(out->getPixel32(2, midY), c.left) << c.name;
        EXPECT_EQ(out->getPixel32(c.outWidth - 3, midY), c.right) << c.name;
        EXPECT_EQ(out->getPixel32(midX, 2), c.top) << c.name;
    }
    // The crop keeps the middle: a quarter of each half is cut off.
    auto crop = ImageUtility::resize(&picture, 100, 100, ResizeStyle::Crop);
    // With 50 columns cut from the left, x 45 shows source column 95 and x 55 shows column 105,
    // either side of the seam at 100.
    EXPECT_EQ(crop->getPixel32(45, 50), RED);
    EXPECT_EQ(crop->getPixel32(55, 50), BLUE);
    EXPECT_FALSE(ImageUtility::styleFromName("fit"));
}

TEST_F(ImageUtilityTest, NothingIsMadeFromNothingOrIntoNoSize) {
    BitmapData picture(20, 10, true, 0xFFFFFFFF);
    EXPECT_FALSE(ImageUtility::resize(nullptr, 10, 10, ResizeStyle::Stretch));
    EXPECT_FALSE(ImageUtility::resize(&picture, 0, 10, ResizeStyle::Stretch));
    // NaN compares false with everything, so a plain test for sizes of zero or less would let it
    // through.
    EXPECT_FALSE(ImageUtility::resize(&picture, std::nan(""), 10, ResizeStyle::Center));
    // A height of 0.4 comes to less than one pixel.
    EXPECT_FALSE(ImageUtility::resize(&picture, 10, 0.4, ResizeStyle::ConstrainProportions));
    BitmapData empty(0, 0);
    EXPECT_FALSE(ImageUtility::resize(&empty, 10, 10, ResizeStyle::Crop));
}

TEST_F(ImageUtilityTest, ACutCopiesTheRectangleAndLeavesWhatLiesOutsideTransparent) {
    BitmapData picture(50, 50, true, 0xFF00FF00);
    picture.setPixel32(10, 20, 0xFFFF0000);
    // The picture has only 40 columns from x 10 on, so columns 0 to 39 of the cut are copied and
    // 40 to 59 stay clear.
    auto cut = ImageUtility::crop(picture, {10, 20, 60, 5});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width(), 60);
    EXPECT_EQ(cut->height(), 5);
    EXPECT_EQ(cut->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(cut->getPixel32(39, 4), 0xFF00FF00u);
    EXPECT_EQ(cut->getPixel32(40, 0), 0u);
    EXPECT_FALSE(ImageUtility::crop(picture, {0, 0, 0, 5}));
}

} // namespace
