// Speed of the play effects on a 1024x600 stage with an opaque picture under the particle
// canvas (1002x500 at 11,10, as in the sample game), in multiples of F, one memcpy of a frame
// measured in the same run (counter "xF"), with heap allocations per iteration ("allocs") and
// the stage area repainted per frame ("repainted_px"):
//  - 50 live particles (two bursts of the found style, one over each picture, kept at the cap
//    of 50) stepped and drawn, the canvas clearing and reporting only what they covered;
//  - the same canvas with no particles, which composes nothing;
//  - a floating text taken from the text cache, with its glow, fading and moving a little
//    every frame.
#include "bench/support/Target.h"
#include "engine/GameState.h"
#include "engine/effects/FoundAreaParticleSettings.h"
#include "engine/effects/ParticleEngine.h"
#include "engine/effects/SceneTextEffect.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/GlowFilter.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameFloor.h"

namespace {

using namespace engine;

// The stage with a picture under the canvas; everything repainted once.
struct EffectsStage {
    std::unique_ptr<effects::ParticleEngine> engine;

    explicit EffectsStage(bool withParticles) {
        runtime::clock::Loop::reset(true, bench::FRAME_WIDTH, bench::FRAME_HEIGHT);
        GameState::reset();
        GameState::set("orgFrameRate", 30);
        auto& stage = runtime::clock::Loop::instance().stage();
        stage.addChild(std::make_shared<runtime::display::Bitmap>(
            std::make_shared<runtime::bitmap::BitmapData>(bench::FRAME_WIDTH, bench::FRAME_HEIGHT, false, 0xFF3A6EA5)));
        engine = std::make_unique<effects::ParticleEngine>(1002, 500);
        engine->displayObject->setPosition(11, 10);
        engine->particlesGravityY = 0.1;
        engine->particlesFizzle = true;
        engine->maxParticles = 50;
        stage.addChild(engine->displayObject);
        if (withParticles) {
            using Found = effects::FoundAreaParticleSettings;
            auto style =
                std::make_shared<effects::ParticleStyle>(*engine, Found::diameter, Found::minColor, Found::maxColor);
            for (double x : {150.0, 652.0}) {
                auto e = effects::ParticleEmitter::create(*engine);
                e->particleStyle = style;
                e->setSpawnArea(Found::spawnAreaType, x, 200, 20, 15);
                e->spawnSpeedY = Found::spawnSpeedY;
                e->spawnSpeedXRandom = Found::spawnSpeedXRandom;
                e->spawnSpeedYRandom = Found::spawnSpeedYRandom;
                e->spawnRate = Found::spawnRate;
                e->minLife = Found::minLife;
                e->maxLife = Found::maxLife;
                // Endless, so the cap keeps 50 alive for as long as the benchmark runs.
                e->infinite = true;
            }
        }
        stage.invalidateAll();
        stage.render();
        // Past the first frames: the lists and rectangle lists have their working size.
        for (int i = 0; i < 60; ++i) step();
    }
    double step() {
        engine->update();
        auto& stage = runtime::clock::Loop::instance().stage();
        const runtime::display::Rect r = stage.render();
        return r.width * r.height;
    }
};

void particles(benchmark::State& state, bool withParticles) {
    EffectsStage s(withParticles);
    double repainted = 0;
    bench::measureEach(state, bench::allocations, [&] { repainted += s.step(); });
    state.counters["repainted_px"] = repainted / double(state.iterations());
    state.counters["particles"] = s.engine->numParticles();
}
void BM_FiftyParticles(benchmark::State& state) { particles(state, true); }
void BM_NoParticles(benchmark::State& state) { particles(state, false); }

void BM_FloatingText(benchmark::State& state) {
    EffectsStage s(false);
    auto& stage = runtime::clock::Loop::instance().stage();
    auto glow = std::make_shared<runtime::filters::GlowFilter>();
    glow->color = 0x000000;
    runtime::text::TextFormat format;
    format.font = effects::SceneTextEffect::DEFAULT_FONT;
    format.color = 0xFFFFFF;
    // Rendered into the cache once; the measured text takes its picture from there.
    effects::SceneTextEffect("Time Bonus + 42").run();
    auto text = std::make_shared<effects::SceneTextEffect>(
        "Time Bonus + 42", 0, 300, 300, 400, 100, std::vector<runtime::filters::BitmapFilterPtr>{glow}, format);
    stage.addChild(text);
    text->run();
    stage.render();
    double repainted = 0;
    int frame = 0;
    bench::measureEach(state, bench::allocations, [&] {
        // What a find text's tweens do each frame: a little higher and a little fainter.
        ++frame;
        text->setY(300 - (frame % 90) * (20.0 / 90));
        text->setAlpha(1 - (frame % 90) / 90.0);
        const runtime::display::Rect r = stage.render();
        repainted += r.width * r.height;
    });
    state.counters["repainted_px"] = repainted / double(state.iterations());
}

void BM_memcpyFrame(benchmark::State& state) { bench::frameCopyRow(state, bench::allocations); }

// Targets: 50 particles at most 3 F, a floating text at most 0.6 F, both allocation-free at
// steady state; an empty canvas composes nothing.
const bench::Target FIFTY_PARTICLES("BM_FiftyParticles", "xF <= 3; allocs <= 0");
const bench::Target NO_PARTICLES("BM_NoParticles", "repainted_px <= 0; allocs <= 0");
const bench::Target FLOATING_TEXT("BM_FloatingText", "xF <= 0.6; allocs <= 0");

BENCHMARK(BM_memcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatingText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
