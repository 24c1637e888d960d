/*
 * Builds the settings of a store build in two steps: the values common to the platforms are copied
 * from the build settings, then the platform's factory adds its link handler. Only the desktop
 * factory turns testing on, which makes the controller create its console.
 */
#include "host/gamewrapper/AppContext.h"

#include "host/gamewrapper/AmazonURLHandler.h"
#include "host/gamewrapper/BrowserNookStoreExtension.h"
#include "host/gamewrapper/NookURLHandler.h"
#include "host/gamewrapper/ShimURLHandler.h"

namespace host::gamewrapper {

AppContext AppContext::withData(PlatformType platform, const BuildSettings& settings) {
    // Leaves urlHandler null and testing false; the factory that calls this sets the handler.
    AppContext c;
    c.platform = platform;
    c.moreGamesURL = settings.moreGamesURL;
    c.inGameAdURL = settings.inGameAdURL;
    c.inGameAdPublicKey = settings.inGameAdPublicKey;
    c.localAdURL = settings.localAdURL;
    c.directLinks = settings.directLinks;
    return c;
}

AppContext AppContext::NookContext(const BuildSettings& settings, std::shared_ptr<NookStoreExtension> store) {
    AppContext c = withData(PlatformType::NOOK, settings);
    // Filled in before the move below, so the handler is not given a null store when the caller
    // passes none.
    if (!store) store = std::make_shared<BrowserNookStoreExtension>(settings.nookDetailsURL);
    c.urlHandler = std::make_shared<NookURLHandler>(std::move(store));
    return c;
}

AppContext AppContext::AmazonContext(const BuildSettings& settings) {
    AppContext c = withData(PlatformType::AMAZON, settings);
    c.urlHandler = std::make_shared<AmazonURLHandler>(settings.amazonStoreURL);
    return c;
}

AppContext AppContext::DesktopContext(const BuildSettings& settings) {
    AppContext c = withData(PlatformType::DESKTOP, settings);
    c.urlHandler = std::make_shared<ShimURLHandler>();
    c.testing = true;
    return c;
}

AppContext AppContext::forPlatform(PlatformType platform, const BuildSettings& settings) {
    switch (platform) {
    case PlatformType::NOOK: return NookContext(settings);
    case PlatformType::DESKTOP: return DesktopContext(settings);
    // Leaves the switch for the return below, which also serves a value outside the enum, so each
    // path yields a context.
    case PlatformType::AMAZON: break;
    }
    return AmazonContext(settings);
}

} // namespace host::gamewrapper
