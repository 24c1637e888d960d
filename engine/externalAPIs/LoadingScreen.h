#pragma once
// What the tablet adapter needs of the game's loading screen, which lives outside the engine:
// whether loading is done, and the hand-over that ends the loading screen.
namespace engine::externalAPIs {

class LoadingScreen {
public:
    virtual ~LoadingScreen() = default;
    virtual bool gameLoaded() const = 0;
    // Ends the loading screen; once only, later calls change nothing.
    virtual void startup() = 0;
};

} // namespace engine::externalAPIs
