// Drawing a picture seen in perspective: which pixels a quad covers, and which picture pixel
// each one shows, against the exact per-pixel division.
#include "runtime/bitmap/ProjectiveBlit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using runtime::bitmap::ProjectiveBlit;
using runtime::geom::Homography;
using runtime::geom::Point;

namespace {

struct Pixels {
    int w, h;
    std::vector<uint32_t> p;
    Pixels(int w_, int h_, uint32_t fill = 0) : w(w_), h(h_), p(size_t(w_) * h_, fill) {}
    uint32_t& at(int x, int y) { return p[size_t(y) * w + x]; }
    ProjectiveBlit::Target target() { return {p.data(), w, 0, 0}; }
    ProjectiveBlit::Source source(bool smooth) const { return {p.data(), w, 0, 0, w, h, smooth}; }
    ProjectiveBlit::Box box() const { return {0, 0, w, h}; }
};

// Opaque pixels that tell their own place.
Pixels labelled(int w, int h) {
    Pixels s(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) s.at(x, y) = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    return s;
}

// The map from the picture's plane to the screen of a plane turned by `degrees` about the
// vertical line x = `hinge`, seen from `focal` pixels in front of (cx, cy).
Homography turned(double degrees, double hinge, double focal, double cx, double cy) {
    double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // space: X = hinge + (x - hinge) c, Y = y, Z = -(x - hinge) s
    Homography h;
    double xx = c, x0 = hinge - hinge * c, zx = -s, z0 = hinge * s;
    h.m[0][0] = focal * xx + cx * zx, h.m[0][1] = 0, h.m[0][2] = focal * x0 + cx * z0;
    h.m[1][0] = cy * zx, h.m[1][1] = focal, h.m[1][2] = cy * z0;
    h.m[2][0] = zx, h.m[2][1] = 0, h.m[2][2] = focal + z0;
    return h;
}

void quadOf(const Homography& h, double w, double hh, Point out[4]) {
    out[0] = h.apply({0, 0});
    out[1] = h.apply({w, 0});
    out[2] = h.apply({w, hh});
    out[3] = h.apply({0, hh});
}

TEST(ProjectiveBlitTest, AnUnturnedPlaneIsAnExactCopyNearestOrSmoothed) {
    Pixels src = labelled(37, 23);
    for (bool smooth : {false, true}) {
        Pixels dst(37, 23);
        Point q[4] = {{0, 0}, {37, 0}, {37, 23}, {0, 23}};
        ProjectiveBlit::draw(dst.target(), dst.box(), q, Homography{}, src.source(smooth));
        EXPECT_EQ(dst.p, src.p) << (smooth ? "smoothed" : "nearest");
    }
}

TEST(ProjectiveBlitTest, ShowsThePixelThatTheExactDivisionPicks) {
    const int W = 160, H = 100;
    Pixels src = labelled(W, H);
    for (double degrees : {20.0, 55.0, 130.0, -70.0}) {
        SCOPED_TRACE(degrees);
        Homography toScreen = turned(degrees, 60, 300, 80, 50), toSource;
        ASSERT_TRUE(toScreen.inverted(toSource));
        Point q[4];
        quadOf(toScreen, W, H, q);
        Pixels dst(W, H);
        ProjectiveBlit::draw(dst.target(), dst.box(), q, toSource, src.source(false));
        int checked = 0, off = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                Point s = toSource.apply({x + 0.5, y + 0.5});
                bool inside = s.x >= 0 && s.x < W && s.y >= 0 && s.y < H;
                double edge = std::min({std::fabs(s.x - std::round(s.x)), std::fabs(s.y - std::round(s.y))});
                if (edge < 0.01) continue; // a sample on a pixel boundary may fall either way
                if (!inside) {
                    EXPECT_EQ(dst.at(x, y), 0u) << "outside the plane at " << x << "," << y;
                    continue;
                }
                checked++;
                if (dst.at(x, y) != src.at(int(s.x), int(s.y))) off++;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(off, 0);
    }
}

TEST(ProjectiveBlitTest, QuadsSharingAnEdgeTileWithoutGapOrOverlap) {
    // Half-opaque black: a pixel drawn twice would be darker, one missed stays clear.
    Pixels src(8, 8, 0x80000000u);
    Pixels dst(64, 48);
    Point left[4] = {{3.3, 2.1}, {30.7, 5.9}, {27.2, 44.6}, {1.4, 40.2}};
    Point right[4] = {{30.7, 5.9}, {61.1, 0.4}, {58.8, 46.3}, {27.2, 44.6}};
    Homography none;
    ProjectiveBlit::Source s = src.source(false);
    ProjectiveBlit::draw(dst.target(), dst.box(), left, none, s);
    ProjectiveBlit::draw(dst.target(), dst.box(), right, none, s);
    int once = 0;
    for (uint32_t p : dst.p) {
        ASSERT_TRUE(p == 0 || p == 0x80000000u) << std::hex << p;
        once += p != 0;
    }
    // The covered area equals the two quads' area (shoelace), to within the pixels of the rim.
    auto area = [](const Point* q) {
        double a = 0;
        for (int i = 0; i < 4; i++) a += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return std::fabs(a) / 2;
    };
    EXPECT_NEAR(once, area(left) + area(right), 0.1 * (area(left) + area(right)));
}

TEST(ProjectiveBlitTest, KeepsToTheClipAndClampsSamplesIntoTheSourceBox) {
    Pixels src = labelled(10, 10);
    Pixels dst(20, 20, 0xFF0000FFu);
    Point q[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    // Samples from the box x 2..4, y 3..5 only, whatever the map says.
    ProjectiveBlit::Source s{src.p.data(), 10, 2, 3, 5, 6, false};
    ProjectiveBlit::draw(dst.target(), {5, 5, 15, 12}, q, Homography{}, s);
    EXPECT_EQ(dst.at(4, 5), 0xFF0000FFu);
    EXPECT_EQ(dst.at(5, 4), 0xFF0000FFu);
    EXPECT_EQ(dst.at(15, 5), 0xFF0000FFu);
    EXPECT_EQ(dst.at(5, 12), 0xFF0000FFu);
    EXPECT_EQ(dst.at(5, 5), src.at(4, 5));
    EXPECT_EQ(dst.at(14, 11), src.at(4, 5));
    EXPECT_EQ(dst.at(3, 3), 0xFF0000FFu);
    for (bool smooth : {false, true}) {
        Pixels small(20, 20);
        ProjectiveBlit::Source box{src.p.data(), 10, 2, 3, 5, 6, smooth};
        ProjectiveBlit::draw(small.target(), small.box(), q, Homography{}, box);
        EXPECT_EQ(small.at(0, 0), src.at(2, 3)) << smooth;
        EXPECT_EQ(small.at(19, 19), src.at(4, 5)) << smooth;
    }
}

TEST(ProjectiveBlitTest, BlendsOverAndSmoothsBetweenNeighbours) {
    Pixels src(2, 2);
    src.at(0, 0) = src.at(0, 1) = 0xFF000000u;
    src.at(1, 0) = src.at(1, 1) = 0xFFFFFFFFu;
    Pixels dst(4, 2);
    // Stretched twice across: smoothed samples fall a quarter and three quarters of the way.
    Point q[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    Homography half;
    half.m[0][0] = 0.5;
    ProjectiveBlit::draw(dst.target(), dst.box(), q, half, src.source(true));
    EXPECT_EQ(dst.at(0, 0), 0xFF000000u);
    EXPECT_NEAR(int(dst.at(1, 0) & 255), 64, 1);
    EXPECT_NEAR(int(dst.at(2, 0) & 255), 191, 1);
    EXPECT_EQ(dst.at(3, 0), 0xFFFFFFFFu);

    Pixels under(1, 1, 0xFF0000FFu);
    Pixels red(1, 1, 0x80800000u);
    Point one[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ProjectiveBlit::draw(under.target(), under.box(), one, Homography{}, red.source(false));
    EXPECT_NEAR(int(under.at(0, 0) & 255), 127, 1);
    EXPECT_EQ(under.at(0, 0) >> 16, 0xFF80u);
}

} // namespace
