#pragma once
// The host's hold on an advertisement module's interface class com.pellory.api.AdAPI: it hands
// the class the host's message handler and passes the host's messages on. Calls in both
// directions cross as ModuleBoundary says.
#include "host/ads/AdAPIProtocol.h"
#include "runtime/core/Domain.h"
#include "runtime/module/ModuleValue.h"

#include <functional>
#include <string>
#include <vector>

namespace host::gamewrapper {

class AdApiProxy {
public:
    using Arguments = std::vector<runtime::module::ModuleValue>;
    using Callback = std::function<void(const std::string& message, const Arguments& args)>;

    // Calls the class's wrapperAssignCallback with the callback.
    AdApiProxy(const AdApiEntryPoints* apiClass, runtime::core::DomainId domain, Callback callback);
    ~AdApiProxy();
    AdApiProxy(const AdApiProxy&) = delete;
    AdApiProxy& operator=(const AdApiProxy&) = delete;

    // Calls the class's sendToAd with the message and its arguments.
    void notifyAd(const std::string& message, const Arguments& args);
    // Nothing: the module ends with its code domain.
    void dispose() {}

    // What is wrong with a class's entry points ("" when they can be used).
    static std::string problemWith(const AdApiEntryPoints* apiClass);

private:
    static int32_t onCallback(void* context, const char* message, const RtValue* args, uint32_t count, RtError* error);

    const AdApiEntryPoints* apiClass_;
    runtime::core::DomainId domain_;
    Callback apiCallback_;
    void* context_;
};

} // namespace host::gamewrapper
