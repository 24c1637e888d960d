/*
 * Counts each link before opening it in the browser. The rest of an "amazon" address is taken as
 * the package name and turned into a store address first; other links open unchanged.
 */
#include "host/gamewrapper/AmazonURLHandler.h"

#include "host/gamewrapper/LinkOpening.h"
#include "host/gamewrapper/PercentEncoding.h"

namespace host::gamewrapper {

std::string AmazonURLHandler::appLink(const std::string& packageName) const {
    return storeURL_ + "/gp/mas/dl/android?p=" + PercentEncoding::encode(packageName);
}

void AmazonURLHandler::handleURL(const ParsedURL& url) {
    LinkOpening::recordFollowed(url);
    if (url.protocol == "amazon") {
        LinkOpening::openInBrowser(appLink(url.rest), "AMAZON");
        return;
    }
    LinkOpening::openInBrowser(url, "AMAZON");
}

} // namespace host::gamewrapper
