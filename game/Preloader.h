#pragma once
// The loading screen: the module's root display object. It prepares the game state, reads the
// configuration, starts the external interfaces, shows the "preloader" menu while loading, and
// hands over to the game's main object.
#include "engine/ExternalAPIManager.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/externalAPIs/LoadingScreen.h"
#include "engine/menu/MenuScreenManager.h"
#include "runtime/display/MovieClip.h"

#include <memory>
#include <pugixml.hpp>

namespace game {

class Preloader : public runtime::display::MovieClip, public engine::externalAPIs::LoadingScreen {
public:
    Preloader();
    ~Preloader() override;

    static Preloader* REFERENCE;

    // The configuration document once on the stage; an empty document before.
    const pugi::xml_document& gameData() const { return *gameData_; }
    engine::ExternalAPIManager* externalAPI() const { return externalAPI_.get(); }
    bool gameLoaded() const override { return gameLoaded_; }
    const std::shared_ptr<runtime::display::Sprite>& baseLayer() const { return baseLayer_; }
    const std::shared_ptr<runtime::display::Sprite>& overlayLayer() const { return overlayLayer_; }
    const std::shared_ptr<engine::menu::MenuScreenManager>& overlayMenuManager() const { return overlayMenuManager_; }
    // The main object once the hand-over made it.
    const runtime::display::DisplayObjectPtr& mainObject() const { return main_; }

    // The hand-over to the main object; later calls only set `gameReady` again.
    void startup() override;
    // Fits the module to the stage while `allowResize` is true.
    void sizeGame();
    // Sets `host` from the address of the program that owns the stage.
    void calculateHosts();

    // Tests: forget the published instance.
    static void reset();

private:
    void arriveOnStage();
    void runDomainActions();
    void loadingLoop();
    void completeLoading();
    void drawMenus();

    std::shared_ptr<runtime::display::Sprite> baseLayer_, overlayLayer_;
    const pugi::xml_document* gameData_;
    std::unique_ptr<engine::StatsManager> stats_;
    std::unique_ptr<engine::ExternalAPIManager> externalAPI_;
    std::shared_ptr<engine::menu::MenuScreenManager> menuManager_, overlayMenuManager_;
    runtime::display::DisplayObjectPtr mouseEmulator_;
    runtime::display::DisplayObjectPtr main_;
    engine::core::ActionCallbackPtr continueCallback_;
    runtime::events::ListenerId frameListener_ = 0, progressListener_ = 0;
    bool arrived_ = false;
    bool inArrival_ = false;
    bool continueDuringArrival_ = false;
    bool startedUp_ = false;
    bool gameLoaded_ = false;
};

} // namespace game
