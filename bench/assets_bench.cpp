// The game module's assets: start of the headless module to the end of the main manifest,
// where the time goes (decoding against registration), the embedded form against decoding
// the generator's PNGs in the same run, the resident memory once everything is made, and the
// longest turn of the loop while the largest picture and sound a download may hold arrive
// from a server on 127.0.0.1 and are decoded.
#include "engine/GameState.h"
#include "engine/core/AssetDownloadSound.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/core/EmbeddedAssets.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/net/DownloadDecoder.h"
#include "runtime/net/WebClient.h"
#include "runtime/sound/SoundDecoder.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RecordingSoundBackend.h"
#include "tests/support/WavBytes.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "bench/support/Target.h"
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both paths build on MW_OUT_DIR. For an output folder /a/out the module is
// /a/out/libmarshwell.so.
const std::string MODULE = std::string(MW_OUT_DIR) + "/libmarshwell.so";
// parent_path() steps from the output folder to its sibling "games": /a/out gives
// /a/games/marshwell/generated. A trailing slash in MW_OUT_DIR would break this, since
// parent_path() would then remove just the slash.
const fs::path GENERATED = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated";

// Kilobytes of one line of /proc/self/status ("VmRSS", "RssAnon", ...).
double statusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The match must start at column 0 and include the colon, so a key cannot match a longer name
    // that begins with it. For "VmRSS:   5120 kB" the text after the colon goes to stod, which
    // skips the blanks and stops before "kB": 5120.
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    // A key that is not found reads as 0, so its counter shows 0 and the benchmark goes on.
    return 0;
}

// Loop, log and mixer are shared by the whole process, so each iteration that loads the module or
// makes a manifest calls this first. Otherwise it would start with what the one before left
// behind.
void freshRuntime() {
    runtime::clock::Loop::reset(true, 1024, 600);
    runtime::core::Log::reset();
    runtime::sound::SoundMixer::reset();
    runtime::sound::SoundMixer::setBackend(std::make_shared<runtime::sound::RecordingSoundBackend>());
}

// Loads a fresh copy of the module, puts its loading screen on the stage, lets loading finish
// and continues to the game's main object, which runs the main manifest.
runtime::module::ModuleLoader::Loaded startModule() {
    // A failed load is returned before the stage is touched. Callers must test the result before
    // they move the module out of it.
    auto loaded = runtime::module::ModuleLoader::loadFile(MODULE);
    if (!loaded) return loaded;
    auto& module = *loaded;
    runtime::clock::Loop::instance().stage().addChild(module->root());
    runtime::clock::Loop::instance().nextFrame();
    // The scope lasts until the function returns, so the action below runs with the module's
    // domain in force.
    runtime::core::Domain::Scope scope(module->domain());
    // The action is run through the module's test hooks, so no click has to be simulated.
    module->table().testHooks->runAction("continue");
    return loaded;
}

void BM_ResidentMemoryAfterMainManifest(benchmark::State& state) {
    for (auto _ : state) {
        freshRuntime();
        // Read after the reset and before the load, so the growth covers the module and all that
        // startModule() makes.
        const double before = statusKb("VmRSS");
        auto started = startModule();
        if (!started) {
            state.SkipWithError(started.error().c_str());
            return;
        }
        auto module = std::move(*started);
        // The status lines are in kilobytes, so 102400 becomes 100. All the readings come before
        // unload(), while the module still holds its assets.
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
const bench::Target RESIDENT("BM_ResidentMemoryAfterMainManifest", "RSS_MB < 150");
// One iteration, in the benchmark registered first: by default it runs before the others here have
// enlarged the process. A second iteration would overwrite the counters with readings from a
// process already used once.
BENCHMARK(BM_ResidentMemoryAfterMainManifest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ModuleStartToEndOfMainManifest(benchmark::State& state) {
    for (auto _ : state) {
        // The clock is stopped for the reset here and for the unloading below, which leaves
        // startModule() as the measured work.
        state.PauseTiming();
        freshRuntime();
        state.ResumeTiming();
        auto started = startModule();
        if (!started) {
            // SkipWithError does not leave the loop by itself, so the return has to follow it.
            state.SkipWithError(started.error().c_str());
            return;
        }
        auto module = std::move(*started);
        state.PauseTiming();
        module->unload();
        runtime::clock::Loop::instance().advance(0);
        state.ResumeTiming();
    }
    state.SetLabel("load, arrival, first frame, \"continue\": main manifest and sound manager made");
}
// The limit on "time" is in the unit the benchmark reports in, here milliseconds.
const bench::Target MAIN_MANIFEST("BM_ModuleStartToEndOfMainManifest", "time < 150");
BENCHMARK(BM_ModuleStartToEndOfMainManifest)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same work inside this program (the engine compiled in), split by manifest.
void inProcessSetup() {
    // The runtime is reset before the engine's own state, and an empty configuration is set last,
    // so no game settings play a part in the manifest times.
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
        // The constructor does all the measured work; no further call is needed to make the
        // assets.
        engine::playerUnique::InitPreloaderAssets preloader;
        state.PauseTiming();
        // The library is emptied with the clock stopped, so giving up the registered assets is not
        // counted as making them.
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
    // The result points into the embedded table and copies no entry, so the table must outlive it.
    // The manifest name is wrapped in a std::string to compare its text.
    std::vector<const engine::core::EmbeddedAsset*> out;
    const auto& t = engine::core::embeddedAssets();
    for (size_t i = 0; i < t.count; ++i)
        if (std::string(t.assets[i].manifest) == "main" && t.assets[i].kind == kind) out.push_back(&t.assets[i]);
    return out;
}

void BM_MainManifestDecodingOnly(benchmark::State& state) {
    // Both lists are gathered before the loop, so searching the table is not part of the decoding
    // time.
    auto pictures = mainAssets(engine::core::EmbeddedKind::PICTURE);
    auto sounds = mainAssets(engine::core::EmbeddedKind::SOUND);
    for (auto _ : state) {
        // A new object for each iteration, so anything it may keep after decoding cannot spare the
        // next iteration the work.
        engine::core::EmbeddedAssets assets(engine::core::embeddedAssets(), "main");
        std::vector<runtime::bitmap::BitmapDataPtr> made;
        made.reserve(pictures.size());
        // Pictures are held in the list until the clock is stopped, so releasing them is not
        // timed. Each sound is a temporary and goes at once, within the measured time.
        for (auto* a : pictures) made.push_back(assets.pixels(a->className));
        for (auto* a : sounds) benchmark::DoNotOptimize(assets.sound(a->className));
        benchmark::DoNotOptimize(made.data());
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
    // BM_MainPicturesFromPng reports the same counter, so the two times can be checked to cover
    // equally many pictures.
    state.counters["pictures"] = double(pictures.size());
    state.SetLabel("zstd ARGB32 into surfaces, WAV into samples; nothing registered");
}
BENCHMARK(BM_MainManifestDecodingOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string
    // and no error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void BM_MainPicturesFromPng(benchmark::State& state) {
    // The generator's files of the same pictures, read into memory beforehand.
    std::vector<std::string> files;
    for (const char* dir : {"menu", "scenes"})
        for (const auto& entry : fs::directory_iterator(GENERATED / dir))
            if (entry.path().extension() == ".png") files.push_back(readFile(entry.path()));
    // Without this check an empty list would be reported as a very fast decode of nothing.
    if (files.empty()) {
        state.SkipWithError("the generated PNGs are missing");
        return;
    }
    for (auto _ : state) {
        std::vector<runtime::bitmap::BitmapDataPtr> made;
        made.reserve(files.size());
        // A file that fails to decode becomes a null entry and the run goes on.
        for (const auto& f : files)
            made.push_back(
                runtime::bitmap::BitmapData::fromPng(reinterpret_cast<const unsigned char*>(f.data()), f.size())
                    .valueOr(nullptr));
        benchmark::DoNotOptimize(made.data());
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
    }
    state.counters["pictures"] = double(files.size());
    state.SetLabel("the same pictures decoded from PNG (to ARGB32, kept PNG bytes dropped)");
}
BENCHMARK(BM_MainPicturesFromPng)->Unit(benchmark::kMillisecond)->Iterations(5);

// The largest picture a download may hold (2048 x 2048, 16 MiB decoded), with enough detail
// that its PNG does not shrink to nothing.
std::string largestPicturePng() {
    runtime::bitmap::BitmapData picture(2048, 2048, false);
    // Cairo needs a flush before its pixels are written directly, and mark_dirty afterwards, or it
    // may go on using what it held before.
    cairo_surface_flush(picture.surface());
    auto* data = cairo_image_surface_get_data(picture.surface());
    // The stride is in bytes and may be larger than 2048 * 4, so each row's address is worked out
    // from it.
    const int stride = cairo_image_surface_get_stride(picture.surface());
    uint32_t noise = 12345;
    for (int y = 0; y < 2048; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < 2048; ++x) {
            // The unsigned product wraps at 32 bits, as intended. The fixed seed gives the same
            // picture, and so the same PNG, on every run.
            noise = noise * 1103515245 + 12345;
            // Opaque ARGB: red follows x, green follows y, and blue is six bits of noise. At x =
            // 100, y = 50 that is 0xFF0C06nn with nn from 00 to 3F. The largest coordinate, 2047 /
            // 8 = 255, still fits its byte.
            row[x] = 0xFF000000u | uint32_t(x / 8) << 16 | uint32_t(y / 8) << 8 | ((noise >> 16) & 0x3F);
        }
    }
    cairo_surface_mark_dirty(picture.surface());
    return runtime::testing::pngBytes(picture);
}

// The largest sound a download may hold: 32 MiB of 16-bit stereo samples at 44.1 kHz (190 s),
// give or take the last frame.
std::string largestSoundWav() {
    // A frame is two 16-bit samples, 4 bytes, so 32 MiB hold 8388608 frames.
    const double frames = double(engine::core::AssetDownloadSound::MAX_DECODED_BYTES / 4);
    // Half a frame less keeps the duration clear of a whole frame count. 8388607.5 frames become
    // 8388607 or 8388608 whichever way they are rounded, so no rounding error can pass the limit.
    return runtime::testing::wavBytes((frames - 0.5) / 44100);
}

// Serves the two files on 127.0.0.1 from its own thread.
class FileServer {
public:
    // The handlers capture this, so the server object must stay where it was constructed.
    FileServer(std::string picture, std::string sound) : picture_(std::move(picture)), sound_(std::move(sound)) {
        server_.Get("/picture.png",
                    [this](const httplib::Request&, httplib::Response& r) { r.set_content(picture_, "image/png"); });
        server_.Get("/sound.wav",
                    [this](const httplib::Request&, httplib::Response& r) { r.set_content(sound_, "audio/wav"); });
        // The port is bound here and not on the thread, so url() has a valid number as soon as the
        // constructor ends. Any free port will do, which avoids clashes with other programs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server is running, so a request or a stop() cannot
        // come before it listens.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FileServer() {
        // stop() makes listen_after_bind() return; without it the join would wait for ever. The
        // join is needed too, as destroying a thread that is still joinable ends the program.
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Read by the handlers on the server's threads without a lock, which works because neither
    // string changes after construction.
    std::string picture_, sound_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

void BM_LongestTurnWhileTheLargestDownloadsComplete(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string png = largestPicturePng(), wav = largestSoundWav();
    FileServer server(png, wav);
    // What one turn would take if the picture and the sound were decoded on the loop.
    auto begin = Clock::now();
    // Each decode is timed once on this thread, as a yardstick for the turns measured below.
    benchmark::DoNotOptimize(
        runtime::bitmap::BitmapData::fromPng(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    const double pictureOnLoopMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    begin = Clock::now();
    benchmark::DoNotOptimize(runtime::sound::SoundDecoder::decode(wav.data(), wav.size()));
    const double soundOnLoopMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();

    std::vector<double> turns;
    double wholeMs = 0;
    for (auto _ : state) {
        runtime::clock::Loop::reset(false, 1024, 600);
        // The wait below ends when the log holds "Done downloading!". A line left from the
        // previous iteration would end it before a single turn was measured.
        runtime::core::Log::reset();
        // Emptied so that the check after the wait cannot find the previous iteration's picture
        // and sound.
        engine::core::AssetLibrary::reset();
        engine::GameState::reset();
        const auto start = Clock::now();
        engine::core::AssetLibrary::downloadImage("picture", server.url("/picture.png"));
        engine::core::AssetLibrary::downloadSound("sound", server.url("/sound.wav"));
        while (!runtime::core::Log::contains("Done downloading!")) {
            // Waiting for the network or the decoder happens between turns, as in the window.
            runtime::net::WebClient::instance().waitForActivity(1);
            runtime::net::DownloadDecoder::waitForResult(1);
            // Taken after both waits, so a turn's time holds just the work done on the loop. The
            // duration is worked out before push_back, so growth of the list is not counted
            // either.
            const auto t0 = Clock::now();
            runtime::clock::Loop::instance().turn();
            turns.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        // Keeps the slowest iteration, measured from before the first request.
        wholeMs = std::max(wholeMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The log line alone does not show that both files arrived and were decoded, so the
        // library is asked for each of them.
        if (!engine::core::AssetLibrary::getBitmap("picture") || !engine::core::AssetLibrary::getSoundAsset("sound")) {
            state.SkipWithError("a download failed");
            return;
        }
    }
    // Over the turns of every iteration.
    std::vector<double> sorted = turns;
    std::sort(sorted.begin(), sorted.end());
    state.counters["longest_turn_ms"] = sorted.back();
    // The index is rounded down. Of 5001 turns it takes number 4995 counted from 0, with five
    // slower ones above it; with a few hundred turns it is the second longest.
    state.counters["p99_9_turn_ms"] = sorted[size_t(double(sorted.size() - 1) * 0.999)];
    // upper_bound finds the first turn longer than 8 ms, so one of exactly 8 ms is not counted, in
    // line with the target's "<= 8".
    state.counters["turns_over_8ms"] = double(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 8.0));
    state.counters["slowest_both_done_ms"] = wholeMs;
    state.counters["picture_decode_on_loop_ms"] = pictureOnLoopMs;
    state.counters["sound_decode_on_loop_ms"] = soundOnLoopMs;
    // Decimal megabytes, unlike the memory counters above, which divide by 1024.
    state.counters["png_MB"] = double(png.size()) / 1e6;
    state.SetLabel("2048x2048 PNG and 32 MiB of samples fetched and decoded; target: no turn over 8 ms");
    // The server is a local and stops when the function returns, so it is still up while the
    // client is reset.
    engine::core::AssetLibrary::reset();
    runtime::net::WebClient::reset();
    // Puts the loop back to the setting that freshRuntime() uses.
    runtime::clock::Loop::reset(true, 1024, 600);
}
const bench::Target LONGEST_TURN("BM_LongestTurnWhileTheLargestDownloadsComplete", "longest_turn_ms <= 8");
// The turns of all three iterations are pooled, so a single slow turn in any of them misses the
// target.
BENCHMARK(BM_LongestTurnWhileTheLargestDownloadsComplete)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Defines main(), so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
