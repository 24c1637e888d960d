#pragma once
// Links in the DESKTOP test build: nothing is counted and nothing is opened.
#include "host/gamewrapper/URLHandler.h"

namespace host::gamewrapper {

class ShimURLHandler : public URLHandler {
public:
    void handleURL(const ParsedURL&) override {}
};

} // namespace host::gamewrapper
