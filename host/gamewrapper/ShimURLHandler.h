#pragma once
// Links in the DESKTOP test build: nothing is counted and nothing is opened; each link is
// written to the debug log.
#include "host/gamewrapper/URLHandler.h"

#include "runtime/core/Log.h"

namespace host::gamewrapper {

class ShimURLHandler : public URLHandler {
public:
    void handleURL(const ParsedURL& url) override {
        runtime::core::Log::write("ShimURLHandler: link " + url.joined() + " not opened (this build opens no links)");
    }
};

} // namespace host::gamewrapper
