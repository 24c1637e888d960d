#pragma once
// What the application's surroundings give the controller: where the testing build's log goes
// besides its console, how the application exits (the exit takes effect once control is back
// in the application's event loop), and the platform's windows and web views. Without a window
// maker the console has no window; without a web view maker the more-games page gets the web
// view double, which cannot load. A game configuration, when given, replaces the one the game
// module carries.
#include "host/gamewrapper/HostLog.h"
#include "host/ui/NativeWindow.h"
#include "host/ui/WebView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace host::gamewrapper {

struct AppShell {
    LogFunction logSink = &HostLog::toTrace;
    std::function<void()> exit;
    std::function<std::unique_ptr<ui::NativeWindow>(const ui::NativeWindowOptions&)> makeWindow;
    std::function<std::unique_ptr<ui::WebView>()> makeWebView;
    std::optional<std::string> gameConfiguration;
};

} // namespace host::gamewrapper
