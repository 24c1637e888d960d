#pragma once
// Calls across the boundary between the host and a loaded module's interface class, in both
// directions. Every call into the module runs in the module's code domain, and a failure there
// is the module's own uncaught error: logged, handed to its domain's handler, and the host goes
// on. A callback from the module runs in the host's domain, so that what the host makes then
// does not die with the module; what the host's side throws goes back to the module as the
// call's error.
#include "runtime/core/Domain.h"
#include "runtime/module/ModuleTable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace host::gamewrapper {

class ModuleBoundary {
public:
    // Runs `call`, one entry point named `entryPoint`, inside `domain`.
    static void callModule(runtime::core::DomainId domain, const char* entryPoint,
                           const std::function<int32_t(RtError*)>& call);
    // Runs the host's side of a callback: RT_OK, or RT_FAILED with what `work` threw.
    static int32_t callHost(RtError* error, const std::function<void()>& work);
    // The answer to a callback whose owner is gone.
    static int32_t refuse(RtError* error, const char* why);
    // What is wrong with a class's versioned entry points ("" when they can be used): none at
    // all, a size or version other than this host was built with, or not `complete`.
    template <class EntryPoints, class Complete>
    static std::string problemWith(const EntryPoints* apiClass, uint32_t hostVersion, Complete complete) {
        if (!apiClass) return "it has no class-level entry points";
        if (apiClass->structSize != sizeof(EntryPoints) || apiClass->version != hostVersion)
            return layoutProblem(apiClass->structSize, apiClass->version, sizeof(EntryPoints), hostVersion);
        return complete(*apiClass) ? "" : "it lacks an entry point";
    }

private:
    static std::string layoutProblem(uint32_t size, uint32_t version, uint32_t hostSize, uint32_t hostVersion);
};

} // namespace host::gamewrapper
