#include "engine/FullScreenDisabledPopup.h"

#include "runtime/core/Log.h"

namespace engine {

FullScreenDisabledPopup::FullScreenDisabledPopup() {
    runtime::core::Log::write("FullScreenDisabledPopup: created (the full-screen notice is not built yet)");
}

} // namespace engine
