// The 3D transitions: the easing curves, the page turns' angle profile, the side each strip shows
// and when it is repainted, what the screen shows at the start and the end, and the flip.
#include "tests/engine/transitions/TransitionFixture.h"

#include "engine/transitions/FlipPlane3dTransition.h"
#include "engine/transitions/pageTurn/PageTurnHTransition.h"
#include "engine/transitions/pageTurn/PageTurnVTransition.h"
#include "runtime/display/Shape.h"

#include <cmath>
#include <vector>

namespace engine::transitions::test {
namespace {

using pageTurn::PageStrip;
using pageTurn::PageTurnTransition;

// Steps the page turns and the plane flip through chosen moments and compares angles, strip sides,
// paint counts and stage pixels with values worked out by hand. Curves makes the easing functions
// of TransitionBase callable from the tests. Each strip's rotation is relative to the strip before
// it, so absoluteAngles adds the angles up while strips lists the chain from the hinge outwards.
// Many checks sit at exact moments, such as 850 of 1700 ms, because sides and pictures change just
// after them.
struct Curves : core::TransitionBase {
    Curves() : TransitionBase("curves") {}
    using TransitionBase::cubicInterpolate;
    using TransitionBase::quadInterpolate;
};

// Absolute strip angles in degrees for the page standing at a degrees.
std::vector<double> absoluteAngles(double a) {
    std::vector<double> out;
    // stripAngles gives radians, each relative to the strip before and negative for a forward
    // turn. Hence the running sum, the minus sign and the factor 180 / pi. With the page at 90
    // degrees the second strip adds about -0.2, which comes out as 101.4.
    double sum = 0;
    for (double d : PageTurnTransition::stripAngles(a)) out.push_back(-(sum += d) * 57.2957795);
    return out;
}

// Follows child() until it is null, so a null page gives an empty list. The pointers own nothing
// and are good only while the page exists.
std::vector<PageStrip*> strips(PageStrip* page) {
    std::vector<PageStrip*> out;
    for (; page; page = page->child()) out.push_back(page);
    return out;
}

using PageTurnTest = TransitionFixture;

TEST_F(PageTurnTest, EasingCurvesGoThroughTheirFixedPoints) {
    struct Case {
        double t, cubic, quad;
    } cases[] = {{0, 0, 0}, {0.25, 0.0625, 0.125}, {0.5, 0.5, 0.5}, {0.75, 0.9375, 0.875}, {1, 1, 1}};
    for (auto c : cases) {
        // The first half is 4t^3 and the second mirrors it: at 0.75 that is 1 - 4 x 0.25^3 =
        // 0.9375. The quadratic curve does the same with 2t^2, giving 1 - 2 x 0.25^2 = 0.875.
        EXPECT_NEAR(Curves::cubicInterpolate(c.t), c.cubic, 1e-12) << c.t;
        EXPECT_NEAR(Curves::quadInterpolate(c.t), c.quad, 1e-12) << c.t;
    }
    // The page stands at 22.5, 90 and 157.5 degrees at a quarter, a half and three quarters.
    EXPECT_NEAR(Curves::quadInterpolate(0.25) * 180, 22.5, 1e-9);
    EXPECT_NEAR(Curves::quadInterpolate(0.75) * 180, 157.5, 1e-9);
}

TEST_F(PageTurnTest, AngleProfileCurlsTheFreeEdgeAheadThenLetsItTrail) {
    // Each row holds the page angle and the absolute angles of five strips. At 30 each strip is
    // 1.25 times the one before: 30, 37.5, 46.9. At 140 the order is reversed and the free edge
    // trails at 84. At 160 the hinge strip is already ahead of the page, at 170.
    struct Row {
        double a, s[5];
    } table[] = {{30, {30.0, 37.5, 46.9, 58.6, 73.2}},       {65, {65.0, 81.2, 101.6, 127.0, 158.7}},
                 {90, {90.0, 101.4, 114.2, 128.7, 145.0}},   {140, {140.0, 123.2, 108.4, 95.4, 84.0}},
                 {160, {170.0, 152.5, 138.8, 128.2, 119.8}}, {180, {180.0, 180.0, 180.0, 180.0, 180.0}}};
    for (auto& row : table) {
        std::vector<double> got = absoluteAngles(row.a);
        for (int i = 0; i < 5; i++) EXPECT_NEAR(got[i], row.s[i], 0.1) << "a = " << row.a << ", strip " << i;
    }
}

TEST_F(PageTurnTest, BeforeHalfWayThePagesFollowTheQuadraticCurveAndTheirProfile) {
    // The curves part only away from their fixed points: 420 of 1700 ms.
    const double t = 420.0 / 1700, a = Curves::quadInterpolate(t) * 180;
    // Guards the test itself: the quadratic curve gives about 22 degrees here and the cubic one
    // about 10.9, so the wrong easing cannot pass by chance.
    ASSERT_GT(std::fabs(a - Curves::cubicInterpolate(t) * 180), 5);
    for (const char* name : {"pageTurn", "pageTurnV"}) {
        SCOPED_TRACE(name);
        play(name);
        at(420);
        auto all = strips(playing<PageTurnTransition>()->page());
        // Below 65 degrees each strip turns 1.25 times as far as the one before.
        EXPECT_NEAR(std::fabs(all[0]->rotation()), a, 1e-3);
        // The rotation is relative to the strip before: 1.25a - a leaves a quarter of a, about 5.5
        // degrees. The next strip adds 1.25 times that much.
        EXPECT_NEAR(std::fabs(all[1]->rotation()), a * 0.25, 1e-3);
        EXPECT_NEAR(std::fabs(all[2]->rotation()), a * 1.25 * 0.25, 1e-3);
    }
}

TEST_F(PageTurnTest, HalfWayTheHingeStripStandsUprightAndTheOthersShowTheirBacks) {
    for (const char* name : {"pageTurn", "pageTurnV"}) {
        SCOPED_TRACE(name);
        play(name);
        at(850);
        auto all = strips(playing<PageTurnTransition>()->page());
        ASSERT_EQ(all.size(), 6u);
        EXPECT_NEAR(std::fabs(all[0]->rotation()), 90, 1e-3);
        // At exactly 90 degrees the front still counts as shown; the side changes only beyond
        // that. The other strips are already past 100 degrees.
        EXPECT_EQ(all[0]->sideShown(), PageStrip::Side::Front);
        for (int i = 1; i < 6; i++) EXPECT_EQ(all[i]->sideShown(), PageStrip::Side::Back) << "strip " << i;
        EXPECT_EQ(all[5]->rotation(), 0) << "the sixth strip stays in line with the fifth";
        // Six strips share one half of the picture, so each is a twelfth of the full size: 96 / 12
        // = 8 pixels across, or 60 / 12 = 5 down.
        EXPECT_NEAR(all[1]->step(), name == std::string("pageTurn") ? W / 12.0 : H / 12.0, 1e-12);
    }
}

TEST_F(PageTurnTest, AStripIsRepaintedExactlyWhenItsSideChanges) {
    play("pageTurn");
    auto all = strips(playing<PageTurnTransition>()->page());
    // Starting from None makes the very first paint count as a change, in step with paints().
    std::vector<PageStrip::Side> seen(6, PageStrip::Side::None);
    std::vector<int> changes(6, 0);
    for (double ms = 10; ms <= 1700; ms += 10) {
        at(ms);
        for (int i = 0; i < 6; i++) {
            if (all[i]->sideShown() != seen[i]) changes[i]++;
            seen[i] = all[i]->sideShown();
            // Checked at each 10 ms step, so a needless repaint fails just as a missing one does,
            // and the message names the moment.
            ASSERT_EQ(all[i]->paints(), changes[i]) << "strip " << i << " at " << ms << " ms";
        }
    }
    EXPECT_EQ(changes[0], 2) << "front, then back";
    // The fifth strip goes front, back, front, back: the angle table has it at 158.7 degrees for a
    // page at 65, at 84 for a page at 140, and at 180 in the end.
    EXPECT_GE(changes[4], 4) << "the outer strips fall back below 90 degrees while they trail";
    for (auto* s : all) EXPECT_EQ(s->sideShown(), PageStrip::Side::Back);
}

TEST_F(PageTurnTest, ThePageUncoversTheAfterHalfAndEndsShowingTheAfterPicture) {
    // The horizontal turn keeps the left half and uncovers the right one, so x = 10 and x = 80 lie
    // either side of 48. The vertical turn keeps the top half, with y = 10 and y = 50 either side
    // of 30.
    struct Case {
        const char* name;
        int beforeX, beforeY, afterX, afterY; // a pixel of the base picture's kept and new half
    } cases[] = {{"pageTurn", 10, 30, 80, 30}, {"pageTurnV", 40, 10, 40, 50}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        play(c.name);
        at(10);
        auto* t = playing<PageTurnTransition>();
        const auto& base = t->baseLayer()->bitmapData();
        EXPECT_EQ(raw(base, c.beforeX, c.beforeY), raw(before, c.beforeX, c.beforeY));
        EXPECT_EQ(raw(base, c.afterX, c.afterY), raw(after, c.afterX, c.afterY));
        EXPECT_TRUE(t->baseLayer()->smoothing());
        EXPECT_FALSE(t->page()->plane()->content().smoothing);
        // Barely lifted, the page still shows the before picture over the new half...
        EXPECT_GE(stageMatches(before), W * H * 95 / 100);
        // ...and turned all the way its backs show the after picture upright in place.
        at(1700);
        // A small share of pixels may differ, since the strips are drawn through the perspective
        // and their edges need not match exactly.
        EXPECT_GE(stageMatches(after), W * H * 99 / 100);
        at(1710);
        EXPECT_FALSE(manager->visible());
    }
}

TEST_F(PageTurnTest, APageTurnLogsItsSizeAndLeavesItsPerspectiveOnTheManager) {
    play("pageTurnV");
    // This check has to come before the horizontal turn plays, because afterwards the line is in
    // the log. The vertical turn writes no such width.
    EXPECT_FALSE(runtime::core::Log::contains("bitmap width: 96"));
    play("pageTurn");
    EXPECT_TRUE(runtime::core::Log::contains("bitmap width: 96"));
    EXPECT_TRUE(runtime::core::Log::contains("bitmap height: 60"));
    auto* t = playing<PageTurnTransition>();
    // Held by value, so it can still be compared after the turn has ended.
    runtime::display::PerspectiveProjection p = t->pageLayer()->projection();
    EXPECT_EQ(p.fieldOfView(), 25);
    EXPECT_EQ(p.projectionCenter().x, W / 2.0);
    EXPECT_EQ(p.projectionCenter().y, H / 2.0);
    at(1710);
    EXPECT_TRUE(manager->perspectiveProjection() == p);
}

using FlipPlaneTest = TransitionFixture;

TEST_F(FlipPlaneTest, ShowsTheAfterPictureMirroredFromTheFirstFramePastEdgeOn) {
    play("flipPlane", 1);
    auto* t = playing<FlipPlane3dTransition>();
    EXPECT_TRUE(t->picture()->content().smoothing);
    // The cubic curve: 0.0625 of the half turn at a quarter of the time, 0.9375 at three quarters.
    at(250);
    EXPECT_NEAR(t->pivot()->rotationX().asDegrees(), 11.25, 1e-9);
    EXPECT_FALSE(t->showsAfter());
    at(500);
    // The comparison is strict: at eased time 0.5 the plane is edge-on and still carries the
    // before picture, and the next frame swaps it.
    EXPECT_FALSE(t->showsAfter()) << "eased time exactly one half: still the front";
    EXPECT_NEAR(t->pivot()->rotationX().asDegrees(), 90, 1e-9);
    EXPECT_EQ(raw(t->picture()->content().picture, 5, 5), raw(before, 5, 5));
    at(510);
    EXPECT_TRUE(t->showsAfter());
    // Half a turn about the horizontal axis puts a picture upside down, so the back is mirrored
    // vertically beforehand. With scaleY at -1 the picture extends upwards from its y, so it
    // starts at H / 2 to cover the same span around the axis.
    EXPECT_EQ(t->picture()->scaleY(), -1);
    EXPECT_EQ(t->picture()->y(), H / 2.0);
    // The pixels themselves are not flipped; the mirroring lies only in scale and position.
    EXPECT_EQ(raw(t->picture()->content().picture, 5, 5), raw(after, 5, 5));
    at(750);
    EXPECT_NEAR(t->pivot()->rotationX().asDegrees(), 168.75, 1e-9);
    at(1000);
    EXPECT_NEAR(t->pivot()->rotationX().asDegrees(), 180, 1e-9);
    EXPECT_GE(stageMatches(after), W * H * 95 / 100) << "turned over, it reads upright";
    at(1010);
    // The end must drop the layer as well as hide it, or children would pile up on the manager
    // with each flip.
    EXPECT_EQ(t->layer(), nullptr);
    EXPECT_EQ(manager->numChildren(), 0u);
}

TEST_F(FlipPlaneTest, AroundTheTurningPlaneWhatLiesUnderTheManagerShows) {
    auto under = std::make_shared<runtime::display::Shape>();
    under->graphics().beginFill(0x00FF00);
    under->graphics().drawRect(0, 0, W, H);
    stage().addChildAt(under, 0);
    play("flipPlane", 1);
    // The cubic curve gives 4 x 0.4^3 = 0.256, and 0.256 x 180 is about 46 degrees.
    at(400); // about 46 degrees: the upper edge near, the lower one far
    stage().render();
    EXPECT_EQ(stagePixel(0, H - 1), 0xFF00FF00u);
    EXPECT_EQ(stagePixel(W - 1, H - 1), 0xFF00FF00u);
    EXPECT_EQ(stagePixel(W / 2, 2), 0xFF00FF00u) << "the plane is shorter than the rectangle";
    EXPECT_NE(stagePixel(W / 2, H / 2), 0xFF00FF00u);
    // The near half is enlarged by the perspective, so five rows above the axis the plane reaches
    // the left border, while the far bottom corners stay uncovered.
    EXPECT_NE(stagePixel(0, H / 2 - 5), 0xFF00FF00u) << "and wider above the axis";
}

TEST_F(FlipPlaneTest, TurnsUnderThePerspectiveTheManagerHas) {
    play("flipPlane");
    runtime::display::PerspectiveProjection first = playing<FlipPlane3dTransition>()->layer()->projection();
    EXPECT_EQ(first.fieldOfView(), 25) << "before any page turn: the page turns' perspective";
    EXPECT_EQ(first.projectionCenter().x, W / 2.0);
    // The field of view of 60 differs from the default 25, so the next flip can only have it from
    // the manager. It is set before play, which is when the new layer takes it up.
    manager->setPerspectiveProjection(runtime::display::PerspectiveProjection(60, {10, 10}, W));
    play("flipPlane");
    EXPECT_EQ(playing<FlipPlane3dTransition>()->layer()->projection().fieldOfView(), 60);
}

} // namespace
} // namespace engine::transitions::test
