#pragma once
// Base of the game-flow tests: the real game object, game screen and action table on a real
// stage on the manual clock, with a small configuration of three scenes made for each test
// (pictures made here, registered as the data arrays "images" and "differences"), records in a
// folder of the test's own, a recording sound backend, links that are only recorded, and an
// external interface that writes every event it receives to the log, so that events, saves,
// the table's actions and sounds can be read back in one ordered trace.
#include "engine/ActionManagerPellory.h"
#include "engine/DifferenceArea.h"
#include "engine/DifferenceGame.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SoundManager.h"
#include "engine/StatsManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/MouseEmulator.h"
#include "runtime/core/Deferred.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/storage/LocalRecord.h"
#include "runtime/storage/RecordFolder.h"
#include "runtime/tween/Tween.h"
#include "tests/support/AssetsFixture.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TempFolder.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

// Writes every event it receives to the log: "event NAME ARG ...", an award element as
// "<award TYPE>".
class EventLog : public externalAPIs::ExternalAPIBase {
public:
    EventLog() : ExternalAPIBase(nullptr) {}
    void doAction(const std::string& name, const std::vector<externalAPIs::EventArgument>& args) override {
        std::string line = "event " + name;
        for (const auto& a : args)
            line += a.isElement()
                        ? " <" + std::string(a.element().name()) + " " + a.element().attribute("type").value() + ">"
                        : " " + a.describe();
        runtime::core::Log::write(line);
    }
};

class GameFlowFixture : public AssetsFixture {
protected:
    // The scene area: at (10, 10), two 100x100 pictures side by side with a 2 pixel separator.
    static constexpr int SCENE_X = 10, SCENE_Y = 10, PICTURE = 100;
    // The patches of every scene: 10x10 at these corners.
    static constexpr int PATCH = 10;
    static constexpr int PATCH_AT[2][2] = {{10, 10}, {50, 50}};

    // The stage has the game's design size.
    static constexpr int STAGE_WIDTH = 400, STAGE_HEIGHT = 300;

    void SetUp() override {
        AssetsFixture::SetUp();
        useFixtureSettings();
    }
    void TearDown() override {
        dropGame();
        AssetsFixture::TearDown();
    }
    // What this fixture sets after every reset: the stage of the game's size, records in the
    // test's folder, links recorded, statistics queued without being sent.
    void useFixtureSettings() {
        runtime::clock::Loop::reset(true, STAGE_WIDTH, STAGE_HEIGHT);
        runtime::storage::RecordFolder::useForTests(records_.path());
        opener_ = std::make_shared<runtime::net::RecordingUrlOpener>();
        runtime::net::UrlOpener::setCurrent(opener_);
        runtime::net::AnalyticsClient::useServiceUrlForTests("http://127.0.0.1:9/collect");
    }
    void dropGame() {
        if (main_ && main_->parent()) main_->parent()->removeChild(main_.get());
        game_.reset();
        main_.reset();
        stats_.reset();
        sound_.reset();
        apis_.reset();
        runtime::clock::Loop::endOfEvent();
        runtime::core::Deferred::drain();
    }

    // Three scenes; scenes 1 and 2 both carry the name "b" (so "b" means scene 2). `scene0`
    // goes into the first imageSet element, `config` into `config` (the time bonus of the
    // sample game unless given), `extra` before the menus (so its menus win over those of the
    // same name), `interface` into the menu "interface".
    static constexpr const char* TIME_BONUS = "<timeBonus active=\"true\" time=\"120\" max=\"60\"/>";
    static std::string document(const std::string& scene0 = "", const std::string& config = TIME_BONUS,
                                const std::string& extra = "", const std::string& interface = "") {
        auto scene = [](const char* attributes) {
            std::ostringstream xml;
            xml << "<imageSet " << attributes << ">";
            for (const auto& p : PATCH_AT) xml << "<difArea x=\"" << p[0] << "\" y=\"" << p[1] << "\" points=\"100\"/>";
            xml << "</imageSet>";
            return xml.str();
        };
        return "<difGame><config><gameName name=\"flow test\"/>" + config + "</config><gameVars/>" + extra +
               "<menu id=\"root\"/><menu id=\"credits\" transitionTime=\"2\"/><menu id=\"won\"/>"
               "<menu id=\"optionsFromGame\"/><menu id=\"interface\" sceneX=\"10\" sceneY=\"10\" sceneWidth=\"202\" "
               "sceneHeight=\"100\" " +
               interface + "/>" +
               scene(("name=\"a\" displaycount=\"2\" findcount=\"2\" correctSide=\"1\" " + scene0).c_str()) +
               scene("name=\"b\" displaycount=\"2\" findcount=\"2\" correctSide=\"1\" transition=\"fadeToBlack\"") +
               scene("name=\"b\" displaycount=\"2\" findcount=\"2\" correctSide=\"1\" transition=\"ripple\"") +
               "</difGame>";
    }

    // The pictures of `scenes` scenes: each base picture in a colour of its own.
    static void registerPictures(int scenes = 3) {
        auto images = std::make_shared<core::DataArray>();
        auto differences = std::make_shared<core::DataArray>();
        for (int i = 0; i < scenes; ++i) {
            auto base = std::make_shared<runtime::bitmap::BitmapData>(PICTURE, PICTURE, false,
                                                                      0xFF203040 + 0x101000 * uint32_t(i));
            images->push(runtime::display::DisplayObjectPtr(std::make_shared<runtime::display::Bitmap>(base)));
            auto patches = std::make_shared<core::DataArray>();
            for (int k = 0; k < 2; ++k)
                patches->push(runtime::display::DisplayObjectPtr(std::make_shared<runtime::display::Bitmap>(
                    std::make_shared<runtime::bitmap::BitmapData>(PATCH, PATCH, true, 0xFFE04040))));
            differences->push(patches);
        }
        core::AssetLibrary::registerDataArray("images", images);
        core::AssetLibrary::registerDataArray("differences", differences);
    }

    // As the loading screen and the main object do: the document, the start-up values, the
    // design size, the external interfaces, statistics and sounds; then the game object on the
    // stage and its ini(). `before` runs between the start-up values and the game object.
    DifferenceGame& start(const std::string& xml, const std::function<void()>& before = {}) {
        core::DataXML::setSource(xml);
        GameState::init();
        GameState::set("nativeGameWidth", STAGE_WIDTH);
        GameState::set("nativeGameHeight", STAGE_HEIGHT);
        GameState::set("clickTolerance", "0");
        GameState::set("cheatsOn", "true");
        apis_ = std::make_unique<ExternalAPIManager>(nullptr);
        apis_->addAPI(std::make_shared<EventLog>());
        main_ = std::make_shared<runtime::display::Sprite>();
        stage().addChild(main_);
        stats_ = std::make_unique<StatsManager>(main_.get());
        stats_->startSession();
        for (const char* name : {"music", "foundObject", "missedClick", "sceneAdvance", "gameWin", "startGame",
                                 "hintShake", "hintReveal", "voice"}) {
            auto sound = std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(441), 44100, 1);
            core::AssetLibrary::registerSoundAsset(name, sound);
            tracks_[name] = sound.get();
        }
        sound_ = std::make_unique<SoundManager>();
        if (before) before();
        game_ = std::make_shared<DifferenceGame>(main_.get(), sound_.get());
        main_->addChild(game_);
        game_->ini();
        runtime::clock::Loop::endOfEvent();
        return *game_;
    }
    // Everything of the last start dropped, for a test that starts again: the records stay.
    void restart() {
        dropGame();
        resetForTests();
        runtime::sound::SoundMixer::setBackend(sounds);
        useFixtureSettings();
    }
    DifferenceGame& startThreeScenes(const std::string& scene0 = "", const std::string& config = TIME_BONUS) {
        registerPictures();
        return start(document(scene0, config));
    }

    runtime::clock::Loop& loop() { return runtime::clock::Loop::instance(); }
    runtime::display::Stage& stage() { return loop().stage(); }
    GameInterface& screen() { return *game_->gameInterface; }
    ActionManagerPellory& table() { return *game_->actionManager; }
    // An action through the registry, as a menu item runs it.
    static void bus(const std::string& action) {
        core::ActionManager::doAction(action);
        runtime::clock::Loop::endOfEvent();
    }
    // An action handed straight to the game's action table.
    void direct(const std::string& action) {
        table().performAction(action);
        runtime::clock::Loop::endOfEvent();
    }
    // Lets every whole-screen and scene transition end.
    void settle() { loop().advance(8000); }
    void advance(double ms) { loop().advance(ms); }

    // A click on the stage at the centre of patch `k` of the current scene's first picture.
    void clickPatch(int k) {
        const auto& picture = *screen().curScene->orgImage;
        clickStage(SCENE_X + picture.x() + PATCH_AT[k][0] + PATCH / 2.0,
                   SCENE_Y + picture.y() + PATCH_AT[k][1] + PATCH / 2.0);
    }
    // A click on the first picture where no patch lies.
    void clickMiss() { clickStage(SCENE_X + 90, SCENE_Y + 90); }
    void clickStage(double x, double y) {
        stage().mouseMove(x, y);
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
        runtime::clock::Loop::endOfEvent();
    }
    // Both patches of the current scene found, the one-second completion and the scene
    // transition waited out.
    void completeScene() {
        clickPatch(0);
        clickPatch(1);
        settle();
    }

    // The log lines that begin with one of the prefixes, in order, from `from` on.
    static std::vector<std::string> trace(std::initializer_list<const char*> prefixes, size_t from = 0) {
        std::vector<std::string> out;
        const auto lines = runtime::core::Log::lines();
        for (size_t i = from; i < lines.size(); ++i)
            for (const char* p : prefixes)
                if (lines[i].rfind(p, 0) == 0) {
                    out.push_back(lines[i]);
                    break;
                }
        return out;
    }
    // What play did since `from`: the table's actions, the events and saves, the sounds.
    static std::vector<std::string> playTrace(size_t from) {
        return trace({"ActionManager:", "event ", "playing sound:"}, from);
    }
    static size_t logSize() { return runtime::core::Log::lines().size(); }
    static size_t logCount(const std::string& line) { return trace({line.c_str()}).size(); }
    // The custom metrics reported to statistics, as "name/group", in order.
    static std::vector<std::string> metrics() {
        std::vector<std::string> out;
        for (const auto& line : trace({"StatsManager: metric "}))
            out.push_back(line.substr(std::string_view("StatsManager: metric ").size()));
        return out;
    }
    static std::string text(const char* key) { return GameState::getText(key); }
    static double number(const char* key) { return GameState::getNumber(key); }

    // The saved record of this game, as stored.
    nlohmann::json savedRecord() const {
        auto record = runtime::storage::LocalRecord::open("saveStateflow");
        nlohmann::json out = nlohmann::json::object();
        for (const char* key : {"highestSceneReached", "hardModeUnlocked", "scene0score", "scene1score", "scene2score"})
            if (const nlohmann::json* v = record->find(key)) out[key] = *v;
        return out;
    }

    // How often the sound backend was asked to start the sound of that name.
    size_t starts(const char* name) const {
        size_t n = 0;
        for (const auto& c : sounds->callsOf("play")) n += c.sound == tracks_.at(name);
        return n;
    }

    std::map<std::string, const runtime::sound::Sound*> tracks_;
    runtime::testing::TempFolder records_;
    std::shared_ptr<runtime::net::RecordingUrlOpener> opener_;
    std::unique_ptr<ExternalAPIManager> apis_;
    std::unique_ptr<StatsManager> stats_;
    std::unique_ptr<SoundManager> sound_;
    std::shared_ptr<runtime::display::Sprite> main_;
    std::shared_ptr<DifferenceGame> game_;
};

} // namespace engine::test
