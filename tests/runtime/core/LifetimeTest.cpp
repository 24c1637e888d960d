// The lifetime toolkit: scoped registrations that end once, disposable objects that end their
// registrations before their own steps and only once, and callback lists that their callbacks
// change while they are called.
#include "runtime/core/CallbackList.h"
#include "runtime/core/Disposable.h"
#include "runtime/core/Registration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime::core {
namespace {

using ::testing::ElementsAre;

// The classes are driven directly, with no loop or stage: the tests hand them lambdas that count
// or log, then check how often and in which order these ran. Registrations are the base, an undo
// step that runs once; a disposable object collects them and ends them in reverse order. A
// callback list has to cope with callbacks that add, remove, clear or throw in the middle of a
// call.
TEST(RegistrationTest, UndoesOnceWhetherEndedReplacedOrDestroyed) {
    int undone = 0;
    auto count = [&] { return Registration([&] { undone++; }); };
    {
        Registration r = count();
        EXPECT_TRUE(r.active());
        r.end();
        r.end();
        EXPECT_FALSE(r.active());
    }
    EXPECT_EQ(undone, 1) << "ended, then destroyed";
    {
        Registration r = count();
        // Assigning over an active registration ends the old one, taking the count from 1 to 2,
        // and r then holds the new one.
        r = count();
        EXPECT_EQ(undone, 2) << "the replaced one ends at once";
        // Both variables are destroyed at the end of the block, but only moved still holds
        // anything, so the count rises by one to 3.
        Registration moved = std::move(r);
        EXPECT_FALSE(r.active());
        EXPECT_EQ(undone, 2) << "a move hands the registration over";
    }
    EXPECT_EQ(undone, 3) << "only the one that holds it ends it";
}

// Records the order of what its dispose does, and can fail in its own steps.
class Recorder : public Disposable {
public:
    // The log is kept by reference and written to even during destruction, so it must be declared
    // before the recorder and outlive it.
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void hold(const std::string& name) {
        // The log itself, not this object: destruction ends the registrations after the
        // recorder's own part is gone.
        addRegistration(Registration([&log = log_, name] { log.push_back("end " + name); }));
    }
    bool failOwnSteps = false;

protected:
    // The line is logged before the throw, so the log shows that the steps were entered even when
    // they fail.
    void onDispose() override {
        log_.push_back("own steps");
        if (failOwnSteps) throw std::runtime_error("own steps failed");
    }

private:
    std::vector<std::string>& log_;
};

TEST(DisposableTest, EndsItsRegistrationsThenRunsItsOwnStepsOnce) {
    std::vector<std::string> log;
    Recorder r(log);
    r.hold("a");
    r.hold("b");
    EXPECT_FALSE(r.disposed());
    r.dispose();
    r.dispose();
    EXPECT_TRUE(r.disposed());
    // Registrations end last made first, so one that relies on an earlier one is undone before it.
    EXPECT_THAT(log, ElementsAre("end b", "end a", "own steps"));
    r.hold("late");
    EXPECT_THAT(log, ElementsAre("end b", "end a", "own steps", "end late"))
        << "a registration made once disposed ends at once";
}

TEST(DisposableTest, RegistrationsEndWhenTheOwnStepsFailAndAtDestruction) {
    std::vector<std::string> log;
    {
        Recorder failing(log);
        failing.hold("a");
        failing.failOwnSteps = true;
        EXPECT_THROW(failing.dispose(), std::runtime_error);
        EXPECT_TRUE(failing.disposed());
        // The failed first call already counts as disposal, so this one does not try the own steps
        // again, and the log keeps a single "own steps".
        failing.dispose();
    }
    EXPECT_THAT(log, ElementsAre("end a", "own steps"));
    log.clear();
    {
        Recorder dropped(log);
        dropped.hold("b");
    }
    EXPECT_THAT(log, ElementsAre("end b")) << "destruction ends what is held, without the own steps";
}

TEST(CallbackListTest, ACallKeepsToTheListAsItBeganSkippingRemovedOnes) {
    CallbackList<const std::string&> list;
    std::vector<std::string> seen;
    // Declared ahead of the callbacks because the first one captures both by reference; second
    // gets its real id before the list is called.
    CallbackList<const std::string&>::Id second = 0, added = 0;
    const auto first = list.add([&](const std::string& v) {
        seen.push_back("first " + v);
        list.remove(second);
        if (!added) added = list.add([&](const std::string& w) { seen.push_back("added " + w); });
    });
    second = list.add([&](const std::string& v) { seen.push_back("second " + v); });
    list.add([&](const std::string& v) {
        seen.push_back("third " + v);
        list.remove(first); // itself is not removed, but the one that already ran
    });
    list.call("1");
    // The first callback removes the second before its turn, and the one it adds waits for the
    // next call. With the first removed by the third, two entries are left: the third and the
    // added one.
    EXPECT_THAT(seen, ElementsAre("first 1", "third 1"));
    EXPECT_EQ(list.size(), 2u);
    seen.clear();
    list.call("2");
    EXPECT_THAT(seen, ElementsAre("third 2", "added 2"));
}

TEST(CallbackListTest, ClearedOrFailingDuringACallStaysConsistent) {
    CallbackList<> list;
    int calls = 0;
    list.add([&] {
        calls++;
        list.clear();
        // The running callback still uses its captures after the clear, so it must stay intact
        // until it returns. What it adds here waits for the next call, which brings the count from
        // 1 to 101.
        list.add([&] { calls += 100; });
    });
    list.add([&] { calls += 10; });
    list.call();
    EXPECT_EQ(calls, 1) << "cleared entries are skipped";
    list.call();
    EXPECT_EQ(calls, 101);

    CallbackList<> failing;
    failing.add([] { throw std::runtime_error("callback failed"); });
    // The callback's error reaches the caller of call, and the list must still be usable
    // afterwards.
    EXPECT_THROW(failing.call(), std::runtime_error);
    failing.clear();
    EXPECT_TRUE(failing.empty());
    EXPECT_NO_THROW(failing.call()) << "the failed call left no walk open";
}

} // namespace
} // namespace runtime::core
