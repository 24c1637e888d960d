/*
 * Routes a link by its protocol; a "nookdetails" address never falls through to the browser, even
 * without a store extension.
 */
#include "host/gamewrapper/NookURLHandler.h"

#include "host/gamewrapper/LinkOpening.h"

namespace host::gamewrapper {

void NookURLHandler::handleURL(const ParsedURL& url) {
    LinkOpening::recordFollowed(url);
    if (url.protocol == "nookdetails") {
        if (store_) store_->showDetails(url.rest);
        return;
    }
    LinkOpening::openInBrowser(url, "NOOK");
}

} // namespace host::gamewrapper
