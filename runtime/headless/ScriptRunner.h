#pragma once
// Runs a module without a window on the manual clock, as fast as it can, from a script (the
// host's --headless; there its --full-screen grant|refuse says whether the game's requests for
// full screen are granted, refused by default):
//   wait MS            advance the clock (frames at the stage rate, timers in between)
//   click X Y          press and release at stage pixels
//   press X Y / release X Y
//   move X Y           the pointer moves there, its button held or not as it was (a drag
//                      between press and release)
//   key NAME           key down and up (LEFT, RIGHT, UP, DOWN, ENTER, SPACE, ESCAPE, TAB, letters, digits);
//                      CTRL+ and SHIFT+ before the name hold Control and Shift during it (CTRL+C,
//                      SHIFT+X, CTRL+SHIFT+X); the modifier keys send no key events of their own
//   action TEXT        run an action text through the module's action registry
//   shot FILE.png      stage screenshot
//   state FILE.json    every game-state variable by name
//   log FILE           the debug log so far
//   quit               stop here
// Any run of blanks (spaces, tabs) separates a command from what follows it; an action text
// and a file name are the rest of the line after those blanks. Numbers are finite decimals.
// The host runs it as `host --headless --script FILE`; its --config FILE gives the game another
// configuration document (the emulated pointer switched on, for a keys-only script).
// Blank lines and lines starting with # are skipped. An unknown line stops the run. A stop
// requested from outside (the game asking to quit, a signal) ends the run after the line that
// is running, like "quit".
//
// `action` and `state` run inside the module's code domain, so what an action starts ends
// with the module, however soon the script ends after it.
//
// The state file is one JSON object, a member for each game-state variable that exists, whose
// value keeps the variable's kind:
//   "text"                     a text (also a text such as "NaN" or "12")
//   12.5                       a finite number
//   {"number": "NaN"}          a number that JSON cannot write: "NaN", "Infinity" or "-Infinity"
//   true / false               a Boolean
//   null                       a variable without a value
#include "runtime/core/Result.h"
#include "runtime/module/ModuleLoader.h"

#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace runtime::headless {

class ScriptRunner {
public:
    struct Target {
        // The module the host has loaded at the moment (null when there is none).
        std::function<std::shared_ptr<module::LoadedModule>()> module;
        // Whether the run should end now.
        std::function<bool()> stopRequested;
    };

    explicit ScriptRunner(Target target) : target_(std::move(target)) {}
    // Runs the script to its end (or to a quit); a failure says what failed, with the line
    // number.
    core::Result<void> run(std::istream& script);

    // A wait moves the clock in steps of this, checking for a stop between them.
    static constexpr double WAIT_STEP_MS = 1000;

private:
    core::Result<void> runLine(const std::string& line, bool& quit);
    bool stopRequested() const { return target_.stopRequested && target_.stopRequested(); }
    // The loaded module whose test hooks the script calls, or the failure saying why there is
    // none.
    core::Result<std::shared_ptr<module::LoadedModule>> hookedModule() const;
    Target target_;
};

} // namespace runtime::headless
