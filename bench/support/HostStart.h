#pragma once
// One start of the real testing build without a window (build/out/host --headless), stamped
// by the host's log lines as they arrive on its standard error (the module's trace echoed
// there): process start, the host's init, the load of the game after the splash and its pause
// (3100 ms on the manual clock), the module loaded, the handshake, and the first frame after
// it, the end of which the script marks with a line on standard output. The process is left
// running for the caller when the script goes on after that line.
#include "bench/support/ChildProcess.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct HostStart {
    using Clock = ChildProcess::Clock;
    // Milliseconds of each phase; `ok` false when a stamp did not come.
    double toHost = 0, splashAndPause = 0, moduleLoad = 0, handshake = 0, firstFrame = 0;
    bool ok = false;
    // The start to the first frame with the splash and its pause taken out.
    double withoutSplash() const { return toHost + moduleLoad + handshake + firstFrame; }

    static double msBetween(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    // The script's first line: one frame at the game's 30 frames a second, then the mark.
    static std::string firstFrameScript() { return "wait 34\nlog /dev/stdout\n"; }

    // Waits for the stamps of the start of `p`.
    static HostStart of(ChildProcess& p) {
        HostStart s;
        auto init = p.waitFor("host: Init Container.", 20000);
        auto load = p.waitFor("host: Load game...", 20000);
        auto loaded = p.waitFor("host: Game Loaded successfully.", 20000);
        auto ready = p.waitFor("host: Game API Ready:", 20000);
        std::optional<Clock::time_point> frame;
        while (!frame && p.pump(50))
            for (const auto& l : p.lines)
                if (l.fromOutput) {
                    frame = l.at;
                    break;
                }
        if (!init || !load || !loaded || !ready || !frame) return s;
        s.toHost = msBetween(p.started, *init);
        s.splashAndPause = msBetween(*init, *load);
        s.moduleLoad = msBetween(*load, *loaded);
        s.handshake = msBetween(*loaded, *ready);
        s.firstFrame = msBetween(*ready, *frame);
        s.ok = true;
        return s;
    }
};

} // namespace bench
