// Reading headless script lines: each command with its values, blanks of any kind between
// them, and lines that are no command.
#include "runtime/headless/ScriptLine.h"
#include "runtime/events/Keyboard.h"

#include <gtest/gtest.h>

namespace runtime::headless {
namespace {

using Command = ScriptLine::Command;

// What a line should read as, built field by field.
ScriptLine expect(Command command) {
    // Fields not set by a helper keep the defaults of ScriptLine, so the comparison also checks
    // that parsing leaves values foreign to the command alone.
    ScriptLine l;
    l.command = command;
    return l;
}
ScriptLine waitFor(double ms) {
    ScriptLine l = expect(Command::Wait);
    l.milliseconds = ms;
    return l;
}
ScriptLine at(Command command, double x, double y) {
    ScriptLine l = expect(command);
    l.x = x;
    l.y = y;
    return l;
}
// Letters are expected as their capital code whatever the case in the script: "key a" gives 'A'.
// Shift is set by the SHIFT+ prefix alone, not by writing a capital.
ScriptLine keyOf(uint32_t key, bool control = false, bool shift = false) {
    ScriptLine l = expect(Command::Key);
    l.key = key;
    l.control = control;
    l.shift = shift;
    return l;
}
// Serves the commands whose value is the rest of the line: action, shot, state and log.
ScriptLine withText(Command command, std::string text) {
    ScriptLine l = expect(command);
    l.text = std::move(text);
    return l;
}

struct GoodLine {
    // Becomes part of the test's name, so it must be unique within the table and made of
    // characters GoogleTest accepts there, with no blanks.
    const char* name;
    std::string line;
    ScriptLine expected;
};
void PrintTo(const GoodLine& c, std::ostream* os) { *os << c.name; }

class ScriptLineReads : public ::testing::TestWithParam<GoodLine> {};

// Every row compares all the fields, not just those its command uses, so a value stored in the
// wrong field fails as well.
TEST_P(ScriptLineReads, TheCommandAndItsValues) {
    const ScriptLine& want = GetParam().expected;
    auto line = ScriptLine::parse(GetParam().line);
    // Stops the test on a refusal, since the fields read below exist only after a successful
    // parse. The parser's own reason is printed.
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line->command, want.command);
    EXPECT_EQ(line->milliseconds, want.milliseconds);
    EXPECT_EQ(line->x, want.x);
    EXPECT_EQ(line->y, want.y);
    EXPECT_EQ(line->key, want.key);
    EXPECT_EQ(line->control, want.control);
    EXPECT_EQ(line->shift, want.shift);
    EXPECT_EQ(line->text, want.text);
}

// Blanks before a command and between numbers do not count, but text values are kept from their
// first non-blank on: "action \t setVar,a,  b " yields "setVar,a,  b " with its inner and trailing
// blanks. For the same reason a file name may hold a blank, as in "out dir/a.png". Modifiers may
// come in either order, and an action with no text is accepted, unlike a shot, state or log
// without a file name.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineReads,
    ::testing::Values(
        GoodLine{"Empty", "", expect(Command::Nothing)}, GoodLine{"OnlyBlanks", " \t ", expect(Command::Nothing)},
        GoodLine{"Comment", "  # wait 10", expect(Command::Nothing)}, GoodLine{"Wait", "wait 250", waitFor(250)},
        GoodLine{"WaitWithExponent", "wait 1e9", waitFor(1e9)},
        GoodLine{"ClickWithTabs", "click\t12.5\t 40", at(Command::Click, 12.5, 40)},
        GoodLine{"Press", "press 1 2", at(Command::Press, 1, 2)},
        GoodLine{"Release", "  release 3 4 ", at(Command::Release, 3, 4)},
        GoodLine{"Move", "move 5.5 6", at(Command::Move, 5.5, 6)}, GoodLine{"KeyInSmallLetters", "key a", keyOf('A')},
        GoodLine{"NamedKey", "key ENTER", keyOf(events::Keyboard::ENTER)},
        GoodLine{"KeyWithControl", "key CTRL+C", keyOf('C', true, false)},
        GoodLine{"KeyWithShift", "key SHIFT+x", keyOf('X', false, true)},
        GoodLine{"KeyWithBoth", "key CTRL+SHIFT+X", keyOf('X', true, true)},
        GoodLine{"KeyWithBothTheOtherWay", "key SHIFT+CTRL+ENTER", keyOf(events::Keyboard::ENTER, true, true)},
        GoodLine{"Action", "action showMenu, credits", withText(Command::Action, "showMenu, credits")},
        GoodLine{"ActionAfterATab", "action\tcontinue", withText(Command::Action, "continue")},
        GoodLine{"ActionKeepsItsOwnBlanks", "action \t setVar,a,  b ", withText(Command::Action, "setVar,a,  b ")},
        GoodLine{"EmptyAction", "action", expect(Command::Action)},
        GoodLine{"Shot", "shot\tout dir/a.png", withText(Command::Shot, "out dir/a.png")},
        GoodLine{"State", "state s.json", withText(Command::State, "s.json")},
        GoodLine{"Log", "log\t\tlog.txt", withText(Command::Log, "log.txt")},
        GoodLine{"Quit", "quit", expect(Command::Quit)}),
    [](const auto& info) { return std::string(info.param.name); });

// A line that must be refused, with the complete message expected for it.
struct BadLine {
    const char* name;
    std::string line;
    // Compared for equality, not as a part, so a change of wording in the parser must be made here
    // too.
    std::string error;
};
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

// A suite apart from ScriptLineReads, because its rows hold an error where the others hold a
// parsed line.
class ScriptLineRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptLineRefuses, WhatIsNoCommandAndSaysWhy) {
    auto line = ScriptLine::parse(GetParam().line);
    // Stops the test if the line was accepted, as there is then no error to read.
    ASSERT_FALSE(line);
    EXPECT_EQ(line.error(), GetParam().error);
}

// Numbers must be finite and fill the whole word: "inf", "nan" and "10ms" are refused, and so is
// 1e999, which is beyond the range of a double (about 1.8e308). Too many values are refused just
// as too few are. An unknown command is quoted with its whole line, an unknown key with its
// modifiers. Key letters may be small, but command names and modifiers may not, and a modifier may
// be given only once.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptLineRefuses,
                         ::testing::Values(BadLine{"UnknownCommand", "fly away", "unknown command: fly away"},
                                           BadLine{"CommandsAreCaseSensitive", "WAIT 10", "unknown command: WAIT 10"},
                                           BadLine{"WaitWithoutNumber", "wait", "wait needs a number of milliseconds"},
                                           BadLine{"NegativeWait", "wait -1", "wait needs a number of milliseconds"},
                                           BadLine{"InfiniteWait", "wait inf", "wait needs a number of milliseconds"},
                                           BadLine{"WaitOutOfRange", "wait 1e999",
                                                   "wait needs a number of milliseconds"},
                                           BadLine{"WaitWithJunk", "wait 10ms", "wait needs a number of milliseconds"},
                                           BadLine{"ClickWithOneNumber", "click 10", "click needs X Y"},
                                           BadLine{"PressWithNaN", "press nan 1", "press needs X Y"},
                                           BadLine{"ReleaseWithThreeNumbers", "release 1 2 3", "release needs X Y"},
                                           BadLine{"MoveWithOneNumber", "move 7", "move needs X Y"},
                                           BadLine{"UnknownKey", "key NOSUCHKEY", "unknown key NOSUCHKEY"},
                                           BadLine{"KeyWithoutName", "key", "key needs one key name"},
                                           BadLine{"ModifierWithoutKey", "key CTRL+", "unknown key CTRL+"},
                                           BadLine{"ModifierTwice", "key CTRL+CTRL+C", "unknown key CTRL+CTRL+C"},
                                           BadLine{"ModifierInSmallLetters", "key ctrl+c", "unknown key ctrl+c"},
                                           BadLine{"ShotWithoutFile", "shot \t", "shot needs a file name"},
                                           BadLine{"StateWithoutFile", "state", "state needs a file name"},
                                           BadLine{"LogWithoutFile", "log", "log needs a file name"},
                                           BadLine{"QuitWithMore", "quit now", "quit takes nothing after it"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace runtime::headless
