// The box blur of one 8-bit plane: the box of a blur amount, the mean it takes, transparent
// surroundings, full planes staying full, and the vector path against a plain reference.
#include "runtime/filters/BoxBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace runtime::filters::test {
namespace {

// The same box model written plainly: one pass along x or y of radius r, zero outside.
std::vector<uint8_t> referencePass(const std::vector<uint8_t>& in, int w, int h, int r, bool alongX) {
    const int window = 2 * r + 1;
    const uint32_t mul = uint32_t((65536 + window - 1) / window);
    std::vector<uint8_t> out(in.size());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint32_t sum = 0;
            for (int k = -r; k <= r; k++) {
                int xx = alongX ? x + k : x, yy = alongX ? y : y + k;
                if (xx >= 0 && xx < w && yy >= 0 && yy < h) sum += in[size_t(yy) * size_t(w) + size_t(xx)];
            }
            out[size_t(y) * size_t(w) + size_t(x)] = uint8_t((sum * mul) >> 16);
        }
    return out;
}

TEST(BoxBlurTest, BoxRadiusOfABlurAmount) {
    struct Case {
        double amount;
        int radius;
    } cases[] = {{NAN, 0}, {-3, 0}, {0, 0}, {1.9, 0}, {2, 1}, {5, 2}, {6, 3}, {254, 127}, {1e9, 127}, {INFINITY, 127}};
    for (auto c : cases) EXPECT_EQ(BoxBlur::radiusFor(c.amount), c.radius) << c.amount;
}

TEST(BoxBlurTest, OnePixelSpreadsEvenlyIntoTransparentSurroundings) {
    const int w = 9, h = 9;
    std::vector<uint8_t> plane(w * h, 0);
    plane[4 * w + 4] = 255;
    BoxBlur().blur(plane.data(), w, h, w, 1, 1, 1);
    // A 3x3 box: 255 / 9 in each of the nine pixels around the centre (rounded up per pass).
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            bool inBox = std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1;
            EXPECT_NEAR(plane[y * w + x], inBox ? 28 : 0, 1) << x << "," << y;
        }
}

TEST(BoxBlurTest, AFullPlaneStaysFullAndAnEdgeFadesOutward) {
    const int w = 40, h = 40;
    std::vector<uint8_t> full(w * h, 255);
    BoxBlur().blur(full.data(), w, h, w, 5, 5, 3);
    // Inside, at more than three radii from the edges, nothing is lost.
    EXPECT_EQ(full[20 * w + 20], 255);
    // At the plane's own edge the transparent surroundings pull it down.
    EXPECT_LT(full[0], 255);
    EXPECT_GT(full[0], 0);
}

TEST(BoxBlurTest, MatchesThePlainReferenceForOddWidthsAndStrides) {
    // Widths around the 16-pixel vector steps, a stride wider than the plane.
    for (int w : {1, 15, 16, 17, 37, 64}) {
        const int h = 23, stride = w + 5;
        std::mt19937 rng{unsigned(w)};
        std::vector<uint8_t> data(size_t(stride) * h, 0), plain(size_t(w) * h);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) data[size_t(y) * stride + x] = plain[size_t(y) * w + x] = uint8_t(rng() & 255);
        for (int p = 0; p < 3; p++) plain = referencePass(plain, w, h, 2, true);
        for (int p = 0; p < 3; p++) plain = referencePass(plain, w, h, 4, false);
        BoxBlur().blur(data.data(), w, h, stride, 2, 4, 3);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                ASSERT_EQ(data[size_t(y) * stride + x], plain[size_t(y) * w + x])
                    << "w " << w << " at " << x << "," << y;
        // The bytes between the plane's rows are not touched.
        for (int y = 0; y < h; y++)
            for (int x = w; x < stride; x++) ASSERT_EQ(data[size_t(y) * stride + x], 0);
    }
}

TEST(BoxBlurTest, NoPassesOrNoRadiusLeaveThePlane) {
    std::vector<uint8_t> plane = {0, 255, 0, 255};
    BoxBlur b;
    b.blur(plane.data(), 4, 1, 4, 3, 3, 0);
    b.blur(plane.data(), 4, 1, 4, 0, 0, 3);
    EXPECT_EQ(plane, (std::vector<uint8_t>{0, 255, 0, 255}));
}

} // namespace
} // namespace runtime::filters::test
