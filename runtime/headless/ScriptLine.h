#pragma once
// One line of a headless script, read into the command it names and that command's values.
// Reading only: nothing runs here, so any line, however long or odd, is read in time linear
// in its length (the script format is at the top of ScriptRunner.h).
#include "runtime/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::headless {

class ScriptLine {
public:
    enum class Command { Nothing, Wait, Click, Press, Release, Move, Key, Action, Shot, State, Log, Quit };

    // The command of `line`; Nothing for a blank line or a comment. A line that is no command
    // gives the failure saying what is wrong with it.
    static core::Result<ScriptLine> parse(std::string_view line);
    // Key code of a script key name, 0 when unknown.
    static uint32_t keyCode(std::string_view name);

    Command command = Command::Nothing;
    double milliseconds = 0; // wait
    double x = 0, y = 0;     // click, press, release, move
    uint32_t key = 0;        // key
    bool control = false;    // key: held with Control
    bool shift = false;      // key: held with Shift
    // The action text, or the file of shot, state and log: the rest of the line after the
    // blanks that follow the command.
    std::string text;

    // The characters that separate a command from what follows it.
    static constexpr std::string_view BLANKS = " \t\v\f\r";
};

} // namespace runtime::headless
