/*
 * Hands the root to the base and logs its creation; events, random numbers and translations keep
 * the base behaviour.
 */
#include "engine/externalAPIs/ExternalTabletAPI.h"

#include "runtime/core/Log.h"

namespace engine::externalAPIs {

ExternalTabletAPI::ExternalTabletAPI(runtime::display::DisplayObject* gameRoot) : ExternalAPIBase(gameRoot) {
    runtime::core::Log::write("ExternalTabletAPI: created (the host link is not built yet)");
}

} // namespace engine::externalAPIs
