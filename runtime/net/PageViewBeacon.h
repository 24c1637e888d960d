#pragma once
// The page-view beacon: one GET request to the beacon address of the build settings with the
// game's beacon id, sent and forgotten. Without an address it only writes a log line.
#include <string>

namespace runtime::net {

class PageViewBeacon {
public:
    static void notify(const std::string& id);
};

} // namespace runtime::net
