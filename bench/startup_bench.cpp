// Start of the game module without a window: load a fresh copy of libmarshwell.so, place its
// loading screen on the stage (which runs every arrival step up to drawing the menus), unload.
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ModuleStartToMenus(benchmark::State& state) {
    std::string path = std::string(MW_OUT_DIR) + "/libmarshwell.so";
    for (auto _ : state) {
        state.PauseTiming();
        runtime::clock::Loop::reset(true, 1024, 600);
        runtime::core::Log::reset();
        state.ResumeTiming();
        std::string error;
        auto module = runtime::module::ModuleLoader::loadFile(path, error);
        if (!module) {
            state.SkipWithError(error.c_str());
            return;
        }
        runtime::clock::Loop::instance().stage().addChild(module->root());
        benchmark::DoNotOptimize(runtime::core::Log::contains("assetsReady"));
        state.PauseTiming();
        module->unload();
        runtime::clock::Loop::instance().advance(0);
        state.ResumeTiming();
    }
    state.SetLabel("load + arrival steps 1-15");
}
BENCHMARK(BM_ModuleStartToMenus)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
