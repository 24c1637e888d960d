/*
 * Opens a product's page by putting the percent-encoded number directly after the configured
 * address, with no separator added.
 */
#include "host/gamewrapper/BrowserNookStoreExtension.h"

#include "host/gamewrapper/LinkOpening.h"
#include "host/gamewrapper/PercentEncoding.h"

namespace host::gamewrapper {

void BrowserNookStoreExtension::showDetails(const std::string& productNumber) {
    LinkOpening::openInBrowser(detailsURL_ + PercentEncoding::encode(productNumber), "NOOK store");
}

} // namespace host::gamewrapper
