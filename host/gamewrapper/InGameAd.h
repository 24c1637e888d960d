#pragma once
// One advertisement over the game. The advertisement is a module of its own, loaded at run
// time into a fresh code domain: first the store build's remote module, downloaded signed
// (nothing of it runs unless its signature holds under the build's key), and when that cannot
// be had the packaged module beside the application. The host finds the module's class
// com.pellory.api.AdAPI, tells it the game id and asks it for the next ad; the module asks the
// host to open links, which go to the build's link handler. Views and clicks are counted with
// the analytics client. A removal asked for while the module is loading is carried out when
// the load ends, whether it succeeded or failed.
#include "host/gamewrapper/AdApiProxy.h"
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/HostLog.h"
#include "host/gamewrapper/LoaderListeners.h"
#include "host/gamewrapper/ParsedURL.h"
#include "runtime/display/Stage.h"
#include "runtime/module/Loader.h"

#include <memory>
#include <string>

namespace host::gamewrapper {

class InGameAd {
public:
    // The tag of the log line of an error the advertisement module raised and did not catch.
    static constexpr const char* MODULE_ERROR_TAG = "[AD MODULE ERROR]";

    InGameAd(runtime::display::Stage& stage, const AppContext& context, std::string gameId);
    // An advertisement that goes away takes its module and its place on the screen with it.
    ~InGameAd();
    InGameAd(const InGameAd&) = delete;
    InGameAd& operator=(const InGameAd&) = delete;

    // Loads the module and shows it with its origin at (x, y) of the display root.
    void loadAndShowAd(int x, int y);
    // Asks the module for its next ad; nothing before it has loaded.
    void showNextAd();
    // Removes the advertisement, at once or as soon as its load has ended.
    void shutdownAd();
    // Opens a link on behalf of the module: counts the click, then hands the address to the
    // build's link handler.
    void openLink(const std::string& address);
    static ParsedURL parseURL(const std::string& text) { return ParsedURL::parse(text); }

    // Does nothing unless the game host gives it its own log.
    LogFunction log = &HostLog::nowhere;

    const std::string& gameId() const { return gameId_; }
    // The module's loader, its place on the screen; null once removed.
    const std::shared_ptr<runtime::module::Loader>& adLoader() const { return adLoader_; }
    bool hasApiProxy() const { return apiProxy_ != nullptr; }
    bool loadFromServer() const { return loadFromServer_; }
    bool adReadyForRemoval() const { return adReadyForRemoval_; }
    bool removeAfterLoadedOrError() const { return removeAfterLoadedOrError_; }

private:
    void onAdLoaded();
    void onAdLoadError(const std::string& error);
    void onAdError(const std::string& message, const std::string& where);
    void onAdApiMessage(const std::string& name, const AdApiProxy::Arguments& args);
    // Counts one metric of the group "adViews" and sends what is queued.
    static void countAndFlush(const std::string& name);

    runtime::display::Stage& stage_;
    AppContext context_;
    std::string gameId_;
    std::shared_ptr<URLHandler> urlHandler_;
    std::shared_ptr<runtime::module::Loader> adLoader_;
    LoaderListeners loaderListeners_;
    std::shared_ptr<AdApiProxy> apiProxy_;
    bool loadFromServer_ = true;
    bool adReadyForRemoval_ = false;
    bool removeAfterLoadedOrError_ = false;
    // Callbacks hold this weakly: they do nothing once the advertisement is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace host::gamewrapper
