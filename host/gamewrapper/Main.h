#pragma once
// The host application's entry: the stage unscaled, the store build's settings, the analytics
// visit of the build, and the controller, kept for the application's lifetime.
#include "host/gamewrapper/AppController.h"
#include "host/gamewrapper/AppShell.h"

#include <memory>
#include <string>

namespace host::gamewrapper {

class Main {
public:
    static constexpr runtime::geom::Rect SCREEN_RECT{0, 0, 1024, 600};

    // Runs once at the application's start, on the current loop's stage. `gameFile` replaces
    // the game module beside the program (tests).
    static void main(AppShell shell, const std::string& gameFile = "");
    static AppController* appController() { return controller().get(); }
    // Ends the controller (at exit, and for tests).
    static void reset() { controller().reset(); }

private:
    static std::unique_ptr<AppController>& controller();
};

} // namespace host::gamewrapper
