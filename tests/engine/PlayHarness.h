#pragma once
// The scene harness of the play tests: a real stage on the manual clock, a game screen with a
// scene layer and the play input layer over it at the scene area's corner, real scenes built
// from a configuration document and pictures made here or loaded from the generated sample
// content. In place of the game screen and the game's action table the harness puts recording
// subclasses (the game screen's bare form, without layers, timers or players, and a table
// without a game), to see what the scenes ask of them.
#include "engine/ActionManagerPellory.h"
#include "engine/DifferenceArea.h"
#include "engine/DifferenceEvent.h"
#include "engine/DifferenceGame.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceScene.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/ResetForTests.h"
#include "engine/SceneConfig.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "engine/core/MouseEmulator.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Tween.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

using runtime::bitmap::BitmapData;
using runtime::bitmap::BitmapDataPtr;
using runtime::geom::Point;
using runtime::geom::Rect;

// The game screen's side of play, recorded.
class RecordingGameScreen : public GameInterface {
public:
    int misses = 0;
    // Index of every patch reported found, in order.
    std::vector<int> finds;
    std::vector<std::array<int, 4>> goodEffects, revealEffects;

    void badSelection() override { ++misses; }
    void foundDifference(DifferenceArea& area) override { finds.push_back(area.indexPos); }
    std::shared_ptr<effects::ParticleEmitter> showGoodEffect(int x, int y, int rx, int ry) override {
        goodEffects.push_back({x, y, rx, ry});
        return nullptr;
    }
    std::shared_ptr<effects::ParticleEmitter> showRevealEffect(int x, int y, int w, int h) override {
        revealEffects.push_back({x, y, w, h});
        auto sparkle = std::make_shared<effects::ParticleEmitter>(nullptr);
        sparkle->infinite = true;
        return sparkle;
    }
};

// The game's action table, recorded: every whole action handed to it directly.
class RecordingActionTable : public ActionManagerPellory {
public:
    RecordingActionTable() : ActionManagerPellory(nullptr, nullptr) {}
    std::vector<std::string> actions;
    void performAction(const std::string& actionData) override { actions.push_back(actionData); }
};

// An external interface that answers random numbers from a script, and counts the questions.
class ScriptedRandom : public externalAPIs::ExternalAPIBase {
public:
    ScriptedRandom() : ExternalAPIBase(nullptr) {}
    std::deque<double> answers;
    int asked = 0;
    double random() override {
        ++asked;
        if (answers.empty()) return 0.25;
        const double r = answers.front();
        answers.pop_front();
        return r;
    }
};

// One difArea: its corner, the size of its patch picture, and further attributes as XML text.
struct PatchSpec {
    double x, y;
    int width, height;
    std::string attributes;
};

class PlayHarness : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    void TearDown() override { startOver(); }

    // Drops everything the test made and empties the module's stores.
    void startOver() {
        input.reset();
        scene.reset();
        sceneLayer.reset();
        screen.reset();
        actionTable.reset();
        apis.reset();
        scripted_ = nullptr;
        resetForTests();
    }

    runtime::display::Stage& stage() { return runtime::clock::Loop::instance().stage(); }

    // An imageSet element with one difArea per patch.
    static std::string imageSet(const std::vector<PatchSpec>& patches, const std::string& attributes = "") {
        std::ostringstream xml;
        xml << "<imageSet " << attributes << ">";
        for (const auto& p : patches)
            xml << "<difArea x=\"" << p.x << "\" y=\"" << p.y << "\" " << p.attributes << "/>";
        xml << "</imageSet>";
        return xml.str();
    }

    // The configuration document: the scenes, the menu "interface" with these attributes, and
    // elements under config.
    static void useDocument(const std::string& imageSets, const std::string& interfaceAttributes = "",
                            const std::string& config = "") {
        core::DataXML::setSource("<difGame><config>" + config + "</config><menu id=\"interface\" " +
                                 interfaceAttributes + "/>" + imageSets + "</difGame>");
    }

    // A picture of one colour.
    static BitmapDataPtr picture(int width, int height, uint32_t argb = 0xFF3A6EA5) {
        return std::make_shared<BitmapData>(width, height, false, argb);
    }
    static std::vector<BitmapDataPtr> patchPictures(const std::vector<PatchSpec>& patches) {
        std::vector<BitmapDataPtr> list;
        for (const auto& p : patches) list.push_back(std::make_shared<BitmapData>(p.width, p.height, true, 0xFFE04040));
        return list;
    }

    // The game screen with its scene area at (x, y), `width` by `height`, the scene layer and
    // the play input layer over it at `scale`.
    void buildScreen(double x, double y, int width, int height, double scale = 1) {
        GameInterface::sceneWidth = width;
        GameInterface::sceneHeight = height;
        GameInterface::interfaceRectangle = {x, y, double(width), double(height)};
        screen = std::make_shared<RecordingGameScreen>();
        stage().addChild(screen);
        sceneLayer = std::make_shared<runtime::display::Sprite>();
        input = std::make_shared<DifferenceSceneUserInput>();
        for (const auto& layer : {sceneLayer, std::static_pointer_cast<runtime::display::Sprite>(input)}) {
            layer->setPosition(x, y);
            layer->setScale(scale);
            screen->addChild(layer);
        }
        runtime::clock::Loop::endOfEvent();
    }

    // Scene `index` made, prepared and shown as the game screen shows a scene for the first time.
    std::shared_ptr<DifferenceScene> showScene(int index, const BitmapDataPtr& base,
                                               const std::vector<BitmapDataPtr>& patches) {
        screen->currentSceneNumber = index;
        if (scene) sceneLayer->removeChild(scene.get());
        scene = DifferenceScene::create(screen, SceneConfig::imageSet(index));
        scene->loaded = true;
        scene->setBitmaps(base);
        scene->prepareDifferences(scene->difAreaData, patches, scene->myData.attribute("correctSide").value());
        sceneLayer->addChild(scene);
        input->assignDifferenceImages(scene->orgImage, scene->difImage);
        const PictureRects rects = scene->getInputRects();
        input->receiveRects(rects.org, rects.dif);
        runtime::clock::Loop::endOfEvent();
        return scene;
    }

    // The stage point of a point in picture coordinates.
    Point stagePoint(const DifferenceImage& picture, double px, double py) const {
        return sceneLayer->localToGlobal({picture.x() + px, picture.y() + py});
    }
    void moveTo(Point p) {
        stage().mouseMove(p.x, p.y);
        runtime::clock::Loop::endOfEvent();
    }
    void press(Point p) {
        stage().mouseMove(p.x, p.y);
        stage().mouseDown(p.x, p.y);
        runtime::clock::Loop::endOfEvent();
    }
    void releaseAt(Point p) {
        stage().mouseMove(p.x, p.y);
        stage().mouseUp(p.x, p.y);
        runtime::clock::Loop::endOfEvent();
    }
    void click(Point p) {
        press(p);
        releaseAt(p);
    }
    void clickPicture(const DifferenceImage& picture, double px, double py) { click(stagePoint(picture, px, py)); }
    void key(uint32_t code) {
        stage().keyDown(code);
        runtime::clock::Loop::endOfEvent();
    }
    void frame() { runtime::clock::Loop::instance().nextFrame(); }

    // Indexes of the found patches of a picture.
    static std::vector<int> foundOn(const DifferenceImage& picture) {
        std::vector<int> found;
        for (const auto& a : picture.differenceAreas)
            if (a->found) found.push_back(a->indexPos);
        return found;
    }
    static std::vector<int> activeOn(const DifferenceImage& picture) {
        std::vector<int> active;
        for (const auto& a : picture.differenceAreas)
            if (a->active) active.push_back(a->indexPos);
        return active;
    }

    // Random answers through the external interfaces, from a script.
    ScriptedRandom& scriptRandom(std::initializer_list<double> answers) {
        apis = std::make_unique<ExternalAPIManager>(nullptr);
        auto scripted = std::make_shared<ScriptedRandom>();
        scripted->answers = answers;
        apis->addAPI(scripted);
        scripted_ = scripted.get();
        return *scripted;
    }

    std::shared_ptr<RecordingGameScreen> screen;
    std::shared_ptr<runtime::display::Sprite> sceneLayer;
    std::shared_ptr<DifferenceSceneUserInput> input;
    std::shared_ptr<DifferenceScene> scene;
    std::unique_ptr<RecordingActionTable> actionTable;
    std::unique_ptr<ExternalAPIManager> apis;
    ScriptedRandom* scripted_ = nullptr;
};

} // namespace engine::test
