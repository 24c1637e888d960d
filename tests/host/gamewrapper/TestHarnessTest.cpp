// The test console on the manual clock, its window one that nothing shows: what it is made of
// and where, its log's two formats, its buttons clicked on its own stage, and the console
// without a window.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/TestHarness.h"
#include "host/ui/InlineCommand.h"

#include <gmock/gmock.h>

namespace host::gamewrapper::test {
namespace {

using ::testing::ElementsAre;

// The harness gets its window from a maker passed in by the test, so the same console code runs
// here with a window that is never shown, or with no maker at all. The fixture records what passes
// through: the options the window was asked for, the labels of the commands run and, through
// `catchLog()`, the messages that reach the sink.
class TestHarnessTest : public HostFixture {
protected:
    // The maker captures the fixture, so it must not be called after the test has ended; the
    // harnesses are locals of the test bodies. The options are copied before the window is made
    // from them.
    TestHarness::WindowMaker offscreen() {
        return [this](const ui::NativeWindowOptions& o) {
            madeWith = o;
            return std::make_unique<ui::NativeWindow>(o);
        };
    }
    // Each command appends its own label to `ran`, so the list shows both which buttons ran and in
    // what order. The labels are string literals, so capturing the bare pointer by value is
    // enough.
    std::vector<std::shared_ptr<ui::Command>> commands() {
        std::vector<std::shared_ptr<ui::Command>> out;
        for (const char* label : {"Pause", "Resume", "Quit", "Test"})
            out.push_back(std::make_shared<ui::InlineCommand>(label, [this, label] { ran.push_back(label); }));
        return out;
    }
    // A click in the console's window.
    static void click(TestHarness& h, const runtime::display::DisplayObject& o) {
        auto r = o.getBounds(nullptr);
        auto& s = h.winConsole()->stage();
        s.mouseDown(r.x + r.width / 2, r.y + r.height / 2);
        s.mouseUp(r.x + r.width / 2, r.y + r.height / 2);
        runtime::clock::Loop::endOfEvent();
    }

    ui::NativeWindowOptions madeWith;
    std::vector<std::string> ran;
};

TEST_F(TestHarnessTest, ConsoleIsAUtilityWindowWithTheLogAboveTheStatusAndOneRowOfButtons) {
    TestHarness h(catchLog(), offscreen());
    h.createConsole(commands());
    EXPECT_EQ(madeWith.type, "utility");
    EXPECT_FALSE(madeWith.resizable);
    EXPECT_EQ(madeWith.width, 600);
    EXPECT_EQ(madeWith.height, 800);
    ASSERT_NE(h.winConsole(), nullptr);
    EXPECT_TRUE(h.winConsole()->active());
    auto& s = h.winConsole()->stage();
    EXPECT_EQ(s.scaleMode(), runtime::display::StageScaleMode::NO_SCALE);
    EXPECT_EQ(s.align(), runtime::display::StageAlign::TOP_LEFT);

    // The log starts at 10 and is 570 high, so it ends at 580, exactly where the container of the
    // controls begins. Changing one of these numbers means changing the other.
    const auto& log = *h.txtConsole();
    EXPECT_EQ(log.x(), 10);
    EXPECT_EQ(log.y(), 10);
    EXPECT_EQ(log.boxWidth(), 570);
    EXPECT_EQ(log.boxHeight(), 570);
    EXPECT_TRUE(log.border());
    ASSERT_EQ(log.numLines(), 1u);
    EXPECT_EQ(log.lineText(0), "[PL Test Shim Start]");
    EXPECT_EQ(log.lineFormat(0).font, "Arial");
    EXPECT_EQ(log.lineFormat(0).size, 10);

    // The controls, then the log over them, in the window's root.
    ASSERT_EQ(s.numChildren(), 2u);
    EXPECT_EQ(s.getChildAt(0), h.uiContainer());
    EXPECT_EQ(s.getChildAt(1), h.txtConsole());
    EXPECT_EQ(h.uiContainer()->x(), 0);
    EXPECT_EQ(h.uiContainer()->y(), 580);
    const auto& status = *h.txtStatus();
    EXPECT_EQ(status.text(), "Ready");
    EXPECT_TRUE(status.textFormat().bold);
    EXPECT_EQ(status.textFormat().size, 16);
    EXPECT_EQ(status.textFormat().color, 0x000000u);
    EXPECT_EQ(status.boxWidth(), 1024);
    EXPECT_DOUBLE_EQ(status.boxHeight(), status.textHeight());

    const ui::ButtonLayout* row = h.buttonLayout();
    ASSERT_NE(row, nullptr);
    // The row takes what the status line leaves of a strip 120 high: with a status 24 high it
    // would start at 24 and be 96 high. In the window the strip ends at 580 + 120 = 700, inside
    // the height of 800.
    EXPECT_EQ(row->rect(), (runtime::geom::Rect{0, status.height(), 1024, 120 - status.height()}));
    EXPECT_EQ(row->padding(), 4);
    std::vector<std::string> labels;
    for (const auto& b : row->buttons()) labels.push_back(b->cmd()->getLabel());
    EXPECT_THAT(labels, ElementsAre("Pause", "Resume", "Quit", "Test"));
    EXPECT_EQ(row->parent(), h.uiContainer());
    EXPECT_DOUBLE_EQ(row->buttons()[0]->x(), 4);
    EXPECT_DOUBLE_EQ(row->buttons()[0]->y(), status.height() + 4);

    // Clicked out of order, third and then first, so that a button wired to its neighbour's
    // command would show in the list.
    for (size_t i : {2u, 0u}) click(h, *row->buttons()[i]);
    EXPECT_THAT(ran, ElementsAre("Quit", "Pause"));
    // Its window's stage is drawn with the loop's frames.
    loop().nextFrame();
    EXPECT_FALSE(s.hasDamage());
}

TEST_F(TestHarnessTest, LogLinesOfLevelZeroKeepTheLogFormatOthersAreRedBoldSixteen) {
    TestHarness h(catchLog(), offscreen());
    // Logged before there is a text field, so it reaches the sink but is not added to the console
    // later.
    h.log("before the console");
    h.createConsole(commands());
    h.log("Game Loaded successfully.");
    h.log("[ERROR] could not load game:gone", 2);
    h.log("two\nlines", 0);
    const auto& log = *h.txtConsole();
    // The five are the start line, the two single messages, and "two" and "lines": a line break
    // splits a message in the console, while the sink gets it whole as one entry.
    ASSERT_EQ(log.numLines(), 5u);
    EXPECT_EQ(log.lineText(1), "Game Loaded successfully.");
    EXPECT_EQ(log.lineFormat(1), TestHarness::logFormat());
    EXPECT_EQ(log.lineText(2), "[ERROR] could not load game:gone");
    const auto& red = log.lineFormat(2);
    EXPECT_EQ(red.font, "Arial");
    EXPECT_EQ(red.size, 16);
    EXPECT_TRUE(red.bold);
    EXPECT_EQ(red.color, 0xFF0000u);
    // The last line comes after the red one and has the plain format again, so the error's format
    // does not carry over to later text.
    EXPECT_EQ(log.lineFormat(4), TestHarness::logFormat());
    // Every message, the one before the console too, reaches the sink.
    EXPECT_THAT(hostLog, ElementsAre("0: before the console", "0: Game Loaded successfully.",
                                     "2: [ERROR] could not load game:gone", "0: two\nlines"));
}

TEST_F(TestHarnessTest, WithoutAWindowTheConsoleOnlyLogsToItsSink) {
    // A null maker stands for a host without a display: `createConsole` then makes neither window
    // nor text field and adds no stage to the loop, so callers have to expect null from the
    // accessors.
    TestHarness h(catchLog(), nullptr);
    h.createConsole(commands());
    EXPECT_EQ(h.winConsole(), nullptr);
    EXPECT_EQ(h.txtConsole(), nullptr) << "nothing is made to be shown nowhere";
    EXPECT_TRUE(loop().stages().empty());
    h.log("headless", 2);
    EXPECT_THAT(hostLog, ElementsAre("2: headless"));
    // The host's sink there: the module's trace, tagged.
    HostLog::toTrace("headless", 2);
    HostLog::toTrace("two\nlines", 0);
    EXPECT_TRUE(runtime::core::Log::contains("host error: headless"));
    EXPECT_TRUE(runtime::core::Log::contains("host: two\\nlines"));
}

} // namespace
} // namespace host::gamewrapper::test
