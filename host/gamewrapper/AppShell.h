#pragma once
// What the application's surroundings give the controller: where the testing build's log goes
// and how the application exits (the exit takes effect once control is back in the
// application's event loop).
#include "host/gamewrapper/HostLog.h"

#include <functional>

namespace host::gamewrapper {

struct AppShell {
    LogFunction logSink = &HostLog::toStandardError;
    std::function<void()> exit;
};

} // namespace host::gamewrapper
