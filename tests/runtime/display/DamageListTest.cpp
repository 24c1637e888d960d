// The stage's list of damaged rectangles: apart ones stay apart, ones that overlap or touch
// join (also when a joined one then reaches a third), and too many join into one.
#include "runtime/display/DamageList.h"

#include <gtest/gtest.h>

using runtime::display::DamageList;

namespace {
bool same(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

TEST(DamageListTest, ApartRectanglesStayApartAndMeetingOnesJoin) {
    DamageList list;
    list.add({0, 0, 10, 10});
    list.add({50, 0, 10, 10});
    ASSERT_EQ(list.rectangles().size(), 2u);
    // Touches the first along its right edge.
    list.add({10, 0, 5, 5});
    ASSERT_EQ(list.rectangles().size(), 2u);
    // Reaches from the joined one to the second: all three become one.
    list.add({14, 2, 40, 3});
    ASSERT_EQ(list.rectangles().size(), 1u);
    EXPECT_TRUE(same(list.rectangles()[0], {0, 0, 60, 10}));
    EXPECT_TRUE(same(list.extents(), {0, 0, 60, 10}));
    list.add({5, 5, 0, 7});
    EXPECT_EQ(list.rectangles().size(), 1u) << "an empty rectangle adds nothing";
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(same(list.extents(), {0, 0, 0, 0}));
}

TEST(DamageListTest, PastTheBoundEverythingJoinsIntoTheBoundingBox) {
    DamageList list;
    for (int i = 0; i <= int(DamageList::MAX_RECTANGLES); i++) list.add({i * 10, i * 3, 2, 2});
    ASSERT_EQ(list.rectangles().size(), 1u);
    const int last = int(DamageList::MAX_RECTANGLES);
    EXPECT_TRUE(same(list.rectangles()[0], {0, 0, last * 10 + 2, last * 3 + 2}));
}
