// The menus per frame and when built, in multiples of F, one memcpy of a 1024x600 ARGB32 frame
// measured in the same run (counter "xF", F itself in "F_us"), with heap allocations per
// iteration (counter "allocs"; malloc is counted here):
//  - a still menu of 40 items (20 text buttons, 10 indicators, 10 pictures) polled for a frame;
//  - the same menu with one indicator whose text changes every frame;
//  - the synchronous build of the sample game's "root" menu, as configured (its texts keep their
//    size) and with text shrinking on, and with the first frame that draws it;
//  - a frame of each particle decoration at its steady state, stepped and drawn: snow after its
//    10 s run-ahead (about 1100 flakes), smoke after 12 s (about 115 growing puffs) and fire after
//    3 s (about 600 turned, tinted flames); counter "particles".
#include "engine/ExternalAPIManager.h"
#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/menu/FlintEffectItem.h"
#include "engine/menu/MenuScreenManager.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameFloor.h"
#include "bench/support/Target.h"

using bench::allocations;

namespace {

using engine::GameState;
using engine::menu::MenuScreenManager;
constexpr int W = 1024, H = 600;

void freshModule() {
    runtime::clock::Loop::reset(true, W, H);
    runtime::core::Log::reset();
    engine::core::ActionManager::reset();
    GameState::reset();
    engine::core::AssetLibrary::reset();
    // The stand-in action table takes every unregistered action (the hover sounds among them).
    engine::core::ActionManager::registerAction(engine::core::ActionManager::DEFAULT_HANDLER,
                                                engine::core::ActionCallback::make(1, 1, [](const auto&) {}));
}

// 20 text buttons with shadows, 10 indicators showing game variables, 10 pictures.
std::string fortyItems() {
    std::ostringstream m;
    m << "<difGame><config/><menu id=\"busy\">";
    for (int i = 0; i < 10; i++)
        m << "<item type=\"static\" medium=\"bitmap\" id=\"picture" << i << ".png\" x=\"" << (i % 5) * 200 << "\" y=\""
          << (i / 5) * 100 << "\"/>";
    for (int i = 0; i < 20; i++)
        m << "<item type=\"button\" medium=\"text\" text=\"Button " << i << "\" x=\"" << (i % 4) * 250 << "\" y=\""
          << 220 + (i / 4) * 50 << "\" width=\"220\" height=\"40\" font=\"Marker Felt Wide\" fontsize=\"24\""
          << " color=\"0x7c3007\" rollover=\"0xffc436\" action=\"press," << i << "\">"
          << "<filter type=\"dropShadow\" color=\"0xffffff\" blurX=\"6\" blurY=\"6\" strength=\"4\"/></item>";
    for (int i = 0; i < 10; i++)
        m << "<item type=\"indicator\" medium=\"text\" text=\"Value " << i << ": {counter" << i << "}\" x=\""
          << (i % 5) * 200 << "\" y=\"" << 480 + (i / 5) * 50
          << "\" width=\"190\" height=\"40\" font=\"Marker Felt Wide\" fontsize=\"22\"/>";
    m << "</menu></difGame>";
    return m.str();
}

struct BusyMenu {
    std::shared_ptr<MenuScreenManager> manager;
    // As in the game: one external interface, which translates nothing, asked for every label.
    std::unique_ptr<engine::ExternalAPIManager> apis = std::make_unique<engine::ExternalAPIManager>(nullptr);
    BusyMenu() {
        apis->addAPI(std::make_shared<engine::externalAPIs::ExternalAPIBase>(nullptr));
        freshModule();
        engine::core::DataXML::setSource(fortyItems());
        for (int i = 0; i < 10; i++)
            engine::core::AssetLibrary::registerBitmap(
                "picture" + std::to_string(i) + ".png",
                std::make_shared<runtime::bitmap::BitmapData>(180, 90, false, 0xFF336699 + i));
        for (int i = 0; i < 10; i++) GameState::set("counter" + std::to_string(i), 1000 + i);
        auto& loop = runtime::clock::Loop::instance();
        manager = std::make_shared<MenuScreenManager>();
        loop.stage().addChild(manager);
        manager->renderMenu("busy");
        // Drawn once, shadows made: from now on nothing changes.
        for (int i = 0; i < 3; i++) loop.nextFrame();
    }
    // Widgets that listen to frames (a picture that is not found stops before it does).
    size_t pollingWidgets() const {
        size_t n = 0;
        for (auto& item : manager->currentMenu()->menuList())
            n += item->myItem() && item->myItem()->hasEventListener(runtime::events::Event::ENTER_FRAME);
        return n;
    }
};

void BM_memcpyFrame(benchmark::State& state) { bench::frameCopyRow(state, allocations); }
BENCHMARK(BM_memcpyFrame)->Unit(benchmark::kMicrosecond);

// One frame of the still menu: every widget polls, nothing is drawn.
void BM_FortyItemsStillFrame(benchmark::State& state) {
    BusyMenu menu;
    auto& loop = runtime::clock::Loop::instance();
    bench::measureEach(state, allocations, [&] { loop.nextFrame(); });
    state.counters["repainted_px"] = loop.lastRenderArea();
    state.counters["listeners"] = double(menu.pollingWidgets());
}
// Targets: the still menu under 0.1 ms a frame and allocation-free; the build of "root" within
// one frame of 16.7 ms.
const bench::Target STILL_MENU("BM_FortyItemsStillFrame", "time < 100; allocs <= 0");
BENCHMARK(BM_FortyItemsStillFrame)->Unit(benchmark::kMicrosecond);

// One frame in which one indicator's text changes: it is laid out and drawn again.
void BM_FortyItemsOneIndicatorChanging(benchmark::State& state) {
    BusyMenu menu;
    auto& loop = runtime::clock::Loop::instance();
    int64_t n = 0;
    bench::measureEach(state, allocations, [&] {
        GameState::set("counter3", double(++n));
        loop.nextFrame();
    });
}
BENCHMARK(BM_FortyItemsOneIndicatorChanging)->Unit(benchmark::kMicrosecond);

// The runtime's own share of such a frame: the same number of frame listeners doing nothing
// (the frame broadcast copies its list of listeners and each listener's own list).
void BM_FrameDispatchOnly(benchmark::State& state) {
    freshModule();
    auto& loop = runtime::clock::Loop::instance();
    std::vector<std::shared_ptr<runtime::display::Sprite>> listeners;
    for (int64_t i = 0; i < state.range(0); i++) {
        listeners.push_back(std::make_shared<runtime::display::Sprite>());
        listeners.back()->addEventListener(runtime::events::Event::ENTER_FRAME, [](runtime::events::Event&) {});
        loop.stage().addChild(listeners.back());
    }
    loop.nextFrame();
    bench::measureEach(state, allocations, [&] { loop.nextFrame(); });
}
BENCHMARK(BM_FrameDispatchOnly)->Arg(40)->Unit(benchmark::kMicrosecond);

std::string sampleConfiguration() {
    std::ifstream in(std::string(MW_SOURCE_DIR) + "/games/marshwell/config.xml");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// renderMenu("root") of the sample game; `shrink` turns text shrinking on; `withFrame` adds the
// first frame that draws it (its shadows made).
void rootBuild(benchmark::State& state, bool shrink, bool withFrame) {
    freshModule();
    engine::core::DataXML::setSource(sampleConfiguration());
    for (pugi::xml_node v : engine::core::DataXML::presetGameVars().children("gameVar"))
        GameState::set(v.attribute("varName").as_string(),
                       engine::GameValue::fromConfig(v.attribute("varValue").as_string()));
    if (shrink) GameState::set("skipTextResize", "false");
    // The main menu's background, as big as the real one.
    engine::core::AssetLibrary::registerBitmap("root.jpg",
                                               std::make_shared<runtime::bitmap::BitmapData>(W, H, false, 0xFFE0A060));
    auto& loop = runtime::clock::Loop::instance();
    auto manager = std::make_shared<MenuScreenManager>();
    loop.stage().addChild(manager);
    manager->renderMenu("root");
    loop.nextFrame();
    const double seconds = bench::measureEach(state, allocations, [&] {
        manager->renderMenu("root");
        if (withFrame) loop.stage().render();
    });
    state.counters["ms"] = seconds * 1000;
}
void BM_RootBuild(benchmark::State& state) { rootBuild(state, false, false); }
void BM_RootBuildShrinkingTexts(benchmark::State& state) { rootBuild(state, true, false); }
void BM_RootBuildAndFirstFrame(benchmark::State& state) { rootBuild(state, false, true); }
const bench::Target ROOT_BUILD("BM_RootBuild", "time < 16.7");
const bench::Target ROOT_BUILD_SHRINKING("BM_RootBuildShrinkingTexts", "time < 16.7");
BENCHMARK(BM_RootBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RootBuildShrinkingTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RootBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

// One "flintEffect" item alone on the stage, its clock moved `warmSeconds` on; then one frame a
// iteration: its emitters step and what they changed is drawn.
void decoration(benchmark::State& state, const char* effect, double warmSeconds) {
    freshModule();
    engine::core::DataXML::setSource(
        std::string("<difGame><config/><menu id=\"fx\"><item type=\"flintEffect\" effectName=\"") + effect +
        "\"/></menu></difGame>");
    auto& loop = runtime::clock::Loop::instance();
    auto manager = std::make_shared<MenuScreenManager>();
    loop.stage().addChild(manager);
    manager->renderMenu("fx");
    loop.advance(warmSeconds * 1000);
    loop.nextFrame();
    bench::measureEach(state, allocations, [&] { loop.nextFrame(); });
    auto item =
        std::dynamic_pointer_cast<engine::menu::FlintEffectItem>(manager->currentMenu()->menuList().at(0)->myItem());
    state.counters["particles"] = item && item->renderer() ? double(item->renderer()->particleCount()) : 0;
    state.counters["repainted_px"] = loop.lastRenderArea();
}
void BM_SnowFrame(benchmark::State& state) { decoration(state, "snow", 0); }
void BM_SmokeFrame(benchmark::State& state) { decoration(state, "smoke", 12); }
void BM_FireFrame(benchmark::State& state) { decoration(state, "fire", 3); }
// Targets: each decoration at most 8 F a frame at steady state, allocation-free.
const bench::Target SNOW("BM_SnowFrame", "xF <= 8; allocs <= 0");
const bench::Target SMOKE("BM_SmokeFrame", "xF <= 8; allocs <= 0");
const bench::Target FIRE("BM_FireFrame", "xF <= 8; allocs <= 0");
BENCHMARK(BM_SnowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmokeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FireFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The runtime's lists of objects being removed go at exit before the loop does: its stage is
    // emptied while they still exist.
    runtime::clock::Loop::reset(true, W, H);
    return 0;
}
