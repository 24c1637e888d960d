#pragma once
#include "engine/externalAPIs/ExternalAPIBase.h"

namespace engine::externalAPIs {

// The adapter between the engine and the host application. Its host link is not built yet:
// it only says so.
class ExternalTabletAPI : public ExternalAPIBase {
public:
    explicit ExternalTabletAPI(runtime::display::DisplayObject* gameRoot);
};

} // namespace engine::externalAPIs
