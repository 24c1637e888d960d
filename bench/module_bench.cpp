// Downloaded modules: the Ed25519 check of a module's bytes on the loop's thread (from a small
// advertisement to the largest download allowed), and a whole signed load of the packaged house
// advertisement (copy into a sealed anonymous file, check, open, start its root, unload and
// release) against the same load from its file, which is not checked.
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/ModuleVerifier.h"
#include "tests/support/TestSigningKey.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using runtime::module::ModuleLoader;
using runtime::module::ModuleVerifier;

const std::string HOUSE_AD = std::string(MW_OUT_DIR) + "/libhousead.so";

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

runtime::testing::TestSigningKey& key() {
    static runtime::testing::TestSigningKey k;
    return k;
}

void BM_SignatureCheck(benchmark::State& state) {
    std::string bytes(size_t(state.range(0)), '\0');
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 2654435761u >> 24);
    const std::string signature = key().sign(bytes);
    ModuleVerifier verifier(key().publicKey());
    for (auto _ : state) {
        std::string problem = verifier.check(bytes, signature);
        if (!problem.empty()) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(problem);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SignatureCheck)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Arg(int64_t(runtime::module::ModuleFetch::MAX_BYTES))
    ->Unit(benchmark::kMillisecond);

// One load of the house advertisement, signed from its bytes or from its file.
void loadHouseAd(benchmark::State& state, bool signedLoad) {
    runtime::clock::Loop::reset(true, 1024, 600);
    const std::string bytes = fileBytes(HOUSE_AD);
    const std::string signature = key().sign(bytes);
    ModuleVerifier verifier(key().publicKey());
    for (auto _ : state) {
        auto loaded = signedLoad ? ModuleLoader::loadSigned(bytes, signature, verifier, "https://ads.example/ad.so")
                                 : ModuleLoader::loadFile(HOUSE_AD);
        if (!loaded || !(*loaded)->root()) {
            state.SkipWithError(loaded ? "the module made no root" : loaded.error().c_str());
            break;
        }
        auto m = std::move(*loaded);
        m->unload();
        m.reset();
        runtime::clock::Loop::instance().advance(0);
    }
    state.counters["module_kib"] = double(bytes.size()) / 1024;
    runtime::clock::Loop::reset();
}
void BM_HouseAdSignedLoad(benchmark::State& state) { loadHouseAd(state, true); }
void BM_HouseAdFileLoad(benchmark::State& state) { loadHouseAd(state, false); }
BENCHMARK(BM_HouseAdSignedLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HouseAdFileLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
