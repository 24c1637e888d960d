#pragma once
// The application controller: owns the game host, acts on the game's requests to show more
// games and to quit, turns the application's focus into pause and resume notifications (once
// per change), shows the more-games page and, in the testing build, the test console.
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/AppShell.h"
#include "host/gamewrapper/GameWrapper.h"
#include "host/gamewrapper/HostLog.h"
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/gamewrapper/TestHarness.h"
#include "runtime/display/Stage.h"

#include <memory>
#include <string>

namespace host::gamewrapper {

class AppController {
public:
    AppController(runtime::display::Stage& stage, runtime::geom::Rect screenRect, AppContext context,
                  AppShell shell = {});
    virtual ~AppController();
    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    void loadGame(const std::string& address);
    void onGameEvent(const std::string& command);
    void showMoreGames();
    void closeMoreGames();
    void pauseGame();
    void resumeGame();
    // Ends the game and leaves the application running.
    void quitGame();
    void quitApp();
    virtual void onGameQuit();
    void notifyGame(const std::string& notification);
    void test() {}
    void onActivate();
    void onDeactivate();

    // Does nothing until the console's log is given to it (testing builds).
    LogFunction log = &HostLog::nowhere;

    GameWrapper& gameWrapper() { return *gameWrapper_; }
    TestHarness* harness() const { return harness_.get(); }
    MoreGamesShim* moreGamesShim() const { return moreGamesShim_.get(); }
    bool isStageActive() const { return isStageActive_; }
    const AppContext& context() const { return context_; }

protected:
    runtime::display::Stage& stage_;

private:
    runtime::geom::Rect screenRect_;
    AppContext context_;
    AppShell shell_;
    std::unique_ptr<GameWrapper> gameWrapper_;
    std::shared_ptr<MoreGamesShim> moreGamesShim_;
    std::unique_ptr<TestHarness> harness_;
    bool isStageActive_ = true;
    runtime::events::ListenerId activateListener_ = 0, deactivateListener_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace host::gamewrapper
