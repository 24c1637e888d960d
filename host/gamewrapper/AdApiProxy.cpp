/*
 * Passes messages between the host and an advertisement module through C functions. The
 * constructor registers the callback and gives the module the resulting context; messages from the
 * module return with that context to a static function, which looks the callback up. The
 * destructor withdraws it, and later messages are refused.
 */
#include "host/gamewrapper/AdApiProxy.h"

#include "host/gamewrapper/CallbackRegistry.h"
#include "host/gamewrapper/ModuleBoundary.h"

namespace host::gamewrapper {

using runtime::module::ModuleValue;

std::string AdApiProxy::problemWith(const AdApiEntryPoints* apiClass) {
    return ModuleBoundary::problemWith(apiClass, ADAPI_ENTRY_POINTS_VERSION,
                                       [](const AdApiEntryPoints& c) { return c.wrapperAssignCallback && c.sendToAd; });
}

// The registration comes before the call into the module, which needs context_ as its argument.
AdApiProxy::AdApiProxy(const AdApiEntryPoints* apiClass, runtime::core::DomainId domain, Callback callback)
    : apiClass_(apiClass), domain_(domain), apiCallback_(std::move(callback)),
      context_(CallbackRegistry<Callback>::instance().add(apiCallback_)) {
    ModuleBoundary::callModule(domain_, "wrapperAssignCallback", [&](RtError* error) {
        return apiClass_->wrapperAssignCallback(&AdApiProxy::onCallback, context_, error);
    });
}

AdApiProxy::~AdApiProxy() { CallbackRegistry<Callback>::instance().remove(context_); }

void AdApiProxy::notifyAd(const std::string& message, const Arguments& args) {
    // Holds the arguments in C form and must live until the call returns, as the module is given a
    // pointer into it.
    ModuleValue::List list(args);
    ModuleBoundary::callModule(domain_, "sendToAd", [&](RtError* error) {
        return apiClass_->sendToAd(message.c_str(), list.data(), list.size(), error);
    });
}

int32_t AdApiProxy::onCallback(void* context, const char* message, const RtValue* args, uint32_t count,
                               RtError* error) {
    std::optional<Callback> callback = CallbackRegistry<Callback>::instance().find(context);
    if (!callback) return ModuleBoundary::refuse(error, "the host no longer takes messages from this advertisement");
    return ModuleBoundary::callHost(error, [&] {
        // Null text becomes "", because a std::string cannot be made from a null pointer.
        if (*callback) (*callback)(message ? message : "", ModuleValue::fromC(args, count));
    });
}

} // namespace host::gamewrapper
