// The display tree: child lists, re-parenting, the stage events of adding and removing,
// deferred destruction, coordinate conversion, bounds and size.
#include "tests/support/RuntimeFixture.h"

#include "runtime/display/Shape.h"
#include "runtime/events/MouseEvent.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace runtime;
using display::DisplayObject;
using display::Sprite;
using events::Event;
using geom::Point;
using geom::Rect;
using ::testing::ElementsAre;

namespace {

using DisplayTreeTest = runtime::testing::RuntimeFixture;

// Lists the names from index 0 upwards, bottom to top, so that one comparison covers both which
// children are there and their order.
std::vector<std::string> childNames(const display::DisplayObjectContainer& c) {
    std::vector<std::string> names;
    for (auto& ch : c.children()) names.push_back(ch->name());
    return names;
}

// The sprite has nothing drawn in it and so no size of its own; tests that measure bounds use the
// fixture's box() instead.
std::shared_ptr<Sprite> named(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

TEST_F(DisplayTreeTest, ChildListOperations) {
    auto p = named("p");
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(b);
    p->addChildAt(c, 0);
    EXPECT_THAT(childNames(*p), ElementsAre("c", "a", "b"));
    EXPECT_EQ(p->getChildIndex(b.get()), 2);
    EXPECT_EQ(p->getChildByName("a"), a);
    EXPECT_EQ(p->getChildByName("none"), nullptr);
    EXPECT_EQ(a->parent(), p.get());

    // The index is the place the child ends up at once it has been taken out: [c, a, b] without c
    // is [a, b], and putting c at 2 gives [a, b, c]. The highest index allowed is therefore one
    // less than the number of children.
    p->setChildIndex(c.get(), 2);
    EXPECT_THAT(childNames(*p), ElementsAre("a", "b", "c"));
    // Adding a child again moves it to the top.
    p->addChild(a);
    EXPECT_THAT(childNames(*p), ElementsAre("b", "c", "a"));
    // Naming a child that is already here moves it and does not list it twice: [b, c, a] becomes
    // [a, b, c], still three entries.
    p->addChildAt(a, 0);
    EXPECT_THAT(childNames(*p), ElementsAre("a", "b", "c"));

    EXPECT_EQ(p->removeChildAt(1), b);
    EXPECT_EQ(b->parent(), nullptr);
    // Asking for the index of an object that is not a child answers -1, whereas removing or moving
    // such an object throws.
    EXPECT_EQ(p->getChildIndex(b.get()), -1);
    p->removeChild(a.get());
    EXPECT_THAT(childNames(*p), ElementsAre("c"));
    p->removeChildren();
    EXPECT_EQ(p->numChildren(), 0u);
}

TEST_F(DisplayTreeTest, BadIndicesAndStrangersAreRefused) {
    auto p = named("p");
    auto a = named("a");
    auto stranger = named("s");
    p->addChild(a);
    // With one child, 0 is the only index that can be read, removed or moved to, so 1 is the first
    // value out of range. A bad index throws out_of_range; a bad object, whether null or not a
    // child, throws invalid_argument.
    EXPECT_THROW(p->getChildAt(1), std::out_of_range);
    EXPECT_THROW(p->removeChildAt(1), std::out_of_range);
    EXPECT_THROW(p->setChildIndex(a.get(), 1), std::out_of_range);
    EXPECT_THROW(p->addChildAt(stranger, 2), std::out_of_range);
    EXPECT_THROW(p->removeChild(stranger.get()), std::invalid_argument);
    EXPECT_THROW(p->setChildIndex(stranger.get(), 0), std::invalid_argument);
    EXPECT_THROW(p->addChild(nullptr), std::invalid_argument);
    // None of the refused calls may have changed the list on its way to throwing.
    EXPECT_EQ(p->numChildren(), 1u);
}

TEST_F(DisplayTreeTest, FailedAddAtBadIndexLeavesTheChildWithItsOldParent) {
    auto oldParent = named("old"), newParent = named("new");
    auto a = named("a");
    oldParent->addChild(a);
    // The index has to be checked before the child is detached. The new parent is empty, so 5 is
    // out of range; if the child left its old parent first, the throw would strand it with no
    // parent at all.
    EXPECT_THROW(newParent->addChildAt(a, 5), std::out_of_range);
    EXPECT_EQ(a->parent(), oldParent.get());
    EXPECT_EQ(oldParent->numChildren(), 1u);
}

TEST_F(DisplayTreeTest, ReparentingMovesTheChildAndTellsBothSides) {
    auto p1 = named("p1"), p2 = named("p2");
    auto a = named("a");
    p1->addChild(a);
    // The listeners go on after the first addChild, so only the move from p1 to p2 is recorded.
    a->addEventListener(Event::REMOVED, [this](Event&) { seen.push_back("removed"); });
    // Reading the parent's name inside the listener shows that the new parent is already set when
    // "added" is sent; with a null parent this line would crash.
    a->addEventListener(Event::ADDED, [this, &a](Event&) { seen.push_back("added to " + a->parent()->name()); });
    p2->addChild(a);
    EXPECT_EQ(a->parent(), p2.get());
    EXPECT_EQ(p1->numChildren(), 0u);
    EXPECT_FALSE(p1->contains(a.get()));
    EXPECT_TRUE(p2->contains(a.get()));
    EXPECT_THAT(seen, ElementsAre("removed", "added to p2"));
}

TEST_F(DisplayTreeTest, ContainerCannotHoldItselfOrAnAncestor) {
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    // Each refused call would close a ring of parents: a holds b and b holds c, so c holding a
    // would leave the tree without a top, and a walk up the parents would never end. The
    // grandparent, the parent and the object itself are tried in turn, and addChildAt must make
    // the same check.
    EXPECT_THROW(c->addChild(a), std::invalid_argument);
    EXPECT_THROW(c->addChild(b), std::invalid_argument);
    EXPECT_THROW(b->addChild(b), std::invalid_argument);
    EXPECT_THROW(c->addChildAt(a, 0), std::invalid_argument);
    // The refusal has to come before any detaching, so every link is as it was.
    EXPECT_EQ(b->parent(), a.get());
    EXPECT_EQ(c->parent(), b.get());
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(DisplayTreeTest, StageEventsReachTheSubtreeParentsFirst) {
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    // The listeners capture raw pointers. A listener that held a shared_ptr to its own object
    // would keep that object alive for good.
    for (auto* o : {a.get(), b.get(), c.get()})
        for (const char* type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE})
            o->addEventListener(type, [this, o, type](Event& e) {
                // "added" and "removed" bubble: only record them where they happen.
                if (e.target() == o) seen.push_back(std::string(type) + " " + o->name());
            });
    bool stageSawAdded = false;
    // "added" bubbles, so the stage hears it with a as the target. That can only work if a is
    // already linked to the stage when the event is sent.
    stage().addEventListener(Event::ADDED, [&](Event& e) { stageSawAdded = e.target() == a.get(); });

    stage().addChild(a);
    EXPECT_THAT(seen, ElementsAre("added a", "addedToStage a", "addedToStage b", "addedToStage c"));
    EXPECT_TRUE(stageSawAdded);
    EXPECT_EQ(c->stage(), &stage());

    seen.clear();
    stage().removeChild(a.get());
    EXPECT_THAT(seen, ElementsAre("removed a", "removedFromStage a", "removedFromStage b", "removedFromStage c"));
    EXPECT_EQ(c->stage(), nullptr);

    // Building off the stage sends "added" only.
    seen.clear();
    auto d = named("d");
    d->addEventListener(Event::ADDED_TO_STAGE, [this](Event&) { seen.push_back("addedToStage d"); });
    // The "added" of d bubbles through c, b and a, but their listeners skip it because the target
    // is d, and d itself listens for addedToStage alone. So nothing is recorded.
    c->addChild(d);
    EXPECT_THAT(seen, ElementsAre());
    stage().addChild(a);
    EXPECT_THAT(seen, ElementsAre("added a", "addedToStage a", "addedToStage b", "addedToStage c", "addedToStage d"));
    // The stage's listener refers to locals of this test by reference and the stage outlives them,
    // so the listener must go before the test returns.
    stage().removeEventListeners(Event::ADDED);
    stage().removeChildren();
}

TEST_F(DisplayTreeTest, ChildRemovedInItsOwnListenerLivesUntilTheEventIsOver) {
    std::weak_ptr<Sprite> weak;
    {
        // The block ends the test's own strong reference, which leaves the display tree as the
        // owner; the weak pointer then tells when the button is destroyed.
        auto button = box("button", 10, 10, 50, 50);
        weak = button;
        stage().addChild(button);
        // A raw pointer is captured because a shared_ptr here would make the button own itself
        // through its listener, and the weak pointer would never expire.
        button->addEventListener(events::MouseEvent::CLICK, [this, raw = button.get()](Event&) {
            raw->parent()->removeChild(raw);
            // Still whole after leaving the tree: its own code is running.
            seen.push_back("removed " + raw->name());
        });
    }
    stage().mouseDown(20, 20);
    stage().mouseUp(20, 20);
    EXPECT_THAT(seen, ElementsAre("removed button"));
    EXPECT_EQ(stage().numChildren(), 0u);
    EXPECT_FALSE(weak.expired()) << "destroyed before the end of the event";
    // The removed button is kept alive until the loop is told that the event is over; this call
    // lets go of the last reference.
    clock::Loop::endOfEvent();
    EXPECT_TRUE(weak.expired());
}

TEST_F(DisplayTreeTest, ChildThatRemovesItselfWhenItLeavesTheStageIsRemovedOnce) {
    auto group = named("group");
    auto a = named("a"), b = named("b");
    group->addChild(a);
    a->addChild(b);
    stage().addChild(group);
    for (auto* o : {a.get(), b.get()}) {
        o->addEventListener(Event::REMOVED_FROM_STAGE, [this, o](Event&) {
            seen.push_back("removedFromStage " + o->name());
            // Disposal that takes the object out of its parent, as the object's own code does.
            if (o->parent()) o->parent()->removeChild(o);
        });
        o->addEventListener(Event::REMOVED, [this, o](Event& e) {
            // When b is taken out of a, its "removed" bubbles through a as well; without the
            // target check a would record an extra line.
            if (e.target() == o) seen.push_back("removed " + o->name());
        });
    }
    group->removeChild(a.get());
    EXPECT_THAT(seen, ElementsAre("removed a", "removedFromStage a", "removedFromStage b", "removed b"));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(group->numChildren(), 0u);
    EXPECT_EQ(a->numChildren(), 0u);
}

TEST_F(DisplayTreeTest, DescendantRemovedWhileItsAncestorLeavesTheStageHearsOfItOnce) {
    auto a = named("a"), b = named("b");
    a->addChild(b);
    stage().addChild(a);
    b->addEventListener(Event::REMOVED_FROM_STAGE, [this, raw = b.get()](Event&) {
        seen.push_back("removedFromStage b");
        if (raw->parent()) raw->parent()->removeChild(raw);
    });
    // No target check is needed here: b has no children whose events could bubble to it, and the
    // removal of a is not sent downwards.
    b->addEventListener(Event::REMOVED, [this](Event&) { seen.push_back("removed b"); });
    stage().removeChild(a.get());
    // The order is the reverse of a direct removal. The ancestor's departure reaches b first as
    // removedFromStage, and only then does b's listener detach it, which sends "removed" but no
    // second removedFromStage.
    EXPECT_THAT(seen, ElementsAre("removedFromStage b", "removed b"));
    EXPECT_EQ(b->parent(), nullptr);
    // Later removals are told as usual.
    seen.clear();
    a->addChild(b);
    stage().addChild(a);
    // A direct removal sends "removed" first and removedFromStage second. Each appears once, so
    // nothing left over from the earlier nested removal holds back the later notices.
    a->removeChild(b.get());
    EXPECT_THAT(seen, ElementsAre("removed b", "removedFromStage b"));
}

TEST_F(DisplayTreeTest, LocalAndGlobalThroughScaleRotationAndTranslation) {
    auto outer = named("outer"), inner = named("inner");
    // Each object's transform is applied as scale, then rotation, then translation. For inner, x
    // is 1 * 3 + 10 = 13 and y is 2 + 5 = 7; a quarter turn takes (x, y) to (-y, x), since y
    // points down. Any other order of the steps gives a different point.
    outer->setPosition(100, 50);
    outer->setScale(2);
    outer->setRotation(geom::degrees(90));
    inner->setPosition(10, 5);
    inner->setScaleX(3);
    outer->addChild(inner);
    stage().addChild(outer);
    // inner (1, 2) -> outer (13, 7) -> scaled (26, 14) -> turned (-14, 26) -> stage (86, 76).
    Point g = inner->localToGlobal({1, 2});
    EXPECT_NEAR(g.x, 86, 1e-9);
    EXPECT_NEAR(g.y, 76, 1e-9);
    Point l = inner->globalToLocal({86, 76});
    EXPECT_NEAR(l.x, 1, 1e-9);
    EXPECT_NEAR(l.y, 2, 1e-9);
    // Off the stage, the topmost ancestor's space plays the stage's part.
    stage().removeChild(outer.get());
    // The outer sprite has no parent now, yet its own position, scale and rotation still count, so
    // the result stays the same.
    g = inner->localToGlobal({1, 2});
    EXPECT_NEAR(g.x, 86, 1e-9);
    EXPECT_NEAR(g.y, 76, 1e-9);
}

TEST_F(DisplayTreeTest, RotationReadsBackWithinPlusMinus180) {
    auto s = named("s");
    // Readings lie above -180 and up to 180 inclusive: 270 - 360 = -90, -190 + 360 = 170, 540 -
    // 360 = 180. The two names for the half turn, -180 and 180, both read as 180.
    struct Case {
        double set, read;
    } cases[] = {{90, 90}, {270, -90}, {-190, 170}, {540, 180}, {-180, 180}, {720, 0}};
    for (auto c : cases) {
        s->setRotation(geom::degrees(c.set));
        EXPECT_DOUBLE_EQ(s->rotation().asDegrees(), c.read) << "set " << c.set;
    }
}

TEST_F(DisplayTreeTest, AlphaStaysWithinZeroAndOneAndNoNumberIsZero) {
    auto s = box("s", 0, 0, 10, 10);
    stage().addChild(s);
    // NaN compares false with every number, so a clamp made of plain comparisons can let it
    // through; it needs a result of its own, which is 0. The infinities clamp like other numbers.
    struct Case {
        double set, read;
    } cases[] = {{0.5, 0.5}, {2, 1}, {-1, 0}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
    for (auto c : cases) {
        s->setAlpha(c.set);
        EXPECT_EQ(s->alpha(), c.read) << "set " << c.set;
    }
    s->setAlpha(NAN);
    stage().render();
    EXPECT_EQ(stagePixel(5, 5), 0xFFFFFFFFu) << "nothing is drawn";
}

TEST_F(DisplayTreeTest, BoundsFollowScaleAndLeaveOutHiddenChildren) {
    auto p = named("p");
    auto a = box("a", 5, 5, 10, 10);
    auto b = box("b", 100, 100, 20, 20);
    b->setScale(0.5);
    p->addChild(a);
    p->addChild(b);
    // Scaled by 0.5, b covers 100 to 110 and a covers 5 to 15, so together they run from 5 to 110,
    // a size of 105.
    EXPECT_EQ(p->getBounds(p.get()), (Rect{5, 5, 105, 105}));
    b->setVisible(false);
    EXPECT_EQ(p->getBounds(p.get()), (Rect{5, 5, 10, 10}));
    b->setVisible(true);
    EXPECT_EQ(p->getBounds(p.get()), (Rect{5, 5, 105, 105}));

    p->setPosition(10, 20);
    p->setScale(2);
    stage().addChild(p);
    // A null target means stage coordinates: x is 10 + 2 * 5 = 20, y is 20 + 2 * 5 = 30, and the
    // size is 105 * 2 = 210.
    EXPECT_EQ(p->getBounds(nullptr), (Rect{20, 30, 210, 210}));
    // Measured in p's space, the position and scale just given to p do not count.
    EXPECT_EQ(b->getBounds(p.get()), (Rect{100, 100, 10, 10}));
    EXPECT_EQ(a->getBounds(a.get()), (Rect{0, 0, 10, 10}));
    // The width is measured in the parent's space, so it includes the object's own scale: 105 * 2.
    EXPECT_DOUBLE_EQ(p->width(), 210);
    EXPECT_DOUBLE_EQ(p->height(), 210);
}

TEST_F(DisplayTreeTest, ParentBoundsFollowAChildShownAfterItsContentChangedWhileHidden) {
    auto p = named("p");
    auto hiddenGroup = named("group");
    hiddenGroup->setVisible(false);
    p->addChild(box("base", 0, 0, 10, 10));
    p->addChild(hiddenGroup);
    EXPECT_EQ(p->getBounds(p.get()), (Rect{0, 0, 10, 10}));
    // Both changes happen while the group is hidden, after the parent's bounds have been read
    // once. They must not show yet, but must not be forgotten either when the group appears.
    hiddenGroup->addChild(box("far", 40, 0, 10, 10));
    hiddenGroup->setX(50);
    EXPECT_EQ(p->getBounds(p.get()), (Rect{0, 0, 10, 10}));
    hiddenGroup->setVisible(true);
    // The far box lies at 50 + 40 = 90 and is 10 wide, so the bounds reach 100. With the group
    // back at x = 0 they reach only 50.
    EXPECT_EQ(p->getBounds(p.get()), (Rect{0, 0, 100, 10}));
    hiddenGroup->setX(0);
    EXPECT_EQ(p->getBounds(p.get()), (Rect{0, 0, 50, 10}));
}

TEST_F(DisplayTreeTest, ClipRectLimitsBounds) {
    auto p = named("p");
    p->addChild(box("a", 0, 0, 100, 100));
    // The clip is given in p's own coordinates, and the bounds are the part of the 100 by 100
    // content inside it. The parent's bounds must follow both setting and lifting the clip.
    p->setClipRect(Rect{10, 10, 30, 30});
    EXPECT_EQ(p->getBounds(p.get()), (Rect{10, 10, 30, 30}));
    auto outer = named("outer");
    outer->addChild(p);
    EXPECT_EQ(outer->getBounds(outer.get()), (Rect{10, 10, 30, 30}));
    p->setClipRect(std::nullopt);
    EXPECT_EQ(outer->getBounds(outer.get()), (Rect{0, 0, 100, 100}));
}

TEST_F(DisplayTreeTest, WidthAndHeightSettersScale) {
    auto s = box("s", 0, 0, 50, 20);
    // The setters work by changing the scale: 100 / 50 gives 2 across, and 10 / 20 gives 0.5 down.
    s->setWidth(100);
    s->setHeight(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    EXPECT_DOUBLE_EQ(s->height(), 10);
    // Turned a quarter, the width is the drawn height.
    s->setRotation(geom::degrees(90));
    EXPECT_NEAR(s->width(), 10, 1e-9);
    EXPECT_NEAR(s->height(), 100, 1e-9);
    // Nothing drawn: no size to scale.
    auto empty = named("empty");
    // With a content width of 0 there is no scale that would give 30, so the scale keeps its value
    // of 1 and does not become infinite.
    empty->setWidth(30);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
    EXPECT_DOUBLE_EQ(empty->width(), 0);
}

TEST_F(DisplayTreeTest, HitTestPointWithAndWithoutShape) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawCircle(50, 50, 50);
    s->setPosition(100, 100);
    stage().addChild(s);
    EXPECT_TRUE(s->hitTestPoint(105, 105, false)); // the corner lies in the bounds
    // The circle's centre is at (150, 150) on the stage, so this point is 45 away on both axes,
    // about 63.6 in a straight line, which is more than the radius of 50.
    EXPECT_FALSE(s->hitTestPoint(105, 105, true)); // but outside the circle
    EXPECT_TRUE(s->hitTestPoint(150, 150, true));
    EXPECT_FALSE(s->hitTestPoint(250, 150, false));
}

} // namespace
