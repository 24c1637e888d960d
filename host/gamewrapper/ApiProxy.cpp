/*
 * Carries commands from a game module to the host and notifications the other way. The constructor
 * registers the callback and calls the module at once, handing it a context that the module gives
 * back with each command. Disposing only tells the module; it is the destructor that withdraws the
 * callback, after which commands are refused.
 */
#include "host/gamewrapper/ApiProxy.h"

#include "host/gamewrapper/CallbackRegistry.h"
#include "host/gamewrapper/ModuleBoundary.h"

namespace host::gamewrapper {

using runtime::module::ModuleValue;

std::string ApiProxy::problemWith(const PLGameApiEntryPoints* apiClass) {
    return ModuleBoundary::problemWith(apiClass, PLGAMEAPI_ENTRY_POINTS_VERSION, [](const PLGameApiEntryPoints& c) {
        return c.containerReady && c.onContainerMessage;
    });
}

// The order matters: context_ is made from apiCallback_, which is declared and so initialised
// before it, and the callback must be registered before containerReady, since commands already
// arrive during that call.
ApiProxy::ApiProxy(const PLGameApiEntryPoints* apiClass, runtime::core::DomainId domain, Callback callback)
    : apiClass_(apiClass), domain_(domain), apiCallback_(std::move(callback)),
      context_(CallbackRegistry<Callback>::instance().add(apiCallback_)) {
    ModuleBoundary::callModule(domain_, "containerReady", [&](RtError* error) {
        return apiClass_->containerReady(&ApiProxy::onCallback, context_, error);
    });
}

ApiProxy::~ApiProxy() { CallbackRegistry<Callback>::instance().remove(context_); }

void ApiProxy::notifyGame(const std::string& notification) {
    ModuleBoundary::callModule(domain_, "onContainerMessage", [&](RtError* error) {
        return apiClass_->onContainerMessage(notification.c_str(), nullptr, 0, error);
    });
}

void ApiProxy::dispose() {
    // This entry point is optional: problemWith accepts a class without it.
    if (!apiClass_->dispose) return;
    ModuleBoundary::callModule(domain_, "dispose", [&](RtError* error) { return apiClass_->dispose(error); });
}

int32_t ApiProxy::onCallback(void* context, const char* command, const char* gameId, const RtValue* args,
                             uint32_t count, RtError* error) {
    // A copy: the callback may end the proxy itself (a quit shuts the game down).
    std::optional<Callback> callback = CallbackRegistry<Callback>::instance().find(context);
    if (!callback) return ModuleBoundary::refuse(error, "the host no longer takes commands from this game");
    return ModuleBoundary::callHost(error, [&] {
        // An empty callback is skipped without an error, and null texts reach it as "".
        if (*callback) (*callback)(command ? command : "", gameId ? gameId : "", ModuleValue::fromC(args, count));
    });
}

} // namespace host::gamewrapper
