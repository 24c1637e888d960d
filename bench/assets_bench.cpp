// The game module's assets: start of the headless module to the end of the main manifest,
// where the time goes (decoding against registration), the embedded form against decoding
// the generator's PNGs in the same run, and the resident memory once everything is made.
#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/core/EmbeddedAssets.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/sound/RecordingSoundBackend.h"
#include "runtime/sound/SoundDecoder.h"
#include "runtime/sound/SoundMixer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The generated folder is found from the parent of MW_OUT_DIR: with "/a/out" it is
// "/a/games/marshwell/generated". A trailing slash would break this, since parent_path() would
// then strip only the slash.
const std::string MODULE = std::string(MW_OUT_DIR) + "/libmarshwell.so";
const fs::path GENERATED = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated";

// Kilobytes of one line of /proc/self/status ("VmRSS", "RssAnon", ...).
double statusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The colon is part of the match, so a key fits only a whole field name at the start of a
    // line. For "VmRSS:   20480 kB" the text after the colon goes to stod, which skips the blanks,
    // stops at the unit and gives 20480.
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    // Also reached when the file cannot be opened, so a counter of 0 can mean "not read" as well
    // as "nothing resident".
    return 0;
}

// Called before each run so that no stage, log or mixer state carries over. The backend is set
// after the mixer's reset, which could otherwise discard it.
void freshRuntime() {
    runtime::clock::Loop::reset(true, 1024, 600);
    runtime::core::Log::reset();
    runtime::sound::SoundMixer::reset();
    runtime::sound::SoundMixer::setBackend(std::make_shared<runtime::sound::RecordingSoundBackend>());
}

// Loads a fresh copy of the module, puts its loading screen on the stage, lets loading finish
// and continues to the game's main object, which runs the main manifest.
std::shared_ptr<runtime::module::LoadedModule> startModule(std::string& error) {
    auto module = runtime::module::ModuleLoader::loadFile(MODULE, error);
    // The caller gets null with the reason in `error`, and nothing has been put on the stage yet.
    if (!module) return nullptr;
    runtime::clock::Loop::instance().stage().addChild(module->root());
    runtime::clock::Loop::instance().nextFrame();
    // The scope lasts until the return, so the action below runs with the module's own domain
    // entered. It needs a module whose table provides testHooks.
    runtime::module::Domain::Scope scope(module->domain());
    module->table().testHooks->runAction("continue");
    return module;
}

// Registered first and run once: resident memory belongs to the whole process, so whatever earlier
// benchmarks had left behind would be counted here too.
void BM_ResidentMemoryAfterMainManifest(benchmark::State& state) {
    for (auto _ : state) {
        freshRuntime();
        // Taken after the runtime's reset and before the load, so the growth covers the module and
        // its assets but not the fresh stage.
        const double before = statusKb("VmRSS");
        std::string error;
        auto module = startModule(error);
        if (!module) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The status file gives kilobytes, so 204800 becomes 200 MB. All the readings come before
        // unload(), while the module still holds what it made.
        state.counters["RSS_MB"] = statusKb("VmRSS") / 1024;
        state.counters["RSS_growth_MB"] = (statusKb("VmRSS") - before) / 1024;
        state.counters["RssAnon_MB"] = statusKb("RssAnon") / 1024;
        state.counters["RssFile_MB"] = statusKb("RssFile") / 1024;
        state.counters["RssShmem_MB"] = statusKb("RssShmem") / 1024;
        module->unload();
        runtime::clock::Loop::instance().advance(0);
    }
    state.SetLabel("whole process, module loaded, both manifests made");
}
BENCHMARK(BM_ResidentMemoryAfterMainManifest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModuleStartToEndOfMainManifest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        freshRuntime();
        state.ResumeTiming();
        std::string error;
        auto module = startModule(error);
        if (!module) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Unloading stays outside the measured time, and the next pass starts again from a fresh
        // runtime.
        state.PauseTiming();
        module->unload();
        runtime::clock::Loop::instance().advance(0);
        state.ResumeTiming();
    }
    state.SetLabel("load, arrival, first frame, \"continue\": main manifest and sound manager made");
}
BENCHMARK(BM_ModuleStartToEndOfMainManifest)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same work inside this program (the engine compiled in), split by manifest.
void inProcessSetup() {
    freshRuntime();
    engine::core::AssetLibrary::reset();
    engine::GameState::reset();
    engine::core::DataXML::setSource("<difGame><config/></difGame>");
}

void BM_PreloaderManifest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        inProcessSetup();
        state.ResumeTiming();
        // Constructing the object is the measured work. It lives to the end of the loop body, so
        // its destructor runs after timing resumes and is counted, while emptying the library is
        // not.
        engine::playerUnique::InitPreloaderAssets preloader;
        state.PauseTiming();
        engine::core::AssetLibrary::reset();
        state.ResumeTiming();
    }
    state.SetLabel("loading-screen picture + 4 logo animations of 18 frames 550x400");
}
BENCHMARK(BM_PreloaderManifest)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MainManifest(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        inProcessSetup();
        state.ResumeTiming();
        engine::playerUnique::InitMainAssets main;
        state.PauseTiming();
        engine::core::AssetLibrary::reset();
        state.ResumeTiming();
    }
    state.SetLabel("10 menu pictures, 8 sounds, 27 scenes, 408 patches: decoded and registered");
}
BENCHMARK(BM_MainManifest)->Unit(benchmark::kMillisecond)->Iterations(10);

// Every main-manifest picture and sound of the embedded table, made and dropped.
std::vector<const engine::core::EmbeddedAsset*> mainAssets(engine::core::EmbeddedKind kind) {
    // The pointers refer to entries of the embedded table and own nothing.
    std::vector<const engine::core::EmbeddedAsset*> out;
    const auto& t = engine::core::embeddedAssets();
    for (size_t i = 0; i < t.count; ++i)
        if (std::string(t.assets[i].manifest) == "main" && t.assets[i].kind == kind) out.push_back(&t.assets[i]);
    return out;
}

void BM_MainManifestDecodingOnly(benchmark::State& state) {
    // Both lists are gathered before the loop, so scanning the table and comparing names costs no
    // measured time.
    auto pictures = mainAssets(engine::core::EmbeddedKind::PICTURE);
    auto sounds = mainAssets(engine::core::EmbeddedKind::SOUND);
    for (auto _ : state) {
        engine::core::EmbeddedAssets assets(engine::core::embeddedAssets(), "main");
        std::vector<runtime::bitmap::BitmapDataPtr> made;
        made.reserve(pictures.size());
        // The pictures are all kept until the clear below, so their memory is held together, and
        // freeing it is not timed. Each sound is dropped as soon as it is made, inside the
        // measured time.
        for (auto* a : pictures) made.push_back(assets.pixels(a->className));
        for (auto* a : sounds) benchmark::DoNotOptimize(assets.sound(a->className));
        benchmark::DoNotOptimize(made.data());
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(pictures.size());
    state.SetLabel("zstd ARGB32 into surfaces, WAV into samples; nothing registered");
}
BENCHMARK(BM_MainManifestDecodingOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void BM_MainPicturesFromPng(benchmark::State& state) {
    // The generator's files of the same pictures, read into memory beforehand.
    std::vector<std::string> files;
    // Only the files directly in these two folders are taken, and a folder that does not exist
    // makes directory_iterator throw. The check for an empty list therefore covers folders that
    // are there but hold no PNG.
    for (const char* dir : {"menu", "scenes"})
        for (const auto& entry : fs::directory_iterator(GENERATED / dir))
            if (entry.path().extension() == ".png") files.push_back(readFile(entry.path()));
    if (files.empty()) {
        state.SkipWithError("the generated PNGs are missing");
        return;
    }
    for (auto _ : state) {
        std::vector<runtime::bitmap::BitmapDataPtr> made;
        made.reserve(files.size());
        for (const auto& f : files)
            made.push_back(runtime::bitmap::BitmapData::fromPng(reinterpret_cast<const unsigned char*>(f.data()), f.size()));
        benchmark::DoNotOptimize(made.data());
        state.PauseTiming();
        // Freed outside the timing, as in the benchmark of the embedded form, so the two times
        // compare decoding with decoding.
        made.clear();
        state.ResumeTiming();
    }
    // Comparable with the counter of the same name in BM_MainManifestDecodingOnly: the two times
    // describe the same work only if the counts agree.
    state.counters["pictures"] = double(files.size());
    state.SetLabel("the same pictures decoded from PNG (to ARGB32, kept PNG bytes dropped)");
}
BENCHMARK(BM_MainPicturesFromPng)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
