// Start-up of the host and the game.
//  - BM_HostStartToGameFrame: the real testing build (build/out/host, headless) from its process
//    start to the end of the first frame after the handshake, in which the game object has
//    rendered its first menu "root" (its one-second fade-in not waited for), the splash and the
//    pause after it (3100 ms on the manual clock) taken out. The phases are
//    stamped by the host's log lines as they arrive on its standard error (the module's trace,
//    which holds them, echoed there); the end is the script's first output after one frame.
//  - BM_ModuleStartToMenus: a fresh copy of libmarshwell.so loaded and its loading screen
//    placed on a stage, in this process (the module's share of the start).
//  - BM_IdleWindowCpu: the window build under Xvfb on the still main menu (its picture and six
//    text buttons, which poll the game state every frame; nothing on it animates, the music
//    plays) with its test console beside it: the CPU it takes over 10 s, every thread of it
//    (the audio thread too), as a percentage of one core.
#include "bench/support/ChildProcess.h"
#include "bench/support/HostStart.h"
#include "bench/support/Xvfb.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"

#include <benchmark/benchmark.h>

#include "bench/support/Target.h"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::ChildProcess;

fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("mw-startup-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

void BM_HostStartToGameFrame(benchmark::State& state) {
    const std::string host = std::string(MW_OUT_DIR) + "/host";
    const fs::path script = scratch("script.txt");
    std::ofstream(script) << bench::HostStart::firstFrameScript() << "quit\n";
    double sums[5] = {};
    for (auto _ : state) {
        ChildProcess p({host, "--headless", "--script", script.string(), "--data-dir", scratch("data").string()},
                       {"SDL_AUDIODRIVER=dummy", "MW_LOG=1"});
        const bench::HostStart start = bench::HostStart::of(p);
        p.wait();
        if (!start.ok) {
            state.SkipWithError("the host did not reach the game's first frame");
            return;
        }
        const double phases[5] = {start.toHost, start.splashAndPause, start.moduleLoad, start.handshake,
                                  start.firstFrame};
        for (int i = 0; i < 5; i++) sums[i] += phases[i];
        state.SetIterationTime(start.withoutSplash() / 1000);
    }
    double n = double(state.iterations());
    state.counters["start_to_host_ms"] = sums[0] / n;
    state.counters["splash_and_pause_ms"] = sums[1] / n;
    state.counters["module_load_ms"] = sums[2] / n;
    state.counters["handshake_game_start_ms"] = sums[3] / n;
    state.counters["first_frame_ms"] = sums[4] / n;
    state.SetLabel("process start to the game's first frame, splash and pause taken out (target < 250 ms)");
}
const bench::Target HOST_START("BM_HostStartToGameFrame", "time < 250");
BENCHMARK(BM_HostStartToGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ModuleStartToMenus(benchmark::State& state) {
    std::string path = std::string(MW_OUT_DIR) + "/libmarshwell.so";
    for (auto _ : state) {
        state.PauseTiming();
        runtime::clock::Loop::reset(true, 1024, 600);
        runtime::core::Log::reset();
        state.ResumeTiming();
        auto loaded = runtime::module::ModuleLoader::loadFile(path);
        if (!loaded) {
            state.SkipWithError(loaded.error().c_str());
            return;
        }
        auto module = std::move(*loaded);
        runtime::clock::Loop::instance().stage().addChild(module->root());
        benchmark::DoNotOptimize(runtime::core::Log::contains("assetsReady"));
        state.PauseTiming();
        module->unload();
        runtime::clock::Loop::instance().advance(0);
        state.ResumeTiming();
    }
    state.SetLabel("load (the loaded part of the file copied) + arrival steps 1-15");
}
const bench::Target MODULE_START("BM_ModuleStartToMenus", "time < 100");
BENCHMARK(BM_ModuleStartToMenus)->Unit(benchmark::kMillisecond)->Iterations(20);

// User and system time of a process and all its threads, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; i++) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

void BM_IdleWindowCpu(benchmark::State& state) {
    bench::Xvfb x;
    if (x.display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    for (auto _ : state) {
        ChildProcess p({std::string(MW_OUT_DIR) + "/host", "--data-dir", scratch("window-data").string()},
                       {"DISPLAY=" + x.display, "SDL_AUDIODRIVER=dummy", "MW_LOG=1"});
        if (!p.waitFor("host: Game API Ready:", 30000)) {
            state.SkipWithError("the window build did not start the game");
            return;
        }
        // The game's one-second fade-in and any menu transition are over.
        auto settle = ChildProcess::Clock::now() + std::chrono::seconds(3);
        while (ChildProcess::Clock::now() < settle) p.pump(50);
        long before = cpuTicks(p.pid());
        auto t0 = ChildProcess::Clock::now();
        auto end = t0 + std::chrono::seconds(10);
        while (ChildProcess::Clock::now() < end) p.pump(100);
        long after = cpuTicks(p.pid());
        double seconds = bench::HostStart::msBetween(t0, ChildProcess::Clock::now()) / 1000;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent_of_one_core"] = 100.0 * double(after - before) / double(ticksPerSecond) / seconds;
        kill(p.pid(), SIGTERM);
        p.wait();
    }
    state.SetLabel("window build under Xvfb on the still main menu, music playing (target < 1 %)");
}
const bench::Target IDLE_CPU("BM_IdleWindowCpu", "cpu_percent_of_one_core < 1");
BENCHMARK(BM_IdleWindowCpu)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
