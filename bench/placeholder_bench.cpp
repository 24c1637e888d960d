// Placeholder replacement against the length of the text: N placeholders "{w}" of a one-letter
// value, and a value that holds the next placeholder (a chain N deep). The time per
// placeholder stays flat when the replacement is linear in the length of the text.
#include "engine/GameState.h"
#include "engine/core/Utility.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::GameState;
using engine::core::Utility;

void BM_ManyPlaceholders(benchmark::State& state) {
    GameState::reset();
    GameState::set("w", "x");
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "{w}";
    for (auto _ : state) benchmark::DoNotOptimize(Utility::replaceText(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManyPlaceholders)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000);

void BM_ValueChain(benchmark::State& state) {
    GameState::reset();
    for (int64_t i = 0; i < state.range(0); ++i)
        GameState::set("v" + std::to_string(i), "a{v" + std::to_string(i + 1) + "}");
    for (auto _ : state) benchmark::DoNotOptimize(Utility::replaceText("{v0}"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ValueChain)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000);

} // namespace

BENCHMARK_MAIN();
