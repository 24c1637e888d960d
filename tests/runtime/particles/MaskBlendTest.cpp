// The tinted mask blend: every pixel is the premultiplied colour times the coverage over what
// was there, rounded per channel, whatever the row length (the wide path and the single pixels
// it leaves at a row's end), and nothing outside the clip changes.
#include "runtime/particles/MaskBlend.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace runtime::particles;

namespace {

uint32_t div255(uint32_t v) { return (v + 127) / 255; }

// x * f / 255, rounded to nearest.
uint32_t mul(uint32_t x, uint32_t f) { return uint32_t(std::lround(double(x) * f / 255.0)); }

// OVER of one premultiplied source pixel (colour times coverage) on a premultiplied pixel.
uint32_t expected(uint32_t a, uint32_t r, uint32_t g, uint32_t b, uint32_t coverage, uint32_t d) {
    const uint32_t pa = a, pr = div255(r * a), pg = div255(g * a), pb = div255(b * a);
    const uint32_t sa = mul(pa, coverage), sr = mul(pr, coverage), sg = mul(pg, coverage), sb = mul(pb, coverage);
    const uint32_t k = 255 - sa;
    return ((sa + mul(d >> 24, k)) << 24) | ((sr + mul((d >> 16) & 255, k)) << 16) |
           ((sg + mul((d >> 8) & 255, k)) << 8) | (sb + mul(d & 255, k));
}

// A random premultiplied pixel.
uint32_t premultiplied(std::mt19937& random) {
    const uint32_t a = random() % 256;
    auto c = [&] { return a ? uint32_t(random() % (a + 1)) : 0u; };
    return (a << 24) | (c() << 16) | (c() << 8) | c();
}

} // namespace

TEST(MaskBlendTest, EveryPixelIsTheRoundedOverOfTheTintedCoverage) {
    std::mt19937 random(7);
    // Widths below, at and past the four pixels the wide path takes, with odd ends.
    for (int width : {1, 3, 4, 5, 8, 13, 31}) {
        ParticleImage::Mask mask;
        mask.width = mask.stride = width;
        mask.height = 3;
        mask.coverage.resize(size_t(width) * 3);
        for (auto& c : mask.coverage) c = uint8_t(random() % 4 == 0 ? (random() % 2) * 255 : random() % 256);
        mask.first.assign(3, 0);
        mask.last.assign(3, uint16_t(width));
        for (auto colour : {std::array<double, 4>{255, 255, 255, 255}, std::array<double, 4>{38, 200, 90, 10},
                            std::array<double, 4>{128.4, 0, 255, 17}}) {
            const int stridePixels = width + 2;
            std::vector<uint32_t> pixels(size_t(stridePixels) * 5);
            for (auto& p : pixels) p = premultiplied(random);
            const std::vector<uint32_t> before = pixels;
            // The mask's top-left corner at pixel (1, 1); the clip leaves the border untouched.
            MaskBlend::over(mask, 1, 1, colour[0], colour[1], colour[2], colour[3],
                            reinterpret_cast<uint8_t*>(pixels.data()), stridePixels * 4, PixelClip{1, 1, width + 1, 4});
            const auto a = uint32_t(std::lround(colour[0])), r = uint32_t(std::lround(colour[1])),
                       g = uint32_t(std::lround(colour[2])), b = uint32_t(std::lround(colour[3]));
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < stridePixels; x++) {
                    const size_t i = size_t(y) * size_t(stridePixels) + size_t(x);
                    const bool inside = x >= 1 && x <= width && y >= 1 && y <= 3;
                    const uint32_t want =
                        inside ? expected(a, r, g, b, mask.coverage[size_t(y - 1) * size_t(width) + size_t(x - 1)],
                                          before[i])
                               : before[i];
                    ASSERT_EQ(pixels[i], want) << "width " << width << " at " << x << "," << y;
                }
        }
    }
}

TEST(MaskBlendTest, TheClipCutsRowsAndColumns) {
    ParticleImage::Mask mask;
    mask.width = mask.stride = 9;
    mask.height = 9;
    mask.cx = mask.cy = 4;
    mask.coverage.assign(81, 255);
    mask.first.assign(9, 0);
    mask.last.assign(9, 9);
    std::vector<uint32_t> pixels(16 * 16, 0);
    // Centred at (2, 2): the mask reaches from -2 to 6; the clip keeps [1, 5) by [0, 3).
    MaskBlend::over(mask, 2, 2, 255, 255, 0, 0, reinterpret_cast<uint8_t*>(pixels.data()), 16 * 4,
                    PixelClip{1, 0, 5, 3});
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            EXPECT_EQ(pixels[size_t(y) * 16 + size_t(x)], x >= 1 && x < 5 && y < 3 ? 0xFFFF0000u : 0u) << x << "," << y;
}
