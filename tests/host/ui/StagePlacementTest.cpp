/*
 * Checks the geometry that fits a 1024 by 600 stage into an area of another size: the scale and
 * margins, the way back from area points to stage pixels, and the area that a repainted stage
 * rectangle touches.
 */
#include "host/ui/StagePlacement.h"

#include <gtest/gtest.h>

namespace host::ui {
namespace {

struct FitCase {
    const char* name;
    int areaW, areaH;
    StagePlacement expected;
    bool covers;
};

TEST(StagePlacementTest, FitsStageCentredInArea) {
    const FitCase cases[] = {
        {"same size", 1024, 600, {0, 0, 1}, true},
        {"wider area: bars left and right", 1224, 600, {100, 0, 1}, false},
        {"taller area: bars above and below", 512, 400, {0, 50, 0.5}, false},
        {"twice the size", 2048, 1200, {0, 0, 2}, true},
        {"odd margin rounds down to a whole pixel", 1025, 600, {0, 0, 1}, false},
        {"no area: nothing to cover", 0, 0, {0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For 512 by 400 the width allows a scale of 0.5 and the height 0.667; the smaller wins.
        // The stage is then 300 high, and half of the 100 left over gives y = 50.
        StagePlacement p = StagePlacement::fit(1024, 600, c.areaW, c.areaH);
        EXPECT_EQ(p, c.expected);
        EXPECT_EQ(p.covers(1024, 600, c.areaW, c.areaH), c.covers);
    }
}

TEST(StagePlacementTest, MapsAreaPointsBackToStagePixels) {
    StagePlacement p{0, 50, 0.5};
    // The margin is taken off before dividing by the scale: 100 / 0.5 = 200 and (137.5 - 50) / 0.5
    // = 175.
    auto s = p.toStage(100, 137.5);
    EXPECT_DOUBLE_EQ(s.x, 200);
    EXPECT_DOUBLE_EQ(s.y, 175);
    // The black bars lie outside the stage.
    EXPECT_LT(p.toStage(10, 10).y, 0);
}

TEST(StagePlacementTest, RepaintedStageRectCoversEveryAreaPixelItTouches) {
    using runtime::geom::Rect;
    // Unscaled: exactly the same pixels, moved.
    EXPECT_EQ((StagePlacement{100, 0, 1}.toArea(Rect{10, 20, 30, 40})), (Rect{110, 20, 30, 40}));
    // Scaled: rounded out, and one pixel more for the filter.
    EXPECT_EQ((StagePlacement{0, 50, 0.5}.toArea(Rect{11, 20, 30, 41})), (Rect{4, 59, 18, 23}));
    EXPECT_TRUE((StagePlacement{0, 0, 1}.toArea(Rect{})).isEmpty());
}

} // namespace
} // namespace host::ui
