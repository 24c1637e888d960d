#pragma once
// The loading screen: the module's root display object. It prepares the game state, reads the
// configuration, starts the external interfaces, shows the "preloader" menu while loading, and
// hands over to the game's main object. What it registers on the stage ends with it.
#include "engine/ExternalAPIManager.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/externalAPIs/LoadingScreen.h"
#include "engine/menu/MenuScreenManager.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/MovieClip.h"

#include <memory>
#include <pugixml.hpp>

namespace game {

class Preloader : public runtime::display::MovieClip,
                  public engine::externalAPIs::LoadingScreen,
                  public runtime::core::Disposable {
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

    // The longest the external assets hold the loading screen, on the game's clock from its
    // arrival on the stage: a list on a network at hand is in by then, and without a network
    // the game starts as soon as it would with one. What arrives later is still applied (its
    // game variables set, its assets registered); the download progress goes on being shown.
    static constexpr double EXTERNAL_ASSETS_WAIT_MS = 50;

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
    // Each ends on its own once its work is done; what the stage holds ends on dispose.
    runtime::core::Registration continueAction_, loadingLoop_, loadProgress_;
    bool arrived_ = false;
    bool inArrival_ = false;
    bool continueDuringArrival_ = false;
    bool startedUp_ = false;
    bool gameLoaded_ = false;
    // When the external assets stop holding the loading screen, and whether that was logged.
    double externalWaitEnds_ = 0;
    bool externalWaitOverLogged_ = false;
};

} // namespace game
