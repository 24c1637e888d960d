// Pixel operations between pictures: copies that keep alpha, blends, fills, alpha factors, and
// the fused fades, which must give the pixels of the separate steps they replace.
#include "tests/support/RuntimeFixture.h"

#include "runtime/bitmap/Compositor.h"

#include <cstdlib>

using namespace runtime;
using bitmap::BitmapData;
using bitmap::Compositor;
using bitmap::PixmanImage;
using geom::Rect;
using runtime::testing::channel;

namespace {

// A picture whose stored (premultiplied) pixels are given row by row.
std::unique_ptr<PixmanImage> image(int w, int h, std::initializer_list<uint32_t> premultiplied = {}) {
    auto img = std::make_unique<PixmanImage>(std::make_shared<BitmapData>(w, h, true, 0));
    img->beginAccess();
    int i = 0;
    for (uint32_t p : premultiplied) {
        img->pixels()[(i / w) * img->stride() + i % w] = p;
        i++;
    }
    img->endAccess();
    return img;
}

uint32_t at(PixmanImage& img, int x, int y) {
    img.beginAccess();
    return img.pixels()[y * img.stride() + x];
}

// Every channel within `tolerance`.
::testing::AssertionResult near(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {24, 16, 8, 0})
        if (std::abs(channel(got, shift) - channel(want, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not within " << std::dec
                                                 << tolerance << " of " << std::hex << "0x" << want;
    return ::testing::AssertionSuccess();
}

class CompositorTest : public runtime::testing::RuntimeFixture {
protected:
    Compositor compositor;
};

TEST_F(CompositorTest, CopyReplacesAlphaIncludedAndClipsToBothPictures) {
    auto src = image(3, 2,
                     {0x80400000, 0x00000000, 0xFF0000FF, //
                      0x11111111, 0x22222222, 0x33333333});
    auto dst = image(4, 3);
    compositor.fill(*dst, {0, 0, 4, 3}, bitmap::Argb{0xFF00FF00});
    // Starts left of the source and runs past both pictures' edges.
    compositor.copy(*dst, *src, Rect{-1, 0, 10, 10}, {1, 1});
    EXPECT_EQ(at(*dst, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(at(*dst, 1, 1), 0xFF00FF00u) << "the column left of the source copies nothing";
    EXPECT_EQ(at(*dst, 2, 1), 0x80400000u);
    EXPECT_EQ(at(*dst, 3, 1), 0x00000000u) << "transparent pixels replace, they do not blend";
    EXPECT_EQ(at(*dst, 2, 2), 0x11111111u);
    // Fractions of a rectangle are dropped.
    auto one = image(4, 3);
    compositor.copy(*one, *src, Rect{2.9, 0.5, 1.9, 1.2}, {0.7, 1.99});
    EXPECT_EQ(at(*one, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(at(*one, 1, 1), 0u);
    EXPECT_EQ(at(*one, 0, 2), 0u);
}

TEST_F(CompositorTest, BlendDrawsOverWithAnAlphaFactor) {
    auto src = image(2, 1, {0xFF804020, 0x80400000});
    auto dst = image(2, 1, {0xFF0000FF, 0xFF0000FF});
    compositor.blend(*dst, *src, {0, 0, 2, 1}, {0, 0});
    EXPECT_EQ(at(*dst, 0, 0), 0xFF804020u);
    EXPECT_TRUE(near(at(*dst, 1, 0), 0xFF40007F, 1)) << "half opaque red over blue";

    auto faded = image(1, 1, {0xFF0000FF});
    auto white = image(1, 1, {0xFFFFFFFF});
    compositor.blend(*faded, *white, {0, 0, 1, 1}, {0, 0}, 0.25);
    EXPECT_TRUE(near(at(*faded, 0, 0), 0xFF4040FF, 1));
    compositor.blend(*faded, *white, {0, 0, 1, 1}, {0, 0}, 0);
    EXPECT_TRUE(near(at(*faded, 0, 0), 0xFF4040FF, 1)) << "a factor of 0 draws nothing";
}

TEST_F(CompositorTest, FillAndAlphaMultiplyKeepToTheirArea) {
    auto img = image(3, 1);
    compositor.fill(*img, {0, 0, 3, 1}, bitmap::Argb{0x80FF0000});
    EXPECT_TRUE(near(at(*img, 1, 0), 0x80800000, 1)) << "stored premultiplied";
    compositor.multiplyAlpha(*img, {1, 0, 5, 1}, 0.5);
    EXPECT_TRUE(near(at(*img, 0, 0), 0x80800000, 1));
    EXPECT_TRUE(near(at(*img, 1, 0), 0x40400000, 1));
    EXPECT_TRUE(near(at(*img, 2, 0), 0x40400000, 1));

    PixmanImage opaque(std::make_shared<BitmapData>(1, 1, false, 0));
    compositor.fill(opaque, {0, 0, 1, 1}, bitmap::Argb{0x00FF0000});
    EXPECT_EQ(at(opaque, 0, 0), 0xFFFF0000u) << "an opaque picture ignores the fill's alpha";
}

// The fused fades against the steps they stand for. Rows of 15 pixels run through every path
// of the kernels (eight at a time, four at a time, one at a time); the first row's pictures on
// top are opaque, which has paths of its own.
TEST_F(CompositorTest, FusedFadesGiveThePixelsOfTheSeparateSteps) {
    const uint32_t unders[] = {0xFF102030, 0xFFFFFFFF, 0x00000000, 0x80402010, 0xFF000000, 0x40404040, 0xFF7F7F7F};
    const uint32_t opaqueOvers[] = {0xFFF0E0D0, 0xFF000000, 0xFF808080, 0xFF123456, 0xFFFFFFFF};
    const uint32_t mixedOvers[] = {0xFFF0E0D0, 0x00000000, 0x80800000, 0x20202020, 0xC0A08060, 0xFF000000};
    const int n = 15;
    const Rect all{0, 0, n, 2};
    auto under = image(n, 2), over = image(n, 2);
    under->beginAccess();
    for (int i = 0; i < n; i++) {
        under->pixels()[i] = under->pixels()[under->stride() + i] = unders[i % 7];
        over->pixels()[i] = opaqueOvers[i % 5];
        over->pixels()[over->stride() + i] = mixedOvers[i % 6];
    }
    under->endAccess();
    for (double alpha : {0.0, 0.25, 0.5, 0.7, 1.0}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        // copy under, fade a copy of over, blend it on top
        auto reference = image(n, 2), fade = image(n, 2);
        compositor.copy(*reference, *under, all, {0, 0});
        compositor.copy(*fade, *over, all, {0, 0});
        compositor.multiplyAlpha(*fade, all, alpha);
        compositor.blend(*reference, *fade, all, {0, 0});
        auto fused = image(n, 2);
        compositor.fadeOver(*fused, *under, *over, alpha);
        // black, then the faded picture over it
        auto blackReference = image(n, 2);
        compositor.fill(*blackReference, all, bitmap::Argb{0xFF000000});
        compositor.blend(*blackReference, *fade, all, {0, 0});
        auto overBlack = image(n, 2);
        compositor.fadeOverBlack(*overBlack, *over, alpha);
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < n; x++) {
                EXPECT_TRUE(near(at(*fused, x, y), at(*reference, x, y), 1)) << "pixel " << x << "," << y;
                EXPECT_TRUE(near(at(*overBlack, x, y), at(*blackReference, x, y), 1)) << "pixel " << x << "," << y;
            }
    }
    // In place: the destination may be the picture underneath.
    compositor.fadeOver(*under, *under, *over, 1.0);
    EXPECT_EQ(at(*under, 1, 0), 0xFF000000u);
}

TEST_F(CompositorTest, CopyOverBlackIsFillingBlackAndBlending) {
    auto src = image(3, 1, {0x80400000, 0x00000000, 0xFF123456});
    auto dst = image(3, 1, {0x11111111, 0x22222222, 0x33333333});
    compositor.copyOverBlack(*dst, *src, {0, 0, 3, 1}, {0, 0});
    EXPECT_EQ(at(*dst, 0, 0), 0xFF400000u);
    EXPECT_EQ(at(*dst, 1, 0), 0xFF000000u);
    EXPECT_EQ(at(*dst, 2, 0), 0xFF123456u);
}

} // namespace
