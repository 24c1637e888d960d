#pragma once
// The host without a window: the application starts as in the window, on the manual clock,
// which is moved through the splash, the pause after it and the game's finished load before
// the script's first line, so that the handshake ends the loading screen as it does on screen;
// then the script runs against the module the host loaded. The game's quit request ends the
// run like "quit"; so does SIGTERM or SIGINT (the handler only sets a flag that the run
// checks), after the same quit sequence as on screen. At the end the game is shut down.
#include "runtime/core/Result.h"

#include <csignal>
#include <istream>
#include <optional>
#include <string>

namespace host::ui {

class HeadlessRun {
public:
    // Runs the script to its end (or to a quit); a failure says what failed. `gameFile` replaces
    // the game module beside the program; `configuration` the game's own configuration document.
    static runtime::core::Result<void> run(std::istream& script, const std::string& gameFile = "",
                                           std::optional<std::string> configuration = std::nullopt);
    // For a signal handler: asks the run to end (async-signal-safe).
    static void requestStop() { stopSignal_ = 1; }

    // The longest the start may take on the manual clock before the script runs anyway.
    static constexpr double START_LIMIT_MS = 60000;

private:
    static inline volatile std::sig_atomic_t stopSignal_ = 0;
};

} // namespace host::ui
