// The water-ripple effect over a display layer: what the layer shows, how disturbances raise
// the surface and spread and die out, the display factor, and stopping.
#include "tests/support/RuntimeFixture.h"

#include "runtime/bitmap/WaterRipple.h"
#include "runtime/display/Bitmap.h"

using namespace runtime;
using bitmap::BitmapData;
using bitmap::WaterRipple;

namespace {

class WaterRippleTest : public runtime::testing::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Every pixel tells its place; the bottom rows are transparent.
        picture = std::make_shared<BitmapData>(W, H, true, 0);
        // Rows 60 to 63 stay at 0. The largest channel values are 79 * 3 = 237 and 59 * 3 = 177,
        // so neither spills into the next channel.
        for (int y = 0; y < H - 4; y++)
            for (int x = 0; x < W; x++)
                picture->setPixel32(x, y, 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 3) << 8);
        layer = std::make_shared<display::Bitmap>(picture);
        stage().addChild(layer);
    }

    // Pixels of the picture the layer shows now that differ from the source picture.
    int displaced() {
        // Source pixels are either opaque or fully clear, so both read back exactly and any
        // difference counts as displacement.
        int n = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) n += layer->bitmapData()->getPixel32(x, y) != picture->getPixel32(x, y);
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) loop().nextFrame();
    }

    static constexpr int W = 80, H = 64;
    bitmap::BitmapDataPtr picture;
    std::shared_ptr<display::Bitmap> layer;
};

TEST_F(WaterRippleTest, TheLayerShowsItsPictureUntilTheFirstFrameThenTheDisplacedOne) {
    WaterRipple ripple(layer, 20, 16);
    // Compares the pointers: before a frame has run, the layer still holds the very same picture
    // object.
    EXPECT_EQ(layer->bitmapData(), picture);
    frames(1);
    // From the first frame on the layer holds another picture, even though its pixels are still
    // equal.
    EXPECT_NE(layer->bitmapData(), picture);
    EXPECT_EQ(displaced(), 0) << "still water shows the picture as it is";
    ripple.disturb(40, 32, 30, 1);
    frames(2);
    EXPECT_GT(displaced(), 0);
    EXPECT_EQ(layer->bitmapData()->getPixel32(2, 62), 0u) << "transparent stays transparent";
    EXPECT_EQ(layer->bitmapData()->getPixel32(0, 0), picture->getPixel32(0, 0)) << "far from the disturbance";
}

TEST_F(WaterRippleTest, WavesSpreadOutAndDieOut) {
    WaterRipple ripple(layer, 20, 16);
    ripple.disturb(16, 16, 10, 1);
    EXPECT_GT(ripple.heightAt(16, 16), 0);
    // No frame has run yet, so the disturbance has not left its own surroundings.
    EXPECT_EQ(ripple.heightAt(64, 48), 0);
    bool reached = false;
    for (int i = 0; i < 10 && !reached; i++) {
        frames(1);
        reached = ripple.heightAt(64, 48) != 0;
    }
    EXPECT_TRUE(reached) << "the wave travels across the grid";
    // The waves must settle to exactly 0, not merely to something small, or the checks below fail.
    frames(400);
    for (double x : {0.0, 16.0, 40.0, 64.0, 79.0}) EXPECT_EQ(ripple.heightAt(x, 32), 0) << x;
    EXPECT_EQ(displaced(), 0);
}

TEST_F(WaterRippleTest, OnlyThePartOfADisturbanceInsideTheLayerCounts) {
    WaterRipple ripple(layer, 20, 16);
    struct Case {
        double x, y, size;
        bool reaches;
    } cases[] = {{-100, -100, 30, false}, {W + 20, 10, 30, false}, {-10, 10, 30, true},
                 {40, 70, 30, true},      {40, 32, 4, true},       {40, 32, 0, false}};
    // Size is the full width around the centre. At x = -10, size 30 spans -25 to 5 and reaches the
    // layer; at x = W + 20 = 100 it spans 85 to 115 and misses the 80 columns. The running count
    // therefore goes 0, 0, 1, 2, 3, 3.
    int count = 0;
    for (auto c : cases) {
        ripple.disturb(c.x, c.y, c.size, 1);
        count += c.reaches;
        EXPECT_EQ(ripple.disturbances(), count) << c.x << "," << c.y << " size " << c.size;
    }
    // No frame has run since the disturbances, so their heights still stand where they were
    // raised.
    EXPECT_GT(ripple.heightAt(0, 16), 0) << "the part over the left edge";
    EXPECT_GT(ripple.heightAt(40, 63), 0) << "the part over the bottom edge";
}

TEST_F(WaterRippleTest, DisplayFactorScalesTheDisplacementDownToNone) {
    WaterRipple ripple(layer, 20, 16);
    EXPECT_EQ(ripple.displayFactor(), 1);
    ripple.disturb(40, 32, 30, 1);
    frames(3);
    // Taken at the full factor as the reference for the next frame, which differs by one step of
    // the waves as well as by the factor.
    int full = displaced();
    ripple.setDisplayFactor(0.3);
    frames(1);
    EXPECT_LT(displaced(), full);
    ripple.setDisplayFactor(0);
    frames(1);
    EXPECT_EQ(displaced(), 0) << "waves still run, but nothing moves";
    // The height is not zero, so the still picture comes from the factor and not from waves that
    // have died out.
    EXPECT_NE(ripple.heightAt(40, 32), 0);
    // Values above 1 are cut to 1.
    ripple.setDisplayFactor(7);
    EXPECT_EQ(ripple.displayFactor(), 1);
}

TEST_F(WaterRippleTest, StopGivesThePictureBackAndEndsAllWork) {
    // Held by pointer so that the destructor can be run in the middle of the test.
    auto ripple = std::make_unique<WaterRipple>(layer, 20, 16);
    ripple->disturb(40, 32, 30, 1);
    frames(2);
    ripple->stop();
    EXPECT_FALSE(ripple->running());
    EXPECT_EQ(layer->bitmapData(), picture);
    ripple->disturb(40, 32, 30, 1);
    // The count stays at the one from before the stop: a stopped ripple ignores disturbances.
    EXPECT_EQ(ripple->disturbances(), 1);
    // Further frames must not put a displaced picture back on the layer.
    frames(2);
    EXPECT_EQ(layer->bitmapData(), picture);
    ripple.reset(); // a second stop, from the destructor, changes nothing
    EXPECT_EQ(layer->bitmapData(), picture);

    // A layer without a picture is refused when the ripple is made.
    auto empty = std::make_shared<display::Bitmap>();
    EXPECT_THROW(WaterRipple(empty, 20, 16), std::invalid_argument);
    EXPECT_THROW(WaterRipple(layer, 20, 1), std::invalid_argument);
}

} // namespace
