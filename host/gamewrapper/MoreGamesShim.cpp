/*
 * Builds a panel whose working life is one stay on the stage: being added takes the keyboard focus
 * and starts the page load, being removed disposes it. The first load ends in onLoadComplete,
 * which places and shows the web view, or in onLoadError, reached from the view, the timer or a
 * vetoed redirect. loaded_ tells these paths whether the page has already won. The view's handlers
 * and the timer capture the bare panel, so disposal has to drop them all.
 */
#include "host/gamewrapper/MoreGamesShim.h"

#include "host/gamewrapper/GameWrapper.h"
#include "host/gamewrapper/NormalisedURL.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"

namespace host::gamewrapper {

using runtime::events::Event;
using runtime::events::KeyboardEvent;

MoreGamesShim::MoreGamesShim(runtime::geom::Rect screenRect, std::shared_ptr<ui::Command> closeCommand,
                             std::shared_ptr<URLHandler> urlHandler, std::string remoteURL,
                             std::unique_ptr<ui::WebView> webView)
    : screenRect_(screenRect), closeCommand_(std::move(closeCommand)), urlHandler_(std::move(urlHandler)),
      remoteURL_(std::move(remoteURL)), webView_(std::move(webView)) {
    // A filled panel takes every click that lands on it.
    graphics().beginFill(BACKGROUND);
    graphics().drawRect(screenRect_.x, screenRect_.y, screenRect_.width, screenRect_.height);
    graphics().endFill();

    closeButton_ = std::make_shared<ui::SimpleButton>(closeCommand_);
    // Margins follow the button's height b. On a 1024 by 600 panel with a 100 by 40 button, the
    // button lands at x 1024 - 100 - 8 = 916 and y 600 - 40 - 8 - 10 = 542. The web view area is
    // then 984 by 512 from (20, 20) and ends at y 532, 10 above the button.
    const double b = closeButton_->height();
    closeButton_->setPosition(screenRect_.width - closeButton_->width() - b * 0.2,
                              screenRect_.bottom() - b - b * 0.2 - 10);
    addChild(closeButton_);

    // The view leaves the close button uncovered.
    webViewArea_ = {b / 2, b / 2, screenRect_.width - b, screenRect_.height - b * 2 - b * 0.2};
    txtStatus_ = createStatusMsg(webViewArea_);
    addChild(txtStatus_);

    addedListener_ = listen(Event::ADDED_TO_STAGE, [this](Event&) { onStageAdd(); });
}

MoreGamesShim::~MoreGamesShim() { dispose(); }

std::shared_ptr<runtime::text::TextField> MoreGamesShim::createStatusMsg(const runtime::geom::Rect& area) {
    auto t = std::make_shared<runtime::text::TextField>();
    t->setDefaultTextFormat({.font = "Arial", .size = 14, .bold = true, .align = runtime::text::TextAlign::Center});
    t->setSelectable(false);
    t->setWordWrap(true);
    t->setMultiline(true);
    t->setWidth(area.width);
    t->setAutoSize(runtime::text::AutoSize::Left);
    t->setX(area.x);
    t->setY(area.y + area.height / 2 - t->height() / 2);
    return t;
}

void MoreGamesShim::setStatus(const std::string& text) {
    txtStatus_->setText(text);
    // The text's height can change with its content, so it is centred again. In an area from y 20
    // and 512 high, a text 40 high lands at 20 + 256 - 20 = 256.
    placeStatus();
}

void MoreGamesShim::placeStatus() {
    txtStatus_->setY(webViewArea_.y + webViewArea_.height / 2 - txtStatus_->height() / 2);
}

ParsedURL MoreGamesShim::parseURL(const std::string& text) { return GameWrapper::parseURL(text); }

void MoreGamesShim::onStageAdd() {
    // Ended at once, so adding the panel again does not start a second load.
    addedListener_.end();
    if (disposed()) return;
    addRegistration(listen(Event::REMOVED_FROM_STAGE, [this](Event&) { onStageRemove(); }));
    // Keys reach the panel instead of the game, and end there.
    auto* stage = this->stage();
    if (auto* f = stage->focus())
        previousFocus_ = std::static_pointer_cast<runtime::display::DisplayObject>(f->shared_from_this());
    // shared_from_this needs the panel to be owned by a shared_ptr before it is added to the
    // stage. The previous focus is held weakly, so the panel does not keep that object alive.
    stage->setFocus(std::static_pointer_cast<runtime::display::DisplayObject>(shared_from_this()));
    auto swallow = [](Event& e) { e.stopPropagation(); };
    addRegistration(listen(KeyboardEvent::KEY_DOWN, swallow));
    addRegistration(listen(KeyboardEvent::KEY_UP, swallow));
    if (webView_) {
        // The handlers are in place before loadURL, so a result that arrives during that call is
        // heard.
        webView_->setLoadErrorHandler([this](const std::string& error) { onLoadError(error); });
        webView_->setLoadCompleteHandler([this] { onLoadComplete(); });
        webView_->setLocationChangingHandler([this](ui::WebView::LocationChange& c) { onLocationChanging(c); });
    }
    // Written before the load starts; afterwards it could overwrite the offline text of an
    // immediate failure.
    setStatus(LOADING_TEXT);
    // Shown only once it has loaded.
    if (webView_) {
        webView_->loadURL(remoteURL_);
        // A load that completes inside loadURL comes before this timer exists and cannot drop it;
        // the loaded_ test then makes the time-out do nothing.
        loadTimeout_ = runtime::clock::Timer::once(LOAD_TIMEOUT_MS, [this] {
            if (!loaded_ && !disposed()) onLoadError("no answer within the time-out");
        });
    }
}

void MoreGamesShim::onLoadComplete() {
    if (!stage() || !webView_) return;
    // Only the first completed load places and shows the view.
    webView_->setLoadCompleteHandler({});
    loaded_ = true;
    loadTimeout_.reset();
    // The view port is set in global coordinates. Converting both corners carries the panel's
    // scale into the size: at scale 0.5 an area 984 wide gives a port 492 wide.
    runtime::geom::Point topLeft = localToGlobal({webViewArea_.x, webViewArea_.y});
    runtime::geom::Point bottomRight = localToGlobal({webViewArea_.right(), webViewArea_.bottom()});
    webView_->setViewPort({topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y});
    webView_->setShown(true);
}

void MoreGamesShim::onLoadError(const std::string& error) {
    // Once, for the first failure: a load that fails after its time-out changes nothing more.
    if (txtStatus_->text() != OFFLINE_TEXT)
        runtime::core::Log::write("MoreGamesShim: the page cannot be shown (" + remoteURL_ + "): " + error);
    setStatus(OFFLINE_TEXT);
    // Never shown: a load that ends after its failure shows nothing either.
    if (webView_ && !loaded_) webView_->setLoadCompleteHandler({});
}

void MoreGamesShim::onLocationChanging(ui::WebView::LocationChange& change) {
    // Compared in normalised form, so a different spelling of the page's own address is not
    // vetoed.
    if (NormalisedURL::same(change.location, remoteURL_)) {
        // The page itself, but never in a window of its own.
        if (change.newWindow) change.cancel();
        return;
    }
    change.cancel();
    if (urlHandler_) urlHandler_->handleURL(parseURL(change.location));
    // The page's first load goes no further than its vetoed redirect.
    if (!loaded_ && change.redirect) onLoadError("redirected to " + change.location);
}

void MoreGamesShim::onStageRemove() { dispose(); }

void MoreGamesShim::onDispose() {
    addedListener_.end();
    if (closeButton_) closeButton_->dispose();
    // The timer's callback captures this panel and must not outlive it.
    loadTimeout_.reset();
    // The focus goes back only if the panel still has it; lock() gives null when the earlier
    // holder is gone.
    if (auto* s = stage(); s && s->focus() == this) s->setFocus(previousFocus_.lock());
    if (webView_) {
        // The view outlives the panel by a moment in Deferred, so handlers that point to the panel
        // are cleared first, and the view is hidden now rather than at its release.
        webView_->setLoadCompleteHandler({});
        webView_->setLoadErrorHandler({});
        webView_->setLocationChangingHandler({});
        webView_->setShown(false);
        // Released once the event that asked for it is over: it may be telling one of its own.
        runtime::core::Deferred::keep(std::shared_ptr<ui::WebView>(std::move(webView_)));
    }
}

} // namespace host::gamewrapper
