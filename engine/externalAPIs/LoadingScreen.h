#pragma once
// What the engine needs of the game's loading screen, which lives outside the engine: whether
// loading is done, the hand-over that ends the loading screen, and whether the game runs inside
// its builder (where menu items show whatever their states say).
namespace engine::externalAPIs {

class LoadingScreen {
public:
    virtual ~LoadingScreen() = default;
    virtual bool gameLoaded() const = 0;
    // Ends the loading screen; once only, later calls change nothing.
    virtual void startup() = 0;

    // Nothing in the system sets it: every test of it takes its false branch.
    static inline bool gameInBuilder = false;
};

} // namespace engine::externalAPIs
