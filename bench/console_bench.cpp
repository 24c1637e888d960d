// The test console's log: one host log line appended (to the console and, as in the testing
// build, to the module's trace) and the console's next frame drawn, with the log 1 000 and
// 100 000 lines long beforehand. Target: under 0.1 ms at both lengths, the two within 10 % of
// each other. Every tenth line is an error line (red, bold, taller). Each repetition appends
// 1 000 lines to a fresh console filled to its length, so the log stays near that length; the
// 100 000 row reports its time against the 1 000 row's ("vs_1000"). The console's window is one
// that nothing shows: its stage is drawn as the loop draws it, no GTK involved. Times are also
// quoted as multiples of the frame floor F.
#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameFloor.h"
#include "host/gamewrapper/TestHarness.h"
#include "host/ui/InlineCommand.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"

#include <benchmark/benchmark.h>

#include "bench/support/Target.h"
#include <chrono>
#include <string>
#include <vector>

namespace {

using host::gamewrapper::HostLog;
using host::gamewrapper::TestHarness;

constexpr int APPENDS = 1000;
double microsAt1000 = 0;

std::string message(size_t i) {
    return i % 10 == 0 ? "[ERROR] could not load game:libgame" + std::to_string(i) + ".so: no such file"
                       : "GameAPIEvent:plReceiveStat " + std::to_string(i);
}

void BM_ConsoleAppendAndFrame(benchmark::State& state) {
    const size_t lines = size_t(state.range(0));
    runtime::clock::Loop::reset(true);
    runtime::core::Log::reset();
    TestHarness harness(&HostLog::toTrace, [](const host::ui::NativeWindowOptions& o) {
        return std::make_unique<host::ui::NativeWindow>(o);
    });
    std::vector<std::shared_ptr<host::ui::Command>> commands;
    for (const char* label : {"Pause", "Resume", "Quit", "Test"})
        commands.push_back(std::make_shared<host::ui::InlineCommand>(label, [] {}));
    harness.createConsole(commands);
    auto& stage = harness.winConsole()->stage();
    for (size_t i = harness.txtConsole()->numLines(); i < lines; i++) harness.log(message(i), i % 10 == 0 ? 2 : 0);
    stage.render();

    double frameCopy = bench::measureFrameCopy();
    uint64_t before = bench::allocations;
    size_t i = lines;
    auto since = std::chrono::steady_clock::now();
    for (auto _ : state) {
        harness.log(message(i), i % 10 == 0 ? 2 : 0);
        stage.render();
        i++;
    }
    double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count() /
                    double(state.iterations());
    bench::report(state, since, frameCopy, bench::allocations - before);
    state.counters["lines"] = double(harness.txtConsole()->numLines());
    if (lines == 1000) microsAt1000 = micros;
    if (lines != 1000 && microsAt1000 > 0) state.counters["vs_1000"] = micros / microsAt1000;
    state.SetLabel("one log line and the console's next frame (target < 100 us at both lengths, within 10 %)");
}
const bench::Target CONSOLE("BM_ConsoleAppendAndFrame", "time < 100");
BENCHMARK(BM_ConsoleAppendAndFrame)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(APPENDS)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
