// The event model: phases and their order, stopping, priorities, changes to the listeners
// during a dispatch, errors in listeners, and the frame broadcast.
#include "tests/support/RuntimeFixture.h"

#include "runtime/clock/Timer.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Guard.h"
#include "runtime/events/Event.h"

#include <gmock/gmock.h>

#include <stdexcept>

using namespace runtime;
using events::Event;
using events::EventPhase;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Gives the text recorded in `phases`, so that a failed comparison reads as words; phases outside
// the three of a dispatch become "none".
const char* phaseName(EventPhase p) {
    switch (p) {
    case EventPhase::Capturing: return "capture";
    case EventPhase::AtTarget: return "target";
    case EventPhase::Bubbling: return "bubble";
    default: return "none";
    }
}

// a > b > c, each with two capture and two other listeners. Listener names are "<node>.cap1",
// "<node>.bub1" and so on; the one named `stopAt` stops the event (immediately if asked).
class EventPathTest : public runtime::testing::RuntimeFixture {
protected:
    // The base fixture is set up first, then the chain is built off the stage, so the event path
    // is just a, b, c. The loops add listeners in the order cap1, cap2, bub1, bub2 on each node,
    // and with equal priority this is also the order the tests expect within a phase.
    void SetUp() override {
        RuntimeFixture::SetUp();
        a = std::make_shared<display::Sprite>();
        b = std::make_shared<display::Sprite>();
        c = std::make_shared<display::Sprite>();
        a->setName("a");
        b->setName("b");
        c->setName("c");
        a->addChild(b);
        b->addChild(c);
        for (auto* node : {a.get(), b.get(), c.get()})
            for (bool capture : {true, false})
                for (int i = 1; i <= 2; i++) listen(node, capture, i);
    }
    void listen(display::Sprite* node, bool capture, int i) {
        std::string label = node->name() + (capture ? ".cap" : ".bub") + std::to_string(i);
        // The node is captured as a raw pointer: a shared one, stored in the node's own listener,
        // would keep the node alive for good. The label is copied because the local string is gone
        // by the time an event arrives.
        node->addEventListener(
            "ping",
            [this, label, node](Event& e) {
                seen.push_back(label);
                phases.push_back(std::string(phaseName(e.eventPhase())) + " " + node->name());
                // The current target moves along the path while the target stays c. A test that
                // sends "ping" must therefore dispatch it on c; from another node these checks
                // would fail.
                EXPECT_EQ(e.currentTarget(), node);
                EXPECT_EQ(e.target(), c.get());
                // While a test leaves `stopAt` unset it matches no label and the event runs its
                // full course. The call is recorded before the stop, so the stopping listener
                // itself appears in `seen`.
                if (label == stopAt) {
                    if (immediate)
                        e.stopImmediatePropagation();
                    else
                        e.stopPropagation();
                }
            },
            capture);
    }
    // Each parent is shared with the container chain; c is the deepest node, where the events
    // start.
    std::shared_ptr<display::Sprite> a, b, c;
    std::string stopAt;
    bool immediate = false;
    std::vector<std::string> phases;
};

TEST_F(EventPathTest, BubblingEventRunsCaptureDownTargetThenBubbleUp) {
    Event e("ping", true);
    // The result is true because no listener stopped the event. Ten of the twelve listeners run:
    // four on the way down, two at the target and four on the way up.
    EXPECT_TRUE(c->dispatchEvent(e));
    // The target's capture listeners listen to the capture phase of its descendants only.
    EXPECT_THAT(seen, ElementsAre("a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1", "c.bub2", "b.bub1", "b.bub2",
                                  "a.bub1", "a.bub2"));
    EXPECT_THAT(phases, ElementsAre("capture a", "capture a", "capture b", "capture b", "target c", "target c",
                                    "bubble b", "bubble b", "bubble a", "bubble a"));
    // Once the dispatch is over the event no longer points at a phase or a node, so code that
    // keeps it cannot mistake it for a running one.
    EXPECT_EQ(e.eventPhase(), EventPhase::None);
    EXPECT_EQ(e.currentTarget(), nullptr);
}

TEST_F(EventPathTest, EventThatDoesNotBubbleStopsAtTheTarget) {
    // Not bubbling drops only the way back up. The ancestors' capture listeners still run, so a
    // and b see the event before c does.
    Event e("ping", false);
    c->dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre("a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1", "c.bub2"));
}

TEST_F(EventPathTest, EventOnTheRootHasNoCapturePhase) {
    std::vector<std::string> got;
    // A separate event type is used because the "ping" listeners expect c as the target. With no
    // ancestors there is nothing to capture, so the capture listener on the root itself stays
    // silent, and bubbling adds nothing either.
    a->addEventListener("solo", [&](Event& ev) { got.push_back(phaseName(ev.eventPhase())); });
    a->addEventListener(
        "solo", [&](Event&) { got.push_back("capture listener"); }, true);
    Event solo("solo", true);
    a->dispatchEvent(solo);
    EXPECT_THAT(got, ElementsAre("target"));
}

struct StopCase {
    const char* stopAt;
    bool immediate;
    // The full list of calls up to the end, so a listener that runs too late is caught as well as
    // one that is left out.
    std::vector<std::string> expected;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << (c.immediate ? "stop immediately at " : "stop at ") << c.stopAt;
}

class EventStopTest : public EventPathTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EventStopTest, StoppingEndsPropagationAfterTheCurrentNodeOrAtOnce) {
    stopAt = GetParam().stopAt;
    immediate = GetParam().immediate;
    Event e("ping", true);
    // A stopped event makes the dispatch return false, whichever way it was stopped. An immediate
    // stop also counts as an ordinary one, so propagationStopped() holds in both cases and only
    // the second flag tells them apart.
    EXPECT_FALSE(c->dispatchEvent(e));
    EXPECT_THAT(seen, ElementsAreArray(GetParam().expected));
    EXPECT_TRUE(e.propagationStopped());
    EXPECT_EQ(e.immediatePropagationStopped(), immediate);
}

// The cases come in pairs that differ in one listener. A stop at b.cap1 still lets b.cap2 run, as
// it is on the same node, but never reaches c; an immediate stop there leaves out b.cap2 too.
// Stops are tried in the capture, target and bubble phases.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventStopTest,
    ::testing::Values(
        StopCase{"a.cap1", false, {"a.cap1", "a.cap2"}}, StopCase{"a.cap1", true, {"a.cap1"}},
        StopCase{"b.cap1", false, {"a.cap1", "a.cap2", "b.cap1", "b.cap2"}},
        StopCase{"b.cap1", true, {"a.cap1", "a.cap2", "b.cap1"}},
        StopCase{"c.bub1", false, {"a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1", "c.bub2"}},
        StopCase{"c.bub1", true, {"a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1"}},
        StopCase{"b.bub1", false, {"a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1", "c.bub2", "b.bub1", "b.bub2"}},
        StopCase{"b.bub1", true, {"a.cap1", "a.cap2", "b.cap1", "b.cap2", "c.bub1", "c.bub2", "b.bub1"}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must
        // differ within the suite. The prefix keeps the two cases of a pair apart, and the dot is
        // replaced: "b.bub1" becomes "at_b_bub1" or "immediately_at_b_bub1".
        std::string n = std::string(info.param.immediate ? "immediately_at_" : "at_") + info.param.stopAt;
        for (auto& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

using EventDispatcherTest = runtime::testing::RuntimeFixture;

TEST_F(EventDispatcherTest, HigherPriorityFirstThenOrderOfAdding) {
    events::EventDispatcher d;
    // The labels are string literals, so storing just the pointer in the listener is enough.
    // Adding the priorities out of order (0, 5, -1, 5, 0) shows that they are sorted and that
    // equal ones keep the order in which they were added.
    auto add = [&](const char* label, int priority) {
        d.addEventListener(
            "x", [this, label](Event&) { seen.push_back(label); }, false, priority);
    };
    add("p0-first", 0);
    add("p5-first", 5);
    add("p-1", -1);
    add("p5-second", 5);
    add("p0-second", 0);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre("p5-first", "p5-second", "p0-first", "p0-second", "p-1"));
}

TEST_F(EventDispatcherTest, ListenerRemovedByAnEarlierOneIsNotCalled) {
    events::EventDispatcher d;
    // Declared before the first listener, which captures it by reference, and filled in when the
    // second one is added. The id is read during the dispatch, when it already has its real value.
    events::ListenerId second = 0;
    d.addEventListener("x", [&](Event&) {
        seen.push_back("first");
        d.removeEventListener(second);
    });
    second = d.addEventListener("x", [this](Event&) { seen.push_back("second"); });
    d.addEventListener("x", [this](Event&) { seen.push_back("third"); });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre("first", "third"));
}

TEST_F(EventDispatcherTest, ListenerRemovedOnANodeFurtherAlongThePathIsNotCalled) {
    auto parent = std::make_shared<display::Sprite>();
    auto child = std::make_shared<display::Sprite>();
    parent->addChild(child);
    // The parent's capture listener runs before the event reaches the child, and removes this one
    // in between. A list of listeners gathered for the whole path at the start and not checked
    // again would still call it.
    events::ListenerId onChild = child->addEventListener("x", [this](Event&) { seen.push_back("child"); });
    parent->addEventListener(
        "x",
        [&](Event&) {
            seen.push_back("parent capture");
            child->removeEventListener(onChild);
        },
        true);
    Event e("x", true);
    child->dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre("parent capture"));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchWaitsForTheNextEvent) {
    events::EventDispatcher d;
    // Makes the listener add the new one just once. Without it the second event would add another,
    // and later events would call both.
    bool added = false;
    d.addEventListener("x", [&](Event&) {
        seen.push_back("old");
        if (!added) {
            added = true;
            // Even with a higher priority it does not join the running dispatch.
            d.addEventListener(
                "x", [this](Event&) { seen.push_back("new"); }, false, 10);
        }
    });
    Event first("x");
    d.dispatchEvent(first);
    EXPECT_THAT(seen, ElementsAre("old"));
    Event second("x");
    // Now the added listener takes part, and its priority of 10 puts it ahead of the old one,
    // which has the default.
    d.dispatchEvent(second);
    EXPECT_THAT(seen, ElementsAre("old", "new", "old"));
}

TEST_F(EventDispatcherTest, RemovingAllListenersOfATypeKeepsOthers) {
    events::EventDispatcher d;
    d.addEventListener("x", [this](Event&) { seen.push_back("x"); });
    d.addEventListener("y", [this](Event&) { seen.push_back("y"); });
    d.removeEventListeners("x");
    EXPECT_FALSE(d.hasEventListener("x"));
    EXPECT_TRUE(d.hasEventListener("y"));
    Event x("x"), y("y");
    d.dispatchEvent(x);
    d.dispatchEvent(y);
    EXPECT_THAT(seen, ElementsAre("y"));
}

TEST_F(EventDispatcherTest, ListenerRunsInTheDomainThatAddedIt) {
    events::EventDispatcher d;
    core::DomainId dom = core::Domain::create("listener test");
    {
        // The scope is the current domain only while the listener is added. The event is sent
        // after it has closed, from the host domain, so the recorded id can only come from the
        // domain remembered with the listener.
        core::Domain::Scope scope(dom);
        d.addEventListener("x", [this](Event&) { seen.push_back(std::to_string(core::Domain::current())); });
    }
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre(std::to_string(dom)));
    // The switch into the listener's domain has to be undone after the call, or the code that sent
    // the event would go on in the wrong domain.
    EXPECT_EQ(core::Domain::current(), core::HOST_DOMAIN);
    // Unloading takes the domain's listeners with it, even though the dispatcher itself belongs to
    // the test and lives on.
    core::Domain::unload(dom);
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST_F(EventDispatcherTest, ErrorInAListenerEndsThatEventOnlyAndIsLogged) {
    events::EventDispatcher d;
    d.addEventListener("x", [this](Event&) {
        seen.push_back("throws");
        throw std::runtime_error("boom");
    });
    d.addEventListener("x", [this](Event&) { seen.push_back("after the throw"); });
    // The dispatcher lets the error through, which is why the listener after it is not reached;
    // the guard around the dispatch catches it and logs it under the given label. Without a guard
    // the error would end the test.
    core::guarded("test event", [&] {
        Event e("x");
        d.dispatchEvent(e);
    });
    EXPECT_THAT(seen, ElementsAre("throws"));
    EXPECT_TRUE(core::Log::contains("Uncaught error in test event: boom"));
    // The dispatcher is fine for the next event.
    core::guarded("test event", [&] {
        Event e("x");
        d.dispatchEvent(e);
    });
    // The second event again runs the throwing listener and stops there, so the broken-off
    // dispatch left no listener blocked or lost.
    EXPECT_THAT(seen, ElementsAre("throws", "throws"));
}

TEST_F(EventDispatcherTest, ThrowingTimerDoesNotStopALaterTimer) {
    auto bad = clock::Timer::once(10, [] { throw std::runtime_error("timer broke"); });
    // Due at the same moment as the failing timer and created after it, so it shows that an error
    // is contained per timer and not per step of the clock.
    auto sameTime = clock::Timer::once(10, [this] { seen.push_back("same time"); });
    auto later = clock::Timer::once(20, [this] { seen.push_back("later"); });
    loop().advance(30);
    EXPECT_THAT(seen, ElementsAre("same time", "later"));
    EXPECT_TRUE(core::Log::contains("Uncaught error in timer: timer broke"));
}

TEST_F(EventDispatcherTest, FrameEventReachesOffStageListenersEachInItsOwnEvent) {
    auto onStage = box("on", 0, 0, 10, 10);
    stage().addChild(onStage);
    auto offStage = std::make_shared<display::Sprite>();
    events::EventDispatcher plain;
    auto record = [&](const char* label, events::EventDispatcher* self) {
        // The label and the dispatcher are parameters of the outer lambda and are gone once it
        // returns, so they are copied into the listener; the rest is captured by reference and
        // outlives the frame. Each dispatcher must see itself as the target, not the stage or
        // whichever was served before it.
        return [&, label, self](Event& e) {
            seen.push_back(label);
            EXPECT_EQ(e.target(), self);
            EXPECT_EQ(e.currentTarget(), self);
        };
    };
    offStage->addEventListener(Event::ENTER_FRAME, [this](Event&) {
        seen.push_back("off stage throws");
        throw std::runtime_error("frame broke");
    });
    // Never called here: it shares its dispatcher with the throwing listener, so it is cut off by
    // the error, while listeners on other dispatchers are not.
    offStage->addEventListener(Event::ENTER_FRAME, [this](Event&) { seen.push_back("off stage second"); });
    onStage->addEventListener(Event::ENTER_FRAME, record("on stage", onStage.get()));
    plain.addEventListener(Event::ENTER_FRAME, record("plain dispatcher", &plain));
    loop().runFrame();
    // The error ends the event of its own dispatcher; the others still get theirs.
    EXPECT_THAT(seen, ElementsAre("off stage throws", "on stage", "plain dispatcher"));
    EXPECT_TRUE(core::Log::contains("Uncaught error in enterFrame: frame broke"));
    offStage->removeEventListeners(Event::ENTER_FRAME);
    onStage->removeEventListeners(Event::ENTER_FRAME);
    plain.removeEventListeners(Event::ENTER_FRAME);
}

TEST_F(EventDispatcherTest, FrameEventStopsForARemovedListenerAndADestroyedDispatcher) {
    int frames = 0;
    auto gone = std::make_shared<display::Sprite>();
    gone->addEventListener(Event::ENTER_FRAME, [&](Event&) { frames++; });
    events::EventDispatcher stays;
    // Adds 100 where the other adds 1, so the total tells who was called: 101 means both, once
    // each.
    auto id = stays.addEventListener(Event::ENTER_FRAME, [&](Event&) { frames += 100; });
    loop().runFrame();
    EXPECT_EQ(frames, 101);
    // This is the last pointer to the sprite, so it is destroyed with its frame listener still
    // registered. The next frame must pass it by, while the other dispatcher lives on and merely
    // lost its listener.
    gone.reset();
    stays.removeEventListener(id);
    loop().runFrame();
    EXPECT_EQ(frames, 101);
}

TEST_F(EventDispatcherTest, ScopedListenerEndsWithItsRegistrationEvenDuringADispatch) {
    events::EventDispatcher d;
    // Declared ahead of the first listener, which captures it by reference, and assigned below
    // before the event is sent. Ending it inside the dispatch must keep its listener from being
    // called in that same dispatch.
    core::Registration later;
    core::Registration first = d.listen("x", [&](Event&) {
        seen.push_back("first");
        later.end();
    });
    later = d.listen("x", [this](Event&) { seen.push_back("later"); });
    int frames = 0;
    core::Registration frame = d.listen(Event::ENTER_FRAME, [&](Event&) { frames++; });
    Event e("x");
    d.dispatchEvent(e);
    loop().runFrame();
    EXPECT_THAT(seen, ElementsAre("first"));
    EXPECT_EQ(frames, 1);
    first.end();
    frame.end();
    // One end() call on `first` is enough to leave the type empty, because `later` was already
    // ended from inside the listener.
    EXPECT_FALSE(d.hasEventListener("x"));
    EXPECT_FALSE(d.hasEventListener(Event::ENTER_FRAME));
    loop().runFrame();
    EXPECT_EQ(frames, 1) << "the frame broadcast no longer reaches it";
}

// Listens to its own events from its constructor, before any shared pointer owns it.
class SelfListener : public display::Sprite {
public:
    // The base class is complete before this member is initialised, so listen() can be called
    // here, but a shared pointer to the object cannot be had yet; registering must not need one.
    // The vector is captured by reference and has to outlive the listener.
    explicit SelfListener(std::vector<std::string>& seen)
        : own_(listen("x", [&seen](Event&) { seen.push_back("own"); })) {}
    // Members are destroyed before the base class, so the registration goes away while the
    // dispatcher part still exists.
    core::Registration own_;
};

TEST_F(EventDispatcherTest, ScopedListenerWorksFromAConstructorAndOutlivesItsDispatcherHarmlessly) {
    auto self = std::make_shared<SelfListener>(seen);
    Event e("x");
    self->dispatchEvent(e);
    self->own_.end();
    // The same event object is sent again after the registration has ended; the single "own" shows
    // that the listener is really gone.
    self->dispatchEvent(e);
    EXPECT_THAT(seen, ElementsAre("own"));

    auto gone = std::make_unique<events::EventDispatcher>();
    core::Registration outlives = gone->listen("x", [](Event&) {});
    gone.reset();
    // The registration is not told when its dispatcher is destroyed, so it still reports active.
    // It changes only when ended, which must work without touching the destroyed object.
    EXPECT_TRUE(outlives.active());
    outlives.end(); // finds no dispatcher to remove itself from
    EXPECT_FALSE(outlives.active());
}

} // namespace
