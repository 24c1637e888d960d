#pragma once
// What the link handlers share: the metric and flush of a followed link, and opening an
// address in the browser with what failed written to the debug log.
#include "host/gamewrapper/ParsedURL.h"

#include <string>

namespace host::gamewrapper {

class LinkOpening {
public:
    // The analytics metric (the address's rest, group "handleURL"), then a flush.
    static void recordFollowed(const ParsedURL& url);
    // Opens `address` through the browser opener (http and https only); `who` names the
    // handler in the log line of an address that is not opened.
    static void openInBrowser(const std::string& address, const std::string& who);
    // Opens a parsed address put back together; one without a protocol is not opened.
    static void openInBrowser(const ParsedURL& url, const std::string& who);
};

} // namespace host::gamewrapper
