// Planes turned in 3D under a perspective projection, shown by a Layer3D on the stage: where the
// projection puts them, which way they turn, mirroring past 90 degrees, nesting, drawing order
// and repainting.
#include "tests/support/RuntimeFixture.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Layer3D.h"

#include <cmath>

using namespace runtime;
using bitmap::BitmapData;
using display::Layer3D;
using display::PerspectiveProjection;
using display::Plane3D;

namespace {

constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

class Layer3DTest : public runtime::testing::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        clock::Loop::reset(true, W, H);
    }

    // A w x h picture, red on its left half and blue on its right.
    static bitmap::BitmapDataPtr halves(int w, int h) {
        auto bd = std::make_shared<BitmapData>(w, h, true, RED);
        bd->fillRect({w / 2.0, 0, w / 2.0, double(h)}, BLUE);
        return bd;
    }
    static std::shared_ptr<Plane3D> plane(bitmap::BitmapDataPtr picture, double x, double y) {
        auto p = std::make_shared<Plane3D>();
        p->setPosition(x, y);
        p->setContent({picture, double(picture->width()), double(picture->height()), {}, false});
        return p;
    }
    std::shared_ptr<Layer3D> show(std::shared_ptr<Plane3D> root) {
        auto layer = std::make_shared<Layer3D>(PerspectiveProjection(25, {W / 2.0, H / 2.0}, W));
        layer->setRoot(std::move(root));
        stage().addChild(layer);
        stage().render();
        return layer;
    }
    // Rows of column x that are not white.
    int coveredRows(int x) {
        int n = 0;
        for (int y = 0; y < H; y++) n += stagePixel(x, y) != WHITE;
        return n;
    }

    static constexpr int W = 200, H = 120;
};

TEST_F(Layer3DTest, ProjectionKeepsThePlaneOfTheScreenAndShrinksWhatLiesBehindIt) {
    PerspectiveProjection p(90, {100, 50}, 200);
    EXPECT_NEAR(p.focalLength(), 100, 1e-9);
    geom::Point same = p.project({30, 70, 0});
    EXPECT_NEAR(same.x, 30, 1e-9);
    EXPECT_NEAR(same.y, 70, 1e-9);
    geom::Point far = p.project({200, 50, 100});
    EXPECT_NEAR(far.x, 150, 1e-9) << "twice as far away, half as far from the centre";
    geom::Point near = p.project({150, 50, -50});
    EXPECT_NEAR(near.x, 200, 1e-9);
    EXPECT_THROW(PerspectiveProjection(0, {}, 100), std::invalid_argument);
    EXPECT_THROW(PerspectiveProjection(180, {}, 100), std::invalid_argument);
    EXPECT_THROW(PerspectiveProjection(25, {}, 0), std::invalid_argument);
}

TEST_F(Layer3DTest, AnUnturnedPlaneLooksLikeTheFlatPicture) {
    auto picture = halves(60, 40);
    auto layer = show(plane(picture, 30, 20));
    for (auto [x, y, want] : {std::tuple{29, 20, WHITE},
                              {30, 20, RED},
                              {59, 59, RED},
                              {60, 20, BLUE},
                              {89, 59, BLUE},
                              {90, 20, WHITE},
                              {30, 60, WHITE}})
        EXPECT_EQ(stagePixel(x, y), want) << x << "," << y;
    geom::Rect b = layer->contentBounds();
    EXPECT_NEAR(b.x, 30, 1e-9);
    EXPECT_NEAR(b.width, 60, 1e-9);
}

TEST_F(Layer3DTest, APositiveTurnAboutYLiftsTheRightSideTowardTheViewer) {
    auto p = plane(halves(80, 60), 60, 30);
    p->setRotationY(geom::degrees(60));
    show(p);
    // Foreshortened to about half its width, its right edge nearer and so taller than its left.
    geom::Rect b = stage().getChildAt(0)->getBounds(nullptr);
    EXPECT_NEAR(b.width, 80 * std::cos(M_PI / 3), 4);
    EXPECT_GT(coveredRows(int(b.right()) - 1), coveredRows(61));
    EXPECT_EQ(stagePixel(62, 60), RED);
}

TEST_F(Layer3DTest, APlaneTurnedPastNinetyDegreesShowsItsPictureMirrored) {
    auto p = plane(halves(60, 40), 100, 40);
    p->setRotationY(geom::degrees(180));
    show(p);
    // Hinged on its left edge, it now lies to the left of the hinge: its left (red) half next to
    // the hinge, its right (blue) half beyond.
    EXPECT_EQ(stagePixel(95, 60), RED);
    EXPECT_EQ(stagePixel(45, 60), BLUE);
    EXPECT_EQ(stagePixel(105, 60), WHITE);
}

TEST_F(Layer3DTest, ChildPlanesHingeOnTheirParentAndDrawOverIt) {
    auto parent = plane(std::make_shared<BitmapData>(60, 40, true, RED), 40, 40);
    auto child = plane(std::make_shared<BitmapData>(60, 40, true, BLUE), 30, 0);
    parent->addChild(child);
    auto layer = show(parent);
    EXPECT_EQ(stagePixel(60, 60), RED);
    EXPECT_EQ(stagePixel(80, 60), BLUE) << "the child over its parent, with no depth sorting";
    EXPECT_EQ(stagePixel(120, 60), BLUE);
    // Turning the parent turns the child with it: both fold behind the hinge at x = 40.
    parent->setRotationY(geom::degrees(180));
    stage().render();
    EXPECT_EQ(stagePixel(120, 60), WHITE) << "the old area is repainted";
    EXPECT_EQ(stagePixel(30, 60), RED);
    EXPECT_EQ(stagePixel(0, 60), BLUE);
    // Unfolding the child on its own: its turn is relative to the parent, so it points right
    // again from where it hangs (x = 10), over its parent.
    child->setRotationY(geom::degrees(-180));
    stage().render();
    EXPECT_EQ(stagePixel(8, 60), RED);
    EXPECT_EQ(stagePixel(30, 60), BLUE);
    EXPECT_EQ(stagePixel(65, 60), BLUE);
    EXPECT_EQ(stagePixel(75, 60), WHITE);
    EXPECT_THROW(child->addChild(parent), std::invalid_argument);
}

TEST_F(Layer3DTest, ATurnAboutXRepaintsAndTheLayerOpacityApplies) {
    auto p = plane(std::make_shared<BitmapData>(100, 60, true, BLUE), 50, 30);
    auto layer = show(p);
    EXPECT_EQ(stagePixel(100, 35), BLUE);
    p->setRotationX(geom::degrees(80));
    stage().render();
    EXPECT_EQ(stagePixel(100, 60), WHITE) << "turned nearly edge-on about its top edge";
    EXPECT_LT(coveredRows(100), 15);
    p->setRotationX(geom::degrees(0));
    layer->setAlpha(0.5);
    stage().render();
    EXPECT_NEAR(runtime::testing::channel(stagePixel(100, 50), 16), 128, 1);
    EXPECT_EQ(runtime::testing::channel(stagePixel(100, 50), 0), 255);
}

} // namespace
