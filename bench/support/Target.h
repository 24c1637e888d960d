#pragma once
// The targets a benchmark program reports beside its figures. Each one names a benchmark (the
// row's name, or its name before the first "/" for every row of it) and a rule on one of the
// row's figures: a counter ("xF", "allocs", "cpu_percent", ...) or "time", the row's real time
// in its own unit, compared with "<" or "<=" to a number, as in "xF <= 6". Programs declare them
// at namespace scope, beside the benchmarks they judge:
//     const bench::Target FULL_REDRAW("BM_PlayFullRedraw", "xF <= 6");
// They travel in the program's JSON output (its context, as "target BM_PlayFullRedraw"), where
// tools/bench.sh reads them into its table; the program itself judges nothing.
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

struct Target {
    Target(const std::string& benchmarkName, const std::string& rule) {
        benchmark::AddCustomContext("target " + benchmarkName, rule);
    }
};

} // namespace bench
