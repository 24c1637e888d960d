#pragma once
// The page of the maker's other games: a light grey panel over the whole game that takes its
// input (keys too: the game hears none while the panel is shown), a web view of the build's
// page once it has loaded (the status text "Loading..." under it until then, or "Please check
// your internet connection." when it cannot load or has not loaded within LOAD_TIMEOUT_MS), and
// a "Close" button at the bottom right.
// The view only ever shows the page itself: every navigation of the page elsewhere, redirects
// and new windows included, is cancelled and its address handed to the build's link handler.
// Taking the panel off the display disposes it and releases the view.
#include "host/gamewrapper/ParsedURL.h"
#include "host/gamewrapper/URLHandler.h"
#include "host/ui/Command.h"
#include "host/ui/SimpleButton.h"
#include "host/ui/WebView.h"
#include "runtime/clock/Timer.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

#include <memory>
#include <string>

namespace host::gamewrapper {

class MoreGamesShim : public runtime::display::Sprite {
public:
    static constexpr uint32_t BACKGROUND = 0xF3F3F3;
    static constexpr const char* LOADING_TEXT = "Loading...";
    static constexpr const char* OFFLINE_TEXT = "Please check your internet connection.";
    // A page that has not loaded by then counts as one that cannot load (a server that takes
    // the connection and never answers would leave "Loading..." for good); the web client's own
    // time-out for a download.
    static constexpr double LOAD_TIMEOUT_MS = 15000;

    MoreGamesShim(runtime::geom::Rect screenRect, std::shared_ptr<ui::Command> closeCommand,
                  std::shared_ptr<URLHandler> urlHandler, std::string remoteURL, std::unique_ptr<ui::WebView> webView);
    ~MoreGamesShim() override;

    void setStatus(const std::string& text);
    // The same rule as the game host's.
    static ParsedURL parseURL(const std::string& text);
    // Stops listening, takes the web view off the display and releases it; once only.
    void dispose();
    // The status text: "Arial" 14, bold, black, as wide as `area` and centred on it.
    static std::shared_ptr<runtime::text::TextField> createStatusMsg(const runtime::geom::Rect& area);

    const std::string& remoteURL() const { return remoteURL_; }
    const std::shared_ptr<ui::Command>& closeCommand() const { return closeCommand_; }
    const std::shared_ptr<ui::SimpleButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<runtime::text::TextField>& txtStatus() const { return txtStatus_; }
    // The web view until it is released, and the area it covers in the panel.
    ui::WebView* webView() const { return webView_.get(); }
    const runtime::geom::Rect& webViewArea() const { return webViewArea_; }

private:
    void onStageAdd();
    void onStageRemove();
    void onLoadComplete();
    void onLoadError(const std::string& error);
    void onLocationChanging(ui::WebView::LocationChange& change);
    void placeStatus();

    runtime::geom::Rect screenRect_;
    std::shared_ptr<ui::Command> closeCommand_;
    std::shared_ptr<URLHandler> urlHandler_;
    std::string remoteURL_;
    std::unique_ptr<ui::WebView> webView_;
    runtime::geom::Rect webViewArea_;
    std::shared_ptr<ui::SimpleButton> closeButton_;
    std::shared_ptr<runtime::text::TextField> txtStatus_;
    runtime::events::ListenerId addedListener_ = 0, removedListener_ = 0, keyDownListener_ = 0, keyUpListener_ = 0;
    // The page has loaded once; until then a redirect it cannot follow means it cannot load.
    bool loaded_ = false;
    // Ends the wait for the first load; dropped with the panel.
    std::shared_ptr<runtime::clock::Timer> loadTimeout_;
    bool disposed_ = false;
    // What had the keyboard focus of the stage before the panel took it.
    std::weak_ptr<runtime::display::DisplayObject> previousFocus_;
};

} // namespace host::gamewrapper
