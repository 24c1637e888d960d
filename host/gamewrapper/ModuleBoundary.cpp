/*
 * Wraps calls in both directions so that each side's failure becomes a result code and an error
 * text. callModule reports a failure and returns normally, so its callers learn nothing of it.
 */
#include "host/gamewrapper/ModuleBoundary.h"

#include "runtime/core/Log.h"
#include "runtime/module/BoundaryCall.h"

#include <string>

namespace host::gamewrapper {

using runtime::core::Domain;
using runtime::module::BoundaryCall;

void ModuleBoundary::callModule(runtime::core::DomainId domain, const char* entryPoint,
                                const std::function<int32_t(RtError*)>& call) {
    // Zeroed, so a call that fails without filling it in leaves no random contents to read.
    RtError error{};
    int32_t result;
    {
        // The inner block leaves the module's domain before the error is turned into text and
        // logged.
        Domain::Scope scope(domain);
        result = call(&error);
    }
    if (result == RT_OK) return;
    std::string text = BoundaryCall::text(error);
    runtime::core::Log::write(std::string("Uncaught error in ") + entryPoint + ": " + text);
    Domain::reportError(domain, text, entryPoint);
}

int32_t ModuleBoundary::callHost(RtError* error, const std::function<void()>& work) {
    Domain::Scope host(runtime::core::HOST_DOMAIN);
    return BoundaryCall::capture(error, work);
}

int32_t ModuleBoundary::refuse(RtError* error, const char* why) {
    BoundaryCall::write(error, why);
    return RT_FAILED;
}

// Size 40 and version 2 against a host's 48 and 3 read "version 2 with 40 bytes; this host reads
// version 3 with 48 bytes".
std::string ModuleBoundary::layoutProblem(uint32_t size, uint32_t version, uint32_t hostSize, uint32_t hostVersion) {
    return "its entry points are of version " + std::to_string(version) + " with " + std::to_string(size) +
           " bytes; this host reads version " + std::to_string(hostVersion) + " with " + std::to_string(hostSize) +
           " bytes";
}

} // namespace host::gamewrapper
