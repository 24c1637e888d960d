#pragma once
// The C face of PLGameAPI's class-level entry points, as the module's class table lists them:
// each call converts its C arguments, runs the entry point, and hands back a failure as its
// text; the host's C callback is wrapped so that its failure becomes an error in the game.
#include "engine/GameValue.h"
#include "gameapi/PLGameProtocol.h"
#include "runtime/module/ModuleValue.h"

#include <vector>

namespace gameapi {

class PLGameAPIEntryPoints {
public:
    static const PLGameApiEntryPoints* table();

    // Values across the boundary: absent and no value both cross as absent.
    static runtime::module::ModuleValue toModuleValue(const engine::GameValue& value);
    static engine::GameValue fromModuleValue(const runtime::module::ModuleValue& value);
};

} // namespace gameapi
