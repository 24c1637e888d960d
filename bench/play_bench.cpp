// Speed of play.
//  - The hit test: one picture's test of a click against 16 patches, and one whole click from
//    the stage's pointer events through the play input layer to the picture's answer.
//  - Frames of the sample game in play at 1024x600 (the two pictures of a scene and the in-game
//    bar), at its first scene and at its last one after the game was played through, in
//    multiples of F, one memcpy of a frame measured in the same run (counter "xF"), with heap
//    allocations per iteration ("allocs") and the repainted area ("repainted_px"): the whole
//    frame redrawn; a frame in which only the clock text of the bar changes; a still frame,
//    also with the loading screen's logo animation stopped by hand (it stops with its screen
//    at the hand-over, so the two should agree).
//    The scene clock and the hint timer are stopped while they are measured, so that nothing
//    else changes.
#include "engine/ActionManagerPellory.h"
#include "engine/DifferenceArea.h"
#include "engine/DifferenceGame.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceScene.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameFloor.h"
#include "bench/support/Target.h"

namespace {

using namespace engine;
using runtime::bitmap::BitmapData;
using runtime::bitmap::BitmapDataPtr;

// The game screen's answer to a miss, counted (the bare game screen: no layers, timers or players).
class QuietScreen : public GameInterface {
public:
    int misses = 0;
    void badSelection() override { ++misses; }
};

constexpr int PATCHES = 16;

// A 500 x 500 scene side by side in a 1002 x 500 area at (11, 10), with 16 patches in play
// in a 4 x 4 grid; the first is found.
struct Play {
    std::shared_ptr<QuietScreen> screen = std::make_shared<QuietScreen>();
    std::shared_ptr<DifferenceScene> scene;
    std::shared_ptr<DifferenceSceneUserInput> input;

    Play() {
        runtime::clock::Loop::reset();
        GameState::reset();
        std::ostringstream xml;
        xml << "<difGame><config/><imageSet displaycount=\"99\" correctSide=\"1\">";
        for (int k = 0; k < PATCHES; ++k)
            xml << "<difArea x=\"" << 40 + 110 * (k % 4) << "\" y=\"" << 40 + 110 * (k / 4) << "\"/>";
        xml << "</imageSet></difGame>";
        core::DataXML::setSource(xml.str());
        GameState::set("clickTolerance", "15");
        GameState::set("controlMode", "mouse");
        GameInterface::sceneWidth = 1002;
        GameInterface::sceneHeight = 500;
        GameInterface::interfaceRectangle = {11, 10, 1002, 500};
        runtime::clock::Loop::instance().stage().addChild(screen);
        auto layer = std::make_shared<runtime::display::Sprite>();
        input = std::make_shared<DifferenceSceneUserInput>();
        for (const auto& l : {layer, std::static_pointer_cast<runtime::display::Sprite>(input)}) {
            l->setPosition(11, 10);
            screen->addChild(l);
        }
        scene = DifferenceScene::create(screen, SceneConfig::imageSet(0));
        scene->setBitmaps(std::make_shared<BitmapData>(500, 500, false, 0xFF3A6EA5));
        std::vector<BitmapDataPtr> patches;
        for (int k = 0; k < PATCHES; ++k) patches.push_back(std::make_shared<BitmapData>(40, 30, true, 0xFFE04040));
        scene->prepareDifferences(scene->difAreaData, patches, "1");
        layer->addChild(scene);
        input->assignDifferenceImages(scene->orgImage, scene->difImage);
        const auto rects = scene->getInputRects();
        input->receiveRects(rects.org, rects.dif);
        scene->orgImage->differenceAreas[0]->found = true;
        runtime::clock::Loop::endOfEvent();
    }
    // A stage left full until the program exits would be emptied after the runtime's own
    // lists are gone.
    ~Play() {
        runtime::clock::Loop::reset();
        runtime::clock::Loop::endOfEvent();
    }
};

// A miss tests every patch.
void BM_HitTest16Patches(benchmark::State& state) {
    Play play;
    for (auto _ : state) play.scene->orgImage->registerClick(250, 475);
    if (play.screen->misses == 0) state.SkipWithError("the click did not miss");
}
BENCHMARK(BM_HitTest16Patches);

// Press and release on the stage, the click event to the input layer, the picture's test;
// `where` 0: a miss, 1: a click on the found patch (taken without effect).
void BM_WholeClickFromStage(benchmark::State& state) {
    Play play;
    auto& stage = runtime::clock::Loop::instance().stage();
    const double x = state.range(0) ? 11 + 60 : 11 + 250, y = state.range(0) ? 10 + 55 : 10 + 475;
    stage.mouseMove(x, y);
    for (auto _ : state) {
        stage.mouseDown(x, y);
        stage.mouseUp(x, y);
        runtime::clock::Loop::endOfEvent();
    }
    if ((play.screen->misses > 0) == bool(state.range(0))) state.SkipWithError("the click did not reach the picture");
}
BENCHMARK(BM_WholeClickFromStage)->Arg(0)->Arg(1);

void BM_memcpyFrame(benchmark::State& state) { bench::frameCopyRow(state, bench::allocations); }
BENCHMARK(BM_memcpyFrame)->Unit(benchmark::kMicrosecond);

// The sample game as the loading screen and the main object start it, in play at its first
// scene; it is played on to a later scene when asked for one.
class PlayedGame {
public:
    static PlayedGame& at(int scene) {
        static PlayedGame* game = new PlayedGame();
        game->playTo(scene);
        return *game;
    }
    GameInterface& screen() { return *game_->gameInterface; }
    // Stops what changes the screen by itself: the scene clock and the hint timer.
    void holdStill() {
        screen().curScene->timer.stop();
        screen().hintTimer->stop();
        for (int i = 0; i < 3; ++i) loop().nextFrame();
    }

private:
    static runtime::clock::Loop& loop() { return runtime::clock::Loop::instance(); }
    PlayedGame() {
        runtime::clock::Loop::reset(true, bench::FRAME_WIDTH, bench::FRAME_HEIGHT);
        std::ifstream in(std::string(MW_OUT_DIR) + "/../games/marshwell/generated/config.xml", std::ios::binary);
        if (!in)
            throw std::runtime_error("the sample game's generated configuration is missing; build the project first");
        std::ostringstream xml;
        xml << in.rdbuf();
        core::DataXML::setSource(xml.str());
        GameState::init();
        for (pugi::xml_node v : core::DataXML::presetGameVars().children("gameVar"))
            GameState::set(v.attribute("varName").value(), GameValue::fromConfig(v.attribute("varValue").value()));
        GameState::set("nativeGameWidth", bench::FRAME_WIDTH);
        GameState::set("nativeGameHeight", bench::FRAME_HEIGHT);
        playerUnique::InitPreloaderAssets preloaderAssets;
        playerUnique::InitMainAssets mainAssets;
        main_ = std::make_shared<runtime::display::Sprite>();
        loop().stage().addChild(main_);
        game_ = std::make_shared<DifferenceGame>(main_.get(), nullptr);
        main_->addChild(game_);
        game_->ini();
        core::ActionManager::doAction("startGame");
        settle();
    }
    void settle() { loop().advance(6000); }
    // Scene after scene completed, each one's transition played, up to `scene`.
    void playTo(int scene) {
        while (screen().currentSceneNumber < scene) {
            game_->actionManager->performAction("advanceGame");
            settle();
        }
        if (screen().currentSceneNumber != scene) throw std::logic_error("the game is past that scene");
        runtime::core::Log::clear();
    }

    std::shared_ptr<runtime::display::Sprite> main_;
    std::shared_ptr<DifferenceGame> game_;
};

const int FIRST_SCENE = 0, LAST_SCENE = 26;

// The whole frame composed again.
void BM_PlayFullRedraw(benchmark::State& state) {
    PlayedGame& game = PlayedGame::at(int(state.range(0)));
    game.holdStill();
    auto& stage = runtime::clock::Loop::instance().stage();
    bench::measureEach(state, bench::allocations, [&] {
        stage.invalidateAll();
        stage.render();
    });
    state.counters["scene"] = game.screen().currentSceneNumber;
}

// A frame in which the clock of the bar shows another second.
void BM_PlayClockFrame(benchmark::State& state) {
    PlayedGame& game = PlayedGame::at(int(state.range(0)));
    game.holdStill();
    auto& loop = runtime::clock::Loop::instance();
    int seconds = 0;
    double repainted = 0;
    bench::measureEach(state, bench::allocations, [&] {
        GameState::set("secondsLeft", 100 + (++seconds % 50));
        loop.nextFrame();
        repainted += loop.lastRenderArea();
    });
    state.counters["repainted_px"] = repainted / double(state.iterations());
    state.counters["scene"] = game.screen().currentSceneNumber;
}

// A frame in which nothing changes: every item polls, nothing is composed. `logoStopped`
// stops the loading screen's logo animation by hand, which shows that the animation, stopped
// with its screen at the hand-over, no longer costs anything.
void stillFrame(benchmark::State& state, bool logoStopped) {
    PlayedGame& game = PlayedGame::at(int(state.range(0)));
    game.holdStill();
    const auto logo = core::AssetLibrary::getMovieClip(playerUnique::InitPreloaderAssets::LOGO_NAME);
    const bool logoWasPlaying = logo && logo->isPlaying();
    if (logoStopped && logo) logo->stop();
    auto& loop = runtime::clock::Loop::instance();
    double repainted = 0;
    bench::measureEach(state, bench::allocations, [&] {
        loop.nextFrame();
        repainted += loop.lastRenderArea();
    });
    state.counters["repainted_px"] = repainted;
    state.counters["scene"] = game.screen().currentSceneNumber;
    if (logoWasPlaying) logo->play();
}
void BM_PlayStillFrame(benchmark::State& state) { stillFrame(state, false); }
void BM_PlayStillFrameLogoStopped(benchmark::State& state) { stillFrame(state, true); }

// Targets: a whole frame at most 6 F, a frame where only the clock changes at most 2 F, a still
// frame that composes and allocates nothing.
const bench::Target FULL_REDRAW("BM_PlayFullRedraw", "xF <= 6");
const bench::Target CLOCK_FRAME("BM_PlayClockFrame", "xF <= 2");
const bench::Target STILL_FRAME("BM_PlayStillFrame", "repainted_px <= 0; allocs <= 0");

// At the first scene, then at the last one of the game played on.
BENCHMARK(BM_PlayFullRedraw)->Arg(FIRST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayClockFrame)->Arg(FIRST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStillFrame)->Arg(FIRST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStillFrameLogoStopped)->Arg(FIRST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFullRedraw)->Arg(LAST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayClockFrame)->Arg(LAST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStillFrame)->Arg(LAST_SCENE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayStillFrameLogoStopped)->Arg(LAST_SCENE)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
