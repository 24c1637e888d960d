// Memory over long random play of the ordinary build: the host's own headless run in this
// program plays the soak script (random clicks, keys and waits, with whole games cycled through
// "cheatWin" and a new easy game), and after each cycled game, back at the main menu, reads the
// live heap (glibc's mallinfo2: bytes in use, mmapped blocks included) and the resident memory.
// Reported: their growth per game from the second game to the last ("heap_growth_per_game_KiB",
// "rss_growth_per_game_KiB"; target under 1 MiB each), and where they stood after the second.
// MW_SOAK_EVENTS sets the number of random events (default 6000 over 12 games).
#include "bench/support/Target.h"
#include "tests/endtoend/support/InProcessHost.h"
#include "tests/endtoend/support/SoakScript.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

double residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

double liveHeapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1024;
}

// Growth per game from the second game's figure to the last one's.
double perGame(const std::vector<double>& after) {
    return after.size() > 2 ? (after.back() - after[1]) / double(after.size() - 2) : 0;
}

void BM_MemoryPerGame(benchmark::State& state) {
    const char* v = std::getenv("MW_SOAK_EVENTS");
    endtoend::SoakScript::Options options;
    options.seed = 20250101;
    options.events = v && std::atol(v) > 0 ? std::atol(v) : 6000;
    options.games = 12;
    const fs::path data = fs::temp_directory_path() / ("mw-soak-bench-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<double> heap, resident;
    for (auto _ : state) {
        endtoend::InProcessHost host(data);
        endtoend::SoakScript script(options);
        script.afterGame = [&](int) {
            malloc_trim(0);
            heap.push_back(liveHeapKiB());
            resident.push_back(residentKiB());
        };
        std::istream lines(&script);
        const auto ran = host.run(lines);
        if (!ran) state.SkipWithError(ran.error().c_str());
    }
    fs::remove_all(data);
    state.counters["games"] = double(heap.size());
    state.counters["heap_growth_per_game_KiB"] = perGame(heap);
    state.counters["rss_growth_per_game_KiB"] = perGame(resident);
    if (heap.size() > 1) {
        state.counters["heap_after_game2_MiB"] = heap[1] / 1024;
        state.counters["rss_after_game2_MiB"] = resident[1] / 1024;
    }
    state.SetLabel("random play with games cycled; growth per game after the second");
}
const bench::Target MEMORY_PER_GAME("BM_MemoryPerGame",
                                    "heap_growth_per_game_KiB < 1024; rss_growth_per_game_KiB < 1024");
BENCHMARK(BM_MemoryPerGame)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
