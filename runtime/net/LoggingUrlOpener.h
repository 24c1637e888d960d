#pragma once
// An opener for runs without a screen (the headless runner): writes each address it is asked
// to open to the debug log and opens nothing, so scripted runs never start a browser.
#include "runtime/core/Log.h"
#include "runtime/net/UrlOpener.h"

namespace runtime::net {

class LoggingUrlOpener : public UrlOpener {
protected:
    OpenResult launch(const std::string& url) override {
        core::Log::write("open address (headless, not opened): " + url);
        return {true, ""};
    }
};

} // namespace runtime::net
