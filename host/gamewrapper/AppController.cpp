/*
 * Stands between the stage, the game wrapper, the more-games page and the test console. The game's
 * commands come in through the wrapper's signaler and are told apart by name; focus events and the
 * console's buttons end in notifications to the game or in its shutdown. The callbacks that hold a
 * bare pointer to the controller also hold a weak reference to alive_ and do nothing once it has
 * expired.
 */
#include "host/gamewrapper/AppController.h"

#include "host/ui/InlineCommand.h"
#include "host/ui/WebViewDouble.h"
#include "runtime/core/Deferred.h"
#include "runtime/events/Event.h"

namespace host::gamewrapper {

using runtime::events::Event;

AppController::AppController(runtime::display::Stage& stage, runtime::geom::Rect screenRect, AppContext context,
                             AppShell shell)
    : stage_(stage), screenRect_(screenRect), context_(std::move(context)), shell_(std::move(shell)) {
    gameWrapper_ = std::make_unique<GameWrapper>(stage_, screenRect_, context_);
    gameWrapper_->setGameConfiguration(shell_.gameConfiguration);
    // alive_ is declared last and so is destroyed first: while the other members are being torn
    // down, these callbacks already do nothing.
    std::weak_ptr<int> alive = alive_;
    gameWrapper_->signaler.add([this, alive](const std::string& command) {
        if (!alive.expired()) onGameEvent(command);
    });
    if (context_.testing) {
        harness_ = std::make_unique<TestHarness>(shell_.logSink, shell_.makeWindow);
        auto command = [this, alive](const char* label, void (AppController::*action)()) {
            return std::make_shared<ui::InlineCommand>(label, [this, alive, action] {
                if (!alive.expired()) (this->*action)();
            });
        };
        harness_->createConsole({command("Pause", &AppController::pauseGame),
                                 command("Resume", &AppController::resumeGame),
                                 command("Quit", &AppController::quitGame), command("Test", &AppController::test)});
        TestHarness* console = harness_.get();
        log = [console](const std::string& message, int level) { console->log(message, level); };
        gameWrapper_->log = log;
    }
    // The stage counts as active from the start, so a first ACTIVATE sends the game no resume
    // notification.
    isStageActive_ = true;
    activateListener_ = stage_.addEventListener(Event::ACTIVATE, [this, alive](Event&) {
        if (!alive.expired()) onActivate();
    });
    deactivateListener_ = stage_.addEventListener(Event::DEACTIVATE, [this, alive](Event&) {
        if (!alive.expired()) onDeactivate();
    });
}

AppController::~AppController() {
    stage_.removeEventListener(activateListener_);
    stage_.removeEventListener(deactivateListener_);
}

void AppController::loadGame(const std::string& address) { gameWrapper_->loadGame(address); }

void AppController::onGameEvent(const std::string& command) {
    // Commands other than these two are ignored here.
    if (command == GameWrapper::CMD_SHOW_MORE_GAMES)
        showMoreGames();
    else if (command == GameWrapper::CMD_QUIT_GAME)
        onGameQuit();
}

void AppController::showMoreGames() {
    // One page at a time: a request while it is shown changes nothing and tells the game nothing.
    if (moreGamesShim_ && moreGamesShim_->stage()) {
        log("More games are shown already; the request is ignored", 0);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    auto close = std::make_shared<ui::InlineCommand>("Close", [this, alive] {
        if (!alive.expired()) closeMoreGames();
    });
    std::unique_ptr<ui::WebView> view = shell_.makeWebView ? shell_.makeWebView() : nullptr;
    // Reached both without a web view maker and when the maker returns null, so the page is given
    // a view in either case.
    if (!view) view = std::make_unique<ui::WebViewDouble>();
    moreGamesShim_ = std::make_shared<MoreGamesShim>(screenRect_, close, context_.urlHandler, context_.moreGamesURL,
                                                     std::move(view));
    stage_.addChild(moreGamesShim_);
    // Sent once the page is on the stage; closeMoreGames sends the matching notification.
    notifyGame(GameWrapper::CONTAINER_MORE_GAMES_SHOWING);
}

void AppController::closeMoreGames() {
    if (moreGamesShim_ && moreGamesShim_->parent()) moreGamesShim_->parent()->removeChild(moreGamesShim_.get());
    // The Close button's command runs inside the page it closes. The page is handed to Deferred
    // before the last reference here is dropped, so that it is not destroyed while its own code is
    // still running.
    runtime::core::Deferred::keep(moreGamesShim_);
    moreGamesShim_.reset();
    notifyGame(GameWrapper::CONTAINER_MORE_GAMES_DISMISSED);
}

// Pausing and resuming by hand leave isStageActive_ as it is, so the next change of focus still
// sends its own notification.
void AppController::pauseGame() { notifyGame(GameWrapper::CONTAINER_GAME_PAUSING); }
void AppController::resumeGame() { notifyGame(GameWrapper::CONTAINER_GAME_RESUMED); }
void AppController::quitGame() { gameWrapper_->shutdownGame(); }

void AppController::quitApp() {
    if (shell_.exit) shell_.exit();
}

// A subclass can replace what happens when the game asks to quit. The console's Quit button calls
// quitGame directly and does not pass through here.
void AppController::onGameQuit() { quitGame(); }

void AppController::notifyGame(const std::string& notification) {
    if (gameWrapper_) gameWrapper_->notifyGame(notification);
}

void AppController::onDeactivate() {
    // The flag lets only a change through: two DEACTIVATE events in a row send one pause, and the
    // next ACTIVATE sends one resume.
    if (isStageActive_) notifyGame(GameWrapper::CONTAINER_GAME_PAUSING);
    isStageActive_ = false;
}

void AppController::onActivate() {
    if (!isStageActive_) notifyGame(GameWrapper::CONTAINER_GAME_RESUMED);
    isStageActive_ = true;
}

} // namespace host::gamewrapper
