#include "host/gamewrapper/ApiProxy.h"

#include "runtime/core/Log.h"
#include "runtime/module/BoundaryCall.h"

#include <map>

namespace host::gamewrapper {

using runtime::module::BoundaryCall;
using runtime::module::Domain;
using runtime::module::ModuleValue;

namespace {
// The module holds the callback as a C function and a context; the context is this number, so
// that a call after the proxy is gone finds nothing instead of freed memory.
std::map<uint64_t, ApiProxy*>& live() {
    static auto* m = new std::map<uint64_t, ApiProxy*>();
    return *m;
}
uint64_t nextId = 1;
} // namespace

std::string ApiProxy::problemWith(const PLGameApiEntryPoints* apiClass) {
    if (!apiClass) return "it has no class-level entry points";
    if (apiClass->structSize != sizeof(PLGameApiEntryPoints) || apiClass->version != PLGAMEAPI_ENTRY_POINTS_VERSION)
        return "its entry points are of version " + std::to_string(apiClass->version) + " with " +
               std::to_string(apiClass->structSize) + " bytes; this host reads version " +
               std::to_string(PLGAMEAPI_ENTRY_POINTS_VERSION) + " with " + std::to_string(sizeof(PLGameApiEntryPoints)) +
               " bytes";
    if (!apiClass->containerReady || !apiClass->onContainerMessage) return "it lacks an entry point";
    return "";
}

ApiProxy::ApiProxy(const PLGameApiEntryPoints* apiClass, runtime::module::DomainId domain, Callback callback)
    : apiClass_(apiClass), domain_(domain), apiCallback_(std::move(callback)), id_(nextId++) {
    live()[id_] = this;
    void* context = reinterpret_cast<void*>(uintptr_t(id_));
    callModule("containerReady",
               [&](RtError* error) { return apiClass_->containerReady(&ApiProxy::onCallback, context, error); });
}

ApiProxy::~ApiProxy() { live().erase(id_); }

template <class F>
void ApiProxy::callModule(const char* entryPoint, F&& call) {
    RtError error{};
    int32_t result;
    {
        Domain::Scope scope(domain_);
        result = call(&error);
    }
    if (result == RT_OK) return;
    // The module's own error, raised while the host called it: logged like any uncaught one and
    // handed to the module's error handler; the host goes on.
    std::string text = BoundaryCall::text(error);
    runtime::core::Log::write(std::string("Uncaught error in ") + entryPoint + ": " + text);
    Domain::reportError(domain_, text, entryPoint);
}

void ApiProxy::notifyGame(const std::string& notification) {
    callModule("onContainerMessage", [&](RtError* error) {
        return apiClass_->onContainerMessage(notification.c_str(), nullptr, 0, error);
    });
}

void ApiProxy::dispose() {
    if (!apiClass_->dispose) return;
    callModule("dispose", [&](RtError* error) { return apiClass_->dispose(error); });
}

int32_t ApiProxy::onCallback(void* context, const char* command, const char* gameId, const RtValue* args,
                             uint32_t count, RtError* error) {
    auto it = live().find(uint64_t(reinterpret_cast<uintptr_t>(context)));
    if (it == live().end()) {
        BoundaryCall::write(error, "the host no longer takes commands from this game");
        return RT_FAILED;
    }
    // The callback may end the proxy itself (a quit shuts the game down): keep what it needs.
    Callback callback = it->second->apiCallback_;
    Domain::Scope host(runtime::module::HOST_DOMAIN);
    return BoundaryCall::capture(error, [&] {
        if (callback) callback(command ? command : "", gameId ? gameId : "", ModuleValue::fromC(args, count));
    });
}

} // namespace host::gamewrapper
