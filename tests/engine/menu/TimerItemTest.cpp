// Menu timers: once or repeating on the loop's clock, `action2` after `action` even when that
// disposed the timer's own screen, and what a `time` that is no usable number does.
#include "tests/engine/menu/MenuFixture.h"

#include "runtime/core/Log.h"
#include "tests/support/TestNames.h"

namespace engine::menu::test {

// Loads small menus from XML text, renders them through the manager and moves a manual clock
// forward, then compares the recorded actions with the expected list. No timer fires until the
// clock is advanced, so a test can still set up reactions after renderMenu. The parameterized
// suite skips the menus and calls TimerItem::delayOf on a parsed element.
TEST_F(MenuFixture, ARepeatingTimerFiresEveryTimeUntilItsScreenGoes) {
    load(R"(<menu id="a"><timer time="100" repeat="true" action="tick" action2="tock"/></menu><menu id="b"/>)");
    auto m = manager();
    m->renderMenu("a");
    loop().advance(99);
    EXPECT_TRUE(actions.empty());
    loop().advance(1);
    EXPECT_EQ(actions, (std::vector<std::string>{"tick", "tock"}));
    // The clock goes from 100 to 350 ms and passes 200 and 300, which makes three firings; the 50
    // ms left over must not count.
    loop().advance(250);
    EXPECT_EQ(count("tick"), 3u);
    m->renderMenu("b");
    loop().advance(1000);
    EXPECT_EQ(count("tick"), 3u);
    EXPECT_EQ(count("tock"), 3u);
}

TEST_F(MenuFixture, ATimerWithoutRepeatFiresOnce) {
    // Only "true" repeats: "yes" counts as no repeat. The second timer has no time, so its delay
    // is 0 and it comes before the 50 ms one declared ahead of it.
    load(R"(<menu id="a"><timer time="50" repeat="yes" action="tick"/><timer action="atOnce"/></menu>)");
    manager()->renderMenu("a");
    loop().advance(1000);
    EXPECT_EQ(actions, (std::vector<std::string>{"atOnce", "tick"}));
}

TEST_F(MenuFixture, Action2RunsAfterAnActionThatHidTheScreenAndNothingFiresAgain) {
    load(R"(<menu id="a"><timer time="100" repeat="true" action="hideIt" action2="after"/></menu>)");
    auto m = manager();
    m->renderMenu("a");
    // The reaction runs inside the firing timer, so hide() disposes the timer while its own
    // callback is still on the stack.
    reactions["hideIt"] = [&] { m->hide(); };
    loop().advance(1000);
    EXPECT_EQ(actions, (std::vector<std::string>{"hideIt", "after"}));
    EXPECT_TRUE(m->currentMenu()->timerList().empty());
}

struct TimeCase {
    // Null leaves the attribute out altogether, while "" writes it empty; both must give 0.
    const char* time;
    double delay; // NaN: skipped
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << (c.time ? c.time : "no time"); }

class TimerTimeTest : public MenuFixture, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimerTimeTest, TheDelayOfATimeText) {
    pugi::xml_document doc;
    // The joined string is a temporary that lives until this statement ends, which is long enough
    // because load_string parses its own copy.
    doc.load_string(GetParam().time ? (std::string("<timer time=\"") + GetParam().time + "\"/>").c_str() : "<timer/>");
    double d = TimerItem::delayOf(doc.first_child());
    // NaN is unequal even to itself, so EXPECT_EQ could not check these cases.
    if (std::isnan(GetParam().delay))
        EXPECT_TRUE(std::isnan(d));
    else
        EXPECT_EQ(d, GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Texts, TimerTimeTest,
                         ::testing::Values(TimeCase{nullptr, 0}, TimeCase{"", 0}, TimeCase{"250", 250},
                                           TimeCase{"0x10", 16}, TimeCase{"-40", 0}, TimeCase{"soon", NAN},
                                           TimeCase{"Infinity", NAN}, TimeCase{"-Infinity", NAN}),
                         [](const auto& info) {
                             return info.param.time ? testnames::readableName(info.param.time) : std::string("NoTime");
                         });

TEST_F(MenuFixture, ATimeThatIsNoNumberSkipsTheTimerWithALogLine) {
    // The timer with "-5" is clamped to 0 and still fires, which shows that skipping one timer
    // does not stop the next.
    load(R"(<menu id="a"><timer time="soon" action="never"/><timer time="-5" action="now"/></menu>)");
    manager()->renderMenu("a");
    loop().advance(100);
    EXPECT_EQ(actions, (std::vector<std::string>{"now"}));
    EXPECT_TRUE(runtime::core::Log::contains("TimerItem: the time \"soon\" is no number of milliseconds, the timer is "
                                             "skipped: <timer time=\"soon\" action=\"never\"/>"));
}

TEST_F(MenuFixture, ARepeatingZeroTimerFiresOncePerTurnOfTheLoop) {
    load(R"(<menu id="a"><timer time="0" repeat="true" action="spin"/></menu>)");
    manager()->renderMenu("a");
    // It comes due again a millisecond after each firing (never twice in one turn), so on the
    // manual clock it fires at 0, 1, ..., 10.
    loop().advance(10);
    EXPECT_EQ(count("spin"), 11u);
}

} // namespace engine::menu::test
