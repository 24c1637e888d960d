#pragma once
// The host's hold on the game's interface class: it hands the class the host's callback (which
// runs the handshake), passes notifications on and disposes the class. Calls in both
// directions cross as ModuleBoundary says: into the module's domain, and back into the host's.
#include "gameapi/PLGameProtocol.h"
#include "runtime/core/Domain.h"
#include "runtime/module/ModuleValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::gamewrapper {

class ApiProxy {
public:
    using Arguments = std::vector<runtime::module::ModuleValue>;
    using Callback = std::function<void(const std::string& command, const std::string& gameId, const Arguments& args)>;

    // Calls the class's containerReady with the callback: the handshake runs inside.
    ApiProxy(const PLGameApiEntryPoints* apiClass, runtime::core::DomainId domain, Callback callback);
    ~ApiProxy();
    ApiProxy(const ApiProxy&) = delete;
    ApiProxy& operator=(const ApiProxy&) = delete;

    void notifyGame(const std::string& notification);
    // The class's dispose, when it has one.
    void dispose();

    // What is wrong with a class's entry points ("" when they can be used).
    static std::string problemWith(const PLGameApiEntryPoints* apiClass);

private:
    static int32_t onCallback(void* context, const char* command, const char* gameId, const RtValue* args,
                              uint32_t count, RtError* error);
    const PLGameApiEntryPoints* apiClass_;
    runtime::core::DomainId domain_;
    Callback apiCallback_;
    void* context_;
};

} // namespace host::gamewrapper
