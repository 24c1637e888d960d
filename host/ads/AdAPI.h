#pragma once
// The house advertisement's interface class com.pellory.api.AdAPI, as the module's side of the
// host protocol: it keeps the host's callback, acts on the host's messages ("setGameId",
// "log", "next") and sends "openLink" for a clicked banner. Class-level only, as the host
// uses it; each load of the module is a copy with statics of its own.
#include "host/ads/AdAPIProtocol.h"
#include "runtime/module/ModuleValue.h"

#include <memory>
#include <string>
#include <vector>

namespace host::ads {

class HouseAdView;

class AdAPI {
public:
    using Arguments = std::vector<runtime::module::ModuleValue>;

    // The entry points the module's class table lists.
    static const AdApiEntryPoints& entryPoints();

    // The view that "next" acts on (the module's root, once made).
    static void setView(std::weak_ptr<HouseAdView> view);
    // Asks the host to open `address`; nothing before the host has handed over its callback.
    static void openLink(const std::string& address);

private:
    static void receive(const std::string& message, const Arguments& args);
    static void sendToHost(const std::string& message, const Arguments& args);
};

} // namespace host::ads
