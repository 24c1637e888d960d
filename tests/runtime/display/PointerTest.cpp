// Pointer and key input on the stage: which object takes a point, the over/out and roll
// sequences, presses, releases and clicks, and where keys go.
#include "tests/support/RuntimeFixture.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"

#include <gmock/gmock.h>

#include <cctype>
#include <functional>

using namespace runtime;
using display::Sprite;
using events::Event;
using events::KeyboardEvent;
using events::MouseEvent;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// bottom (0..200 square) under top (100..300 square); a group at 400 holding a child box.
class PointerTest : public runtime::testing::RuntimeFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the boxes and the stage used below are the
        // fixture's.
        RuntimeFixture::SetUp();
        bottom = box("bottom", 0, 0, 200, 200);
        top = box("top", 100, 100, 200, 200, 0x0000FF);
        group = std::make_shared<Sprite>();
        group->setName("group");
        group->setPosition(400, 0);
        groupChild = box("groupChild", 0, 0, 100, 100);
        group->addChild(groupChild);
        // The order of adding decides who is on top: in the shared area, 100 to 200 on both axes,
        // top wins because it is added after bottom.
        stage().addChild(bottom);
        stage().addChild(top);
        stage().addChild(group);
    }
    // A point that no object takes belongs to the stage itself, which is told apart by its address
    // and not by its name.
    std::string targetAt(double x, double y) {
        auto t = stage().hitTarget(x, y);
        return t.get() == &stage() ? "stage" : t->name();
    }
    // Records "<type> <object>" for each type on each object, where the event is at its target
    // (bubbling copies are left out unless `bubbles` is set).
    void record(std::initializer_list<Sprite*> objects, std::initializer_list<const char*> types,
                bool bubbles = false) {
        for (auto* o : objects)
            for (const char* type : types)
                o->addEventListener(type, [this, o, type, bubbles](Event& e) {
                    if (e.target() != o && !bubbles) return;
                    auto* t = static_cast<display::DisplayObject*>(e.target());
                    std::string line = std::string(type) + " " + o->name();
                    // With bubbling copies recorded, the line also names the object the event came
                    // from, as in "mouseOver group from inner".
                    if (e.target() != o) line += " from " + t->name();
                    seen.push_back(line);
                });
    }

public: // the cases of the hit table change the scene
    std::shared_ptr<Sprite> bottom, top, group, groupChild;
};

// Test names from the cases' descriptions.
template <class Info>
std::string caseName(const Info& info) {
    // GoogleTest does not accept spaces or punctuation in the names of parameterised tests, so
    // "child of a group" becomes child_of_a_group. Descriptions must still differ after this
    // change, since two tests of one suite cannot share a name. The cast matters because isalnum
    // is undefined for negative char values.
    std::string n = info.param.what;
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

struct HitCase {
    const char* what;
    // Changes the scene after SetUp and before the point is tested; the point itself is in stage
    // coordinates.
    std::function<void(PointerTest&)> setup;
    double x, y;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the description in messages; without it, it
// would dump the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class PointerHitTest : public PointerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PointerHitTest, TakesThePoint) {
    GetParam().setup(*this);
    EXPECT_EQ(targetAt(GetParam().x, GetParam().y), GetParam().expected) << GetParam().what;
}

// Most points are picked to have a telling second choice: (150, 150) lies in both boxes, so an
// object that declines the point shows up as "bottom", while (250, 250) is in top alone and falls
// through to the stage.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerHitTest,
    ::testing::Values(
        HitCase{"topmost of two", [](PointerTest&) {}, 150, 150, "top"},
        HitCase{"only the lower one there", [](PointerTest&) {}, 50, 50, "bottom"},
        HitCase{"nothing there", [](PointerTest&) {}, 350, 350, "stage"},
        HitCase{"child of a group", [](PointerTest&) {}, 450, 50, "groupChild"},
        HitCase{"fill of alpha 0",
                [](PointerTest& t) {
                    // What counts is the area that was filled, not how opaque the fill is, so an
                    // invisible fill still takes the pointer.
                    t.top->graphics().clear();
                    t.top->graphics().beginFill(0xFFFFFF, 0);
                    t.top->graphics().drawRect(0, 0, 200, 200);
                },
                150, 150, "top"},
        HitCase{"object at alpha 0", [](PointerTest& t) { t.top->setAlpha(0); }, 150, 150, "top"},
        HitCase{"hidden object", [](PointerTest& t) { t.top->setVisible(false); }, 150, 150, "bottom"},
        HitCase{"hidden parent", [](PointerTest& t) { t.group->setVisible(false); }, 450, 50, "stage"},
        HitCase{"pointer off falls through", [](PointerTest& t) { t.top->setMouseEnabled(false); }, 150, 150, "bottom"},
        HitCase{"pointer off over nothing else", [](PointerTest& t) { t.top->setMouseEnabled(false); }, 250, 250,
                "stage"},
        HitCase{"container with pointer off keeps its children",
                [](PointerTest& t) { t.group->setMouseEnabled(false); }, 450, 50, "groupChild"},
        HitCase{"children off: the container takes it", [](PointerTest& t) { t.group->setMouseChildren(false); }, 450,
                50, "group"},
        HitCase{"a shape belongs to its sprite",
                [](PointerTest& t) {
                    // The shape covers 550 to 600 on the stage, well clear of groupChild, which
                    // ends at 500. A shape is never the target itself, so the hit goes to the
                    // sprite that holds it.
                    auto shape = std::make_shared<display::Shape>();
                    shape->graphics().beginFill(0x00FF00);
                    shape->graphics().drawRect(0, 0, 50, 50);
                    shape->setPosition(150, 0);
                    t.group->addChild(shape);
                },
                560, 10, "group"},
        HitCase{"a picture belongs to its sprite",
                [](PointerTest& t) {
                    t.group->addChild(std::make_shared<display::Bitmap>(std::make_shared<bitmap::BitmapData>(50, 50)));
                    // Index 1 is the new picture, as groupChild is at 0. At y = 150 it lies below
                    // groupChild, so only the picture can account for the hit.
                    t.group->getChildAt(1)->setPosition(0, 150);
                },
                410, 160, "group"},
        HitCase{"outside the clip",
                [](PointerTest& t) {
                    // The clip is in the sprite's own coordinates, so it leaves 100 to 150 of the
                    // stage; 170 is cut off and falls through to bottom.
                    t.top->setClipRect(geom::Rect{0, 0, 50, 50});
                },
                170, 170, "bottom"},
        HitCase{"inside the clip",
                [](PointerTest& t) {
                    t.top->setClipRect(geom::Rect{0, 0, 50, 50});
                },
                120, 120, "top"},
        HitCase{"scaled and turned",
                [](PointerTest& t) {
                    // The box shrinks to 50 by 50 and turns about its own origin, which puts it at
                    // 350 to 400 on the stage, left of where its group starts. The point at 380 is
                    // hit only if scale and rotation are undone on the way down.
                    t.groupChild->setScale(0.5);
                    t.groupChild->setRotation(geom::degrees(90)); // now covers x -50..0, y 0..50 of the group
                },
                380, 10, "groupChild"}),
    [](const auto& info) { return caseName(info); });

TEST_F(PointerTest, OverOutAndRollSequencesBetweenNestedSprites) {
    // outer holds inner; a sibling stands apart.
    auto outer = box("outer", 0, 400, 100, 100);
    auto inner = box("inner", 50, 50, 20, 20, 0x00FF00);
    auto sibling = box("sibling", 200, 400, 100, 100);
    outer->addChild(inner);
    stage().addChild(outer);
    stage().addChild(sibling);
    // The list's backing array lives as long as this variable, so it can be passed on safely by
    // name.
    const auto types = {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT};
    record({outer.get(), inner.get(), sibling.get()}, types);

    // The stage remembers what the pointer was over, so each step depends on the one before. Going
    // from outer into inner sends outer a mouseOut but no rollOut, since the pointer is still
    // within its subtree. Leaving both at once rolls out the innermost first, and all of that
    // comes before the sibling's events.
    struct Step {
        double x, y;
        std::vector<std::string> expected;
    } steps[] = {
        {10, 410, {"rollOver outer", "mouseOver outer"}},
        {55, 455, {"mouseOut outer", "rollOver inner", "mouseOver inner"}},
        {10, 410, {"mouseOut inner", "rollOut inner", "mouseOver outer"}},
        {56, 456, {"mouseOut outer", "rollOver inner", "mouseOver inner"}},
        {57, 457, {}},
        {250, 450, {"mouseOut inner", "rollOut inner", "rollOut outer", "rollOver sibling", "mouseOver sibling"}},
        {600, 450, {"mouseOut sibling", "rollOut sibling"}},
    };
    for (auto& s : steps) {
        seen.clear();
        stage().mouseMove(s.x, s.y);
        EXPECT_THAT(seen, ElementsAreArray(s.expected)) << "move to " << s.x << "," << s.y;
    }
}

TEST_F(PointerTest, OverAndOutBubbleButRollsDoNot) {
    auto inner = box("inner", 10, 10, 20, 20);
    group->addChild(inner);
    record({group.get()}, {MouseEvent::MOUSE_OVER, MouseEvent::ROLL_OVER}, true);
    stage().mouseMove(415, 15);
    // The group's rollOver is its own, sent to it directly, while its mouseOver is the copy that
    // bubbled up from inner. A rollOver that bubbled would add a line "rollOver group from inner".
    EXPECT_THAT(seen, ElementsAre("rollOver group", "mouseOver group from inner"));
}

TEST_F(PointerTest, LeavingTheWindowRollsEverythingOut) {
    record({group.get(), groupChild.get()}, {MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OUT});
    stage().mouseMove(450, 50);
    // Leaving the window acts like moving to a place with nothing in it: the object under the
    // pointer gets mouseOut, then it and its ancestors roll out from the inside outwards.
    stage().mouseLeave();
    EXPECT_THAT(seen, ElementsAre("mouseOut groupChild", "rollOut groupChild", "rollOut group"));
}

struct PressCase {
    const char* what;
    std::vector<std::pair<double, double>> path; // press at the first point, release at the last
    std::vector<std::string> expected;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

class PointerPressTest : public PointerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PointerPressTest, ClickOnlyWhenPressAndReleaseHitTheSameObject) {
    record({bottom.get(), top.get(), group.get(), groupChild.get()},
           {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    auto& path = GetParam().path;
    stage().mouseDown(path.front().first, path.front().second);
    // Only the points between the first and the last are moves, so a path of two points has none.
    // Writing i + 1 on the left avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < path.size(); i++) stage().mouseMove(path[i].first, path[i].second);
    stage().mouseUp(path.back().first, path.back().second);
    EXPECT_THAT(seen, ElementsAreArray(GetParam().expected)) << GetParam().what;
}

// A click depends on the two ends of the path and not on what the pointer crossed between them.
// Where an end lies over nothing, the stage takes the event; it is not among the recorded objects,
// so only the other half of the gesture shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPressTest,
    ::testing::Values(PressCase{"same object", {{150, 150}, {160, 160}}, {"mouseDown top", "mouseUp top", "click top"}},
                      PressCase{
                          "released on another object", {{150, 150}, {50, 50}}, {"mouseDown top", "mouseUp bottom"}},
                      PressCase{"pressed elsewhere, released here", {{600, 500}, {150, 150}}, {"mouseUp top"}},
                      PressCase{"left and came back",
                                {{150, 150}, {50, 50}, {600, 500}, {150, 150}},
                                {"mouseDown top", "mouseUp top", "click top"}},
                      PressCase{"released over nothing", {{450, 50}, {600, 500}}, {"mouseDown groupChild"}}),
    [](const auto& info) { return caseName(info); });

TEST_F(PointerTest, PointerEventsBubbleAndCarryLocalCoordinates) {
    group->setScale(2);
    std::vector<std::string> got;
    group->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        got.push_back("group from " + static_cast<display::DisplayObject*>(e.target())->name() + " at " +
                      std::to_string(int(m.localX)) + "," + std::to_string(int(m.localY)) + " stage " +
                      std::to_string(int(m.stageX)));
    });
    // The stage point is turned into groupChild's space: (460 - 400) / 2 = 30 and 40 / 2 = 20. The
    // listener sits on the group but still sees the target's coordinates.
    stage().mouseDown(460, 40);
    stage().mouseUp(460, 40);
    // The local point is in the target's coordinates.
    EXPECT_THAT(got, ElementsAre("group from groupChild at 30,20 stage 460"));
    // The listener refers to a local vector, while the group belongs to the fixture and outlives
    // it, so the listener is taken off before the test ends.
    group->removeEventListeners(MouseEvent::CLICK);
}

TEST_F(PointerTest, KeysGoToTheStageOrTheFocus) {
    std::vector<std::string> got;
    auto listen = [&](display::DisplayObject* o, const std::string& label) {
        // The label is copied because it may be a temporary that is gone once listen returns; the
        // vector is shared by reference, so that all listeners write to one list.
        o->addEventListener(KeyboardEvent::KEY_DOWN, [&got, label](Event& e) {
            auto& k = static_cast<KeyboardEvent&>(e);
            got.push_back(label + " " + std::to_string(k.keyCode) + " " + std::to_string(k.charCode) +
                          (e.target() == e.currentTarget() ? "" : " bubbled"));
        });
    };
    listen(&stage(), "stage");
    listen(top.get(), "top");
    // Nothing has the focus yet, so the stage is the target itself and the line carries no
    // "bubbled".
    stage().keyDown(events::Keyboard::ENTER, 13);
    EXPECT_THAT(got, ElementsAre("stage 13 13"));

    got.clear();
    stage().setFocus(top);
    stage().keyDown(events::Keyboard::A, 'a');
    EXPECT_THAT(got, ElementsAre("top 65 97", "stage 65 97 bubbled"));

    // A focus that left the stage gives the keys back to the stage.
    got.clear();
    // Focus is not cleared by hand here: taking the object off the stage is enough for the next
    // key to go to the stage.
    stage().removeChild(top.get());
    stage().keyDown(events::Keyboard::SPACE, ' ');
    EXPECT_THAT(got, ElementsAre("stage 32 32"));
    stage().removeEventListeners(KeyboardEvent::KEY_DOWN);
    top->removeEventListeners(KeyboardEvent::KEY_DOWN);
}

TEST_F(PointerTest, HandCursorOverAButtonModeSprite) {
    group->setButtonMode(true);
    // The pointer is over groupChild, not over the group's own area, so button mode has to be
    // looked up through the ancestors.
    stage().mouseMove(450, 50);
    EXPECT_TRUE(stage().wantsHandCursor());
    group->setUseHandCursor(false);
    // The answer changes without another mouse move, so the setting must be read when asked for
    // and not only when the pointer moves.
    EXPECT_FALSE(stage().wantsHandCursor());
    group->setUseHandCursor(true);
    stage().mouseMove(50, 50);
    EXPECT_FALSE(stage().wantsHandCursor());
}

} // namespace
