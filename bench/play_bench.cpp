// Speed of the hit test: one picture's test of a click against 16 patches, and one whole click
// from the stage's pointer events through the play input layer to the picture's answer.
#include "engine/DifferenceArea.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceScene.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/core/DataXML.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <vector>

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
        for (int k = 0; k < PATCHES; ++k) xml << "<difArea x=\"" << 40 + 110 * (k % 4) << "\" y=\"" << 40 + 110 * (k / 4) << "\"/>";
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

} // namespace

BENCHMARK_MAIN();
