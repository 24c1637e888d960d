#pragma once
// The external interface that connects the engine to the host application through the game's
// host interface (PLGameAPI): it hands the game's placement to the host, declares the game
// ready, ends the loading screen once the handshake is complete and loading is done, turns
// seven game events into host commands, and the host's notifications into sound actions.
#include "engine/externalAPIs/ExternalAPIBase.h"
#include "engine/externalAPIs/LoadingScreen.h"
#include "gameapi/ListenerContainer.h"
#include "runtime/clock/Timer.h"

#include <memory>

namespace engine::externalAPIs {

class ExternalTabletAPI : public ExternalAPIBase {
public:
    // `gameRoot` is the loading screen's display object, already on the stage.
    ExternalTabletAPI(runtime::display::DisplayObject* gameRoot, LoadingScreen& loadingScreen);
    ~ExternalTabletAPI() override;

    void doAction(const std::string& eventName, const std::vector<EventArgument>& args) override;
    // The score as the host's "HighScore" stat (type "max"), cut to a 32-bit integer.
    void submitScore(double score);

    // The poll for the end of loading, while it runs.
    const std::shared_ptr<runtime::clock::Timer>& gameCheckTimer() const { return gameCheckTimer_; }

    static constexpr double GAME_CHECK_INTERVAL_MS = 100;
    static constexpr int GAME_CHECK_LIMIT = 10000;
    static constexpr double LOADING_FRAME_RATE = 12;

private:
    gameapi::ApiListener listener(void (ExternalTabletAPI::*handler)());
    void onApiReady();
    void checkIfGameIsReady();
    void stopSound();
    void onGameResumed();
    void nothing() {}

    runtime::display::DisplayObject* main_;
    LoadingScreen& loadingScreen_;
    std::shared_ptr<runtime::clock::Timer> gameCheckTimer_;
    // Listener callbacks hold this weakly: they do nothing once the adapter is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace engine::externalAPIs
