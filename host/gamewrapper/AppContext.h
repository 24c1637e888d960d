#pragma once
// The settings of one store build: which store it is, how it opens links, whether it is the
// testing build, and its addresses, direct links and the remote advertisement's key (data of
// the build, from its settings file).
#include "host/gamewrapper/BuildSettings.h"
#include "host/gamewrapper/DirectLink.h"
#include "host/gamewrapper/PlatformType.h"
#include "host/gamewrapper/URLHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace host::gamewrapper {

class NookStoreExtension;

class AppContext {
public:
    PlatformType platform = PlatformType::AMAZON;
    std::shared_ptr<URLHandler> urlHandler;
    bool testing = false;
    std::string moreGamesURL;
    std::string inGameAdURL;
    // The key the remote advertisement module must be signed with (base64 of an Ed25519 public
    // key); empty: no remote advertisement runs.
    std::string inGameAdPublicKey;
    std::string localAdURL;
    std::vector<DirectLink> directLinks;

    // `store` replaces the NOOK device's store extension (tests); by default the store's
    // detail pages open in the browser.
    static AppContext NookContext(const BuildSettings& settings = BuildSettings::current(),
                                  std::shared_ptr<NookStoreExtension> store = nullptr);
    static AppContext AmazonContext(const BuildSettings& settings = BuildSettings::current());
    static AppContext DesktopContext(const BuildSettings& settings = BuildSettings::current());
    // The factory of a store build.
    static AppContext forPlatform(PlatformType platform, const BuildSettings& settings = BuildSettings::current());

private:
    static AppContext withData(PlatformType platform, const BuildSettings& settings);
};

} // namespace host::gamewrapper
