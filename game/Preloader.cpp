/*
 * Start-up runs in stages. The constructor builds the layers and the "continue" action, the first
 * arrival on the stage applies the configuration, and a per-frame loop then works out
 * `loadingPercent` until it reaches 1. `startup()` finally swaps the loading menu for the main
 * object. Progress, readiness and sizes travel through GameState rather than through return
 * values. `startup()` can be reached from the "continue" action, from the end of loading or
 * through the LoadingScreen interface, so flags hold it back during the arrival and let the
 * hand-over happen once.
 */
#include "game/Preloader.h"

#include "engine/GameState.h"
#include "engine/ResetForTests.h"
#include "engine/core/DataXML.h"
#include "engine/core/MouseEmulator.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"
#include "engine/externalAPIs/ExternalTabletAPI.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "game/ModuleClasses.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/display/Stage.h"
#include "runtime/net/PageViewBeacon.h"

#include <cmath>

namespace game {

using engine::GameState;
using engine::GameValue;
using engine::core::ActionCallback;
using engine::core::ActionManager;
using engine::core::DataXML;
using engine::core::NumberText;
using engine::core::Utility;
using runtime::core::Log;
namespace ev = runtime::events;

// Non-owning: set on arrival, not on construction, so it is null until the loading screen has
// reached the stage.
Preloader* Preloader::REFERENCE = nullptr;

namespace {
// The engine's reset for tests forgets the published loading screen too.
[[maybe_unused]] const bool resetRegistered = (engine::addResetForTests(&Preloader::reset), true);

// Static, so the pointer in `gameData_` is valid from construction until the arrival replaces it.
const pugi::xml_document& emptyDocument() {
    static pugi::xml_document doc;
    return doc;
}
// Only the exact text "true" switches something on; "TRUE", "1" or a missing attribute count as
// off.
bool switchOn(const char* element, const char* attribute = "enabled") {
    return std::string(DataXML::getConfig(element).attribute(attribute).as_string()) == "true";
}
double numberOf(const pugi::xml_node& node, const char* attribute) {
    return NumberText::parse(node.attribute(attribute).as_string());
}
// Runs one start-up step; an error in it is logged with `what` and start-up goes on.
template <class Step>
void logFailure(const std::string& what, Step&& step) {
    // Only exceptions derived from std::exception are logged here; other thrown types pass on to
    // the caller.
    try {
        step();
    } catch (const std::exception& e) {
        Log::write("Preloader: " + what + " failed: " + e.what());
    }
}
} // namespace

Preloader::Preloader() : MovieClip(2) {
    Log::write("**PRELOADER INIT ** ");
    baseLayer_ = std::make_shared<runtime::display::Sprite>();
    overlayLayer_ = std::make_shared<runtime::display::Sprite>();
    // The order of these two calls keeps the overlay above the base layer, and so above the main
    // object that `startup()` adds to the base layer later.
    addChild(baseLayer_);
    addChild(overlayLayer_);
    gameData_ = &emptyDocument();
    GameState::init();
    engine::playerUnique::InitPreloaderAssets preloaderAssets;
    // The callback uses `this`, so the registration is held in a member and ends with the
    // hand-over.
    continueAction_ = ActionManager::registerScoped(
        "continue", ActionCallback::make(0, 0, [this](const std::vector<std::string>&) { startup(); }));
    addEventListener(ev::Event::ADDED_TO_STAGE, [this](ev::Event&) {
        if (!arrived_) arriveOnStage();
    });
}

Preloader::~Preloader() {
    dispose();
    // Cleared only when it still points here, so destroying an older loading screen does not
    // unpublish a newer one.
    if (REFERENCE == this) REFERENCE = nullptr;
}

void Preloader::reset() { REFERENCE = nullptr; }

void Preloader::arriveOnStage() {
    // Set first, so being added to the stage again does not repeat the configuration and the
    // registrations.
    arrived_ = true;
    inArrival_ = true;
    // However the arrival ends, "continue" works again afterwards.
    struct EndOfArrival {
        // A reference to the member, so the destructor also clears the flag when a step below
        // throws; otherwise each later `startup()` would only be postponed.
        bool& inArrival;
        ~EndOfArrival() { inArrival = false; }
    } endOfArrival{inArrival_};
    auto* stage = this->stage();
    // The frame rate as it stands, and the configuration from now on.
    GameState::set("orgFrameRate", stage->frameRate());
    REFERENCE = this;
    gameData_ = &DataXML::xml();
    // Name, design size and layout prefix from the configuration.
    GameState::set("gameName", GameValue::fromConfig(DataXML::getConfig("gameName").attribute("name").as_string()));
    pugi::xml_node size = DataXML::getConfig("gameSize");
    GameState::set("nativeGameWidth", numberOf(size, "nativeWidth"));
    GameState::set("nativeGameHeight", numberOf(size, "nativeHeight"));
    GameState::set("menuAppend", "");
    calculateHosts();
    // The configuration's game variables (a `host` among them replaces the detected one).
    for (pugi::xml_node v : DataXML::presetGameVars().children("gameVar"))
        GameState::set(v.attribute("varName").as_string(), GameValue::fromConfig(v.attribute("varValue").as_string()));
    // A game variable `orgFrameRate` changes the frame rate here.
    stage->setFrameRate(GameState::getNumber("orgFrameRate"));
    // Domain actions: only "setVar", "toggleVar" and "continue" exist yet.
    runDomainActions();
    // Statistics, started when `swfTracking` is on.
    stats_ = std::make_unique<engine::StatsManager>(this);
    if (switchOn("swfTracking")) stats_->startSession();
    if (switchOn("mochibot"))
        runtime::net::PageViewBeacon::notify(DataXML::getConfig("mochibot").attribute("id").as_string());
    // The external interfaces: the tablet adapter switches fitting off and declares the game ready.
    externalAPI_ = std::make_unique<engine::ExternalAPIManager>(this);
    externalAPI_->addAPI(std::make_shared<engine::externalAPIs::ExternalTabletAPI>(this, *this));
    externalAPI_->doAction("initGame", "");
    // The loading loop, the module's load progress and full-screen changes.
    externalWaitEnds_ = runtime::clock::Loop::instance().now() + EXTERNAL_ASSETS_WAIT_MS;
    // The handle is kept so that `loadingLoop()` can end its own listening once loading is
    // complete.
    loadingLoop_ = listen(ev::Event::ENTER_FRAME, [this](ev::Event&) { loadingLoop(); });
    if (auto* info = loaderInfo())
        loadProgress_ = info->listen(ev::Event::PROGRESS, [](ev::Event& e) {
            auto& p = static_cast<ev::ProgressEvent&>(e);
            // With a total of 0 the variable keeps its last value instead of taking the result of
            // a division by zero.
            if (p.bytesTotal > 0) GameState::set("swfLoadingPercent", p.bytesLoaded / p.bytesTotal);
        });
    addRegistration(stage->listen(ev::Event::FULLSCREEN, [](ev::Event& e) {
        auto* s = dynamic_cast<runtime::display::Stage*>(e.target());
        // Stored as the text "true" or "false", not as a Boolean; an event whose target is no
        // Stage gives "false".
        GameState::set("fullScreenMode",
                       s && s->displayState() != runtime::display::StageDisplayState::NORMAL ? "true" : "false");
    }));
    // No scaling, top-left alignment and fitting on every resize, as far as the stage allows.
    try {
        // The first refused call skips the rest of the block, so without access there is no resize
        // listener either.
        stage->setScaleMode(runtime::display::StageScaleMode::NO_SCALE);
        stage->setAlign(runtime::display::StageAlign::TOP_LEFT);
        addRegistration(stage->listen(ev::Event::RESIZE, [this](ev::Event&) { sizeGame(); }));
        sizeGame();
    } catch (const runtime::display::StageAccessError&) {
        Log::write("don't have access to stage");
    }
    // The loading-screen menu, the overlay menu and the emulated pointer.
    drawMenus();
    // Cleared here and not left to the guard, because the postponed `startup()` below would
    // otherwise be postponed again.
    inArrival_ = false;
    // "continue" run by a domain action asked for the start before the menus existed.
    if (continueDuringArrival_) startup();
}

void Preloader::calculateHosts() {
    auto* stage = this->stage();
    if (!stage) return;
    // Splitting at '/' puts the host third, after the scheme and an empty piece. The last two
    // labels are kept and the port is cut off: "a.b.c:80" gives "b.c:80", then "b.c". A host with
    // a single label is kept whole. With fewer than three pieces `host` stays as it was.
    std::vector<std::string> pieces = Utility::split(stage->ownerURL(), '/');
    if (pieces.size() < 3) return;
    std::vector<std::string> labels = Utility::split(pieces[2], '.');
    std::string host = labels.size() > 1 ? labels[labels.size() - 2] + "." + labels.back() : labels.front();
    host = host.substr(0, host.find(':'));
    GameState::set("host", host);
}

void Preloader::runDomainActions() {
    std::string host = GameState::getText("host");
    // Tested apart from the text, so that a `host` without a value cannot match a listed domain
    // through its text form.
    bool hostSet = !GameState::get("host").isNoValue() && !GameState::get("host").isAbsent();
    for (pugi::xml_node d : DataXML::xml().child("difGame").child("domainActions").children("domainAction")) {
        for (const std::string& piece : Utility::split(d.attribute("domain").as_string(), ',')) {
            if (hostSet && piece == host) {
                const std::string action = d.attribute("action").as_string();
                logFailure("the domain action \"" + action + "\"", [&] { ActionManager::doAction(action); });
                // Leaves the domain list only: an action runs once even if its element names the
                // host twice, and later `domainAction` elements are still tried.
                break;
            }
        }
    }
}

void Preloader::drawMenus() {
    Log::write("assetsReady");
    menuManager_ = std::make_shared<engine::menu::MenuScreenManager>();
    baseLayer_->addChild(menuManager_);
    // `menuManager_` stays set when rendering fails, so `startup()` still cleans it up and takes
    // it off the layer.
    logFailure("the menu \"preloader\"", [&] { menuManager_->renderMenu("preloader"); });
    pugi::xml_node overlay = DataXML::getConfig("overlayMenu");
    if (switchOn("overlayMenu")) {
        overlayMenuManager_ = std::make_shared<engine::menu::MenuScreenManager>();
        overlayLayer_->addChild(overlayMenuManager_);
        const std::string name = overlay.attribute("startingMenu").as_string();
        logFailure("the overlay menu \"" + name + "\"", [&] { overlayMenuManager_->renderMenu(name); });
    }
    // Added after the overlay menu, so the emulated pointer is drawn above it.
    if (switchOn("mouseEmulation")) {
        mouseEmulator_ = std::make_shared<engine::core::MouseEmulator>();
        overlayLayer_->addChild(mouseEmulator_);
    }
    sizeGame();
}

void Preloader::loadingLoop() {
    // Reaching the last frame counts as fully loaded, whatever the progress events have reported.
    if (onLastFrame()) GameState::set("swfLoadingPercent", 1.0);
    GameValue percent = GameState::get("swfLoadingPercent");
    if (GameState::get("gameUsesExternalAssets").looseEquals(GameValue(true))) {
        const double external = GameState::get("externalAssetDownloadPercent").toNumber();
        // Within the waiting time the slower of the two decides: module 1.0 and external 0.4 give
        // 0.4, and the screen stays. Afterwards the module's own 1.0 counts and loading completes.
        // If `external` is NaN, std::min keeps its first argument, so the external assets hold
        // nothing up.
        if (runtime::clock::Loop::instance().now() < externalWaitEnds_)
            percent = std::min(percent.toNumber(), external);
        else if (!(external >= 1) && !externalWaitOverLogged_) {
            // Nothing on the start waits for the network: the list and its downloads go on.
            externalWaitOverLogged_ = true;
            Log::write("Preloader: the external assets are not in after " +
                       NumberText::format(EXTERNAL_ASSETS_WAIT_MS) + " ms; loading goes on without waiting for them");
        }
    }
    GameState::set("loadingPercent", percent);
    if (GameState::get("loadingPercent").looseEquals(GameValue(1.0))) {
        // Ended before completing, so that `completeLoading()` runs once however long the game
        // goes on.
        loadingLoop_.end();
        completeLoading();
        return;
    }
    Log::write("Loading Percent:" + GameState::getText("loadingPercent"));
}

void Preloader::completeLoading() {
    Log::write("gameIsLoaded:");
    GameState::set("loadingPercent", 1.0);
    GameState::set("gameReady", "true");
    gameLoaded_ = true;
    pugi::xml_node skip = DataXML::getConfig("skipPreloader");
    // Without the element nothing starts by itself, but the loading state is already set and
    // "continue" still works.
    if (!skip) {
        Log::write("skipPreloader is undefined... and that is not allowed.  See gameIsLoaded() in Preloader!");
        return;
    }
    std::string mode = skip.attribute("autoSkip").as_string();
    // An unlisted or empty mode starts nothing: the menu stays until "continue" or another caller
    // asks for the hand-over.
    if (mode == "true") {
        startup();
    } else if (mode == "apiBased") {
        // Takes back the "true" set above; `startup()` sets it again. `gameLoaded()` stays true
        // meanwhile, so the two together tell "loaded but waiting" from "ready".
        GameState::set("gameReady", "false");
    } else if (mode == "domainBased") {
        GameValue host = GameState::get("host");
        for (const std::string& piece : Utility::split(skip.attribute("skipOnDomains").as_string(), ','))
            if (!host.isAbsent() && !host.isNoValue() && host.isText(piece)) {
                startup();
                break;
            }
    } else if (mode == "variableBased") {
        // Tested once, at the end of loading; a variable that turns "true" later does not start
        // the game.
        if (GameState::get(skip.attribute("varName").as_string()).isText("true")) startup();
    }
}

void Preloader::startup() {
    // Only remembered during the arrival. Handing over now would put the main object on the base
    // layer first, and `drawMenus()` would then lay the loading menu over it with nothing left to
    // remove it.
    if (inArrival_ && !startedUp_) {
        continueDuringArrival_ = true;
        return;
    }
    // Reached, for example, when "continue" came before loading was complete: the loading loop
    // runs on and its end may call here again.
    if (startedUp_) {
        GameState::set("gameReady", "true");
        return;
    }
    // Set before the menu is cleaned up, so an exit action that asks for the start again ends in
    // the branch above instead of making a second main object.
    startedUp_ = true;
    // No more timeline or load progress.
    stop();
    loadProgress_.end();
    GameState::set("gameReady", "true");
    // The hand-over goes on whatever the menu's exit actions raise.
    if (menuManager_) {
        logFailure("leaving the menu \"preloader\"", [&] { menuManager_->cleanUp(); });
        // The clean-up may have detached the menu already, hence the test for a parent.
        if (menuManager_->parent()) baseLayer_->removeChild(menuManager_.get());
        menuManager_.reset();
    }
    continueAction_.end();
    // One frame on, then the main object.
    nextFrame();
    main_ = ModuleClasses::create("Main");
    // `startedUp_` remains set, so a later call does not try to create the object again.
    if (!main_) {
        Log::write("Preloader.startup: the class Main is missing");
        return;
    }
    baseLayer_->addChild(main_);
}

void Preloader::sizeGame() {
    if (!GameState::get("allowResize").toBoolean()) return;
    auto* stage = this->stage();
    if (!stage) return;
    try {
        double sw = stage->stageWidth(), sh = stage->stageHeight();
        double ratio = sw / sh;
        pugi::xml_node size1 = DataXML::getConfig("gameSize"), size2 = DataXML::getConfig("gameSize2");
        pugi::xml_node chosen = size1;
        // Cleared on each fit, so going back to the first size also drops the suffix of the
        // second.
        GameState::set("menuAppend", "");
        if (size2) {
            double r1 = numberOf(size1, "nativeWidth") / numberOf(size1, "nativeHeight");
            double r2 = numberOf(size2, "nativeWidth") / numberOf(size2, "nativeHeight");
            // The design whose aspect ratio is nearer to the stage's wins. A 1024x768 stage (1.33)
            // with designs 800x600 (1.33) and 960x540 (1.78) differs by 0 and 0.44, so the first
            // stays. A tie, or a NaN ratio, picks the second.
            if (!(std::abs(ratio - r1) < std::abs(ratio - r2))) {
                chosen = size2;
                GameState::set("menuAppend", GameValue::fromConfig(size2.attribute("menuAppend").as_string()));
            }
        }
        double dw = numberOf(chosen, "nativeWidth"), dh = numberOf(chosen, "nativeHeight");
        GameState::set("nativeGameWidth", dw);
        GameState::set("nativeGameHeight", dh);
        Log::write("stage width:" + NumberText::format(sw));
        Log::write("dif Width:" + NumberText::format(dw));
        Log::write("stage height:" + NumberText::format(sh));
        Log::write("dif height:" + NumberText::format(dh));
        // A missing or zero design size would scale by infinity.
        if (!(dw > 0) || !(dh > 0) || !std::isfinite(dw) || !std::isfinite(dh)) {
            Log::write("sizeGame: no design size in the configuration, the game is not fitted");
            return;
        }
        // The smaller factor lets the whole design fit, and the rest is split evenly on both
        // sides. A 1000x600 stage with an 800x600 design gives min(1.25, 1) = 1, x = 100 and y =
        // 0.
        double scale = std::min(sw / dw, sh / dh);
        Log::write("smallest percent:" + NumberText::format(scale));
        setScaleX(scale);
        setScaleY(scale);
        setX((sw - dw * scale) / 2);
        setY((sh - dh * scale) / 2);
    } catch (const std::exception&) {
        Log::write("no access to stage");
    }
}

} // namespace game
