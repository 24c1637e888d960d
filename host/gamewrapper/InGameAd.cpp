/*
 * Carries one advertisement from load to removal. loadAndShowAd starts a hidden loader; its events
 * lead to onAdLoaded, which checks the module's class, builds the proxy and reveals the ad, or to
 * onAdLoadError, which falls back once to the local module. shutdownAd works only after
 * adReadyForRemoval_ is set; before that it leaves a flag that both handlers look at. Removal and
 * destruction stop the listeners before unloading, then leave loader and proxy to Deferred.
 */
#include "host/gamewrapper/InGameAd.h"

#include "host/gamewrapper/CommandArguments.h"
#include "runtime/core/Deferred.h"
#include "runtime/net/AnalyticsClient.h"

namespace host::gamewrapper {

// urlHandler_ is read from the member context_, which is declared before it and is therefore
// already built.
InGameAd::InGameAd(runtime::display::Stage& stage, const AppContext& context, std::string gameId)
    : stage_(stage), context_(context), gameId_(std::move(gameId)), urlHandler_(context_.urlHandler) {}

InGameAd::~InGameAd() {
    if (!adLoader_) return;
    // alive_ still lives while this body runs, so the token would not hold back an event raised by
    // the unload; the listeners have to go first.
    loaderListeners_.stop(*adLoader_);
    adLoader_->unloadAndStop();
    if (adLoader_->parent()) adLoader_->parent()->removeChild(adLoader_.get());
    runtime::core::Deferred::keep(adLoader_);
    runtime::core::Deferred::keep(apiProxy_);
}

void InGameAd::loadAndShowAd(int x, int y) {
    log("Loading Ad InGameAd", 0);
    adLoader_ = std::make_shared<runtime::module::Loader>();
    adLoader_->setPosition(x, y);
    // The module's uncaught errors are heard from the start of its load on.
    loaderListeners_.listen(
        *adLoader_, alive_,
        {[this] { onAdLoaded(); }, [this](const std::string& error) { onAdLoadError(error); },
         [this](const std::string& message, const std::string& where) { onAdError(message, where); }});
    adLoader_->setVisible(false);
    stage_.addChild(adLoader_);
    // Every load opens the module in a new, empty code domain of its own; the remote one only
    // once its signature holds.
    adLoader_->loadSigned(context_.inGameAdURL, context_.inGameAdPublicKey);
}

void InGameAd::onAdLoaded() {
    // The local copy holds the loader while the messages below run, even if one of them leads to
    // adLoader_ being reset.
    auto loader = adLoader_;
    if (!loader || !loader->module()) return;
    log("Ad Loaded successfully.", 0);
    // Set before the class is checked, so that a later shutdownAd can also remove an ad whose
    // class is unusable.
    adReadyForRemoval_ = true;
    const auto& module = *loader->module();
    // The cast checks nothing, so the table must pass problemWith before the proxy is built on it.
    auto* api = static_cast<const AdApiEntryPoints*>(module.statics(ADAPI_QUALIFIED_NAME));
    if (std::string problem = AdApiProxy::problemWith(api); !problem.empty()) {
        // Nothing is sent and no view is counted; the hidden advertisement waits for its removal.
        log(std::string("[ERROR] the ad has no usable class ") + ADAPI_QUALIFIED_NAME + ": " + problem, 2);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    auto proxy = std::make_shared<AdApiProxy>(
        api, module.domain(), [this, alive](const std::string& name, const AdApiProxy::Arguments& args) {
            if (!alive.expired()) onAdApiMessage(name, args);
        });
    // The member is set before the first message, so a call back from the module already finds it;
    // the messages go through the local copy, which a removal cannot reset.
    apiProxy_ = proxy;
    proxy->notifyAd(ADAPI_MSG_SET_GAME_ID, {gameId_});
    proxy->notifyAd(ADAPI_MSG_LOG, {"gameView." + gameId_});
    // adReadyForRemoval_ is true by now, so this shutdownAd removes the ad instead of postponing
    // again.
    if (removeAfterLoadedOrError_)
        shutdownAd();
    else if (adLoader_)
        adLoader_->setVisible(true);
    // Counted also when the advertisement was removed just now.
    countAndFlush("adView." + gameId_);
}

void InGameAd::onAdLoadError(const std::string& error) {
    // A waiting removal goes before the local fallback. The ready flag must be set first, or
    // shutdownAd would only note the request again.
    if (removeAfterLoadedOrError_) {
        adReadyForRemoval_ = true;
        shutdownAd();
        return;
    }
    if (loadFromServer_) {
        log("[ERROR] could not load ad from server. We will load local version.:" + error, 0);
        // Cleared before the second load, so another error ends in the last log line instead of a
        // new attempt. The same loader and listeners serve both attempts.
        loadFromServer_ = false;
        adLoader_->load(context_.localAdURL);
        return;
    }
    // The hidden, empty loader stays where it is.
    log("[ERROR] could not load local ad.  This should never happen." + error, 2);
}

void InGameAd::onAdError(const std::string& message, const std::string& where) {
    HostLog::uncaughtModuleError(log, MODULE_ERROR_TAG, message, where);
}

void InGameAd::onAdApiMessage(const std::string& name, const AdApiProxy::Arguments& args) {
    log("AdAPIEvent:" + name, 0);
    if (name != ADAPI_MSG_OPEN_LINK) return;
    std::string address = CommandArguments::asText(args, 0);
    log(address, 0);
    openLink(address);
}

void InGameAd::openLink(const std::string& address) {
    // The click is counted even when the build has no link handler.
    countAndFlush("adClick." + gameId_ + "." + address);
    if (urlHandler_) urlHandler_->handleURL(parseURL(address));
}

void InGameAd::countAndFlush(const std::string& name) {
    auto& analytics = runtime::net::AnalyticsClient::instance();
    analytics.customMetric(name, "adViews");
    analytics.flush();
}

void InGameAd::showNextAd() {
    if (apiProxy_) apiProxy_->notifyAd(ADAPI_MSG_NEXT, {"next_" + gameId_});
}

void InGameAd::shutdownAd() {
    // A request made before loadAndShowAd is remembered as well and applies to the load that
    // follows.
    if (!adReadyForRemoval_) {
        removeAfterLoadedOrError_ = true;
        return;
    }
    if (!adLoader_) return;
    log("shutting down ad", 0);
    loaderListeners_.stop(*adLoader_);
    adLoader_->unloadAndStop();
    if (adLoader_->parent()) adLoader_->parent()->removeChild(adLoader_.get());
    // The loader's event or the module's own call may be running right now.
    runtime::core::Deferred::keep(adLoader_);
    runtime::core::Deferred::keep(apiProxy_);
    adLoader_.reset();
    apiProxy_.reset();
}

} // namespace host::gamewrapper
