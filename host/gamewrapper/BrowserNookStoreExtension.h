#pragma once
// The NOOK store extension where the device has none: opens the store's detail page of the
// product, an https address, in the browser.
#include "host/gamewrapper/NookStoreExtension.h"

namespace host::gamewrapper {

class BrowserNookStoreExtension : public NookStoreExtension {
public:
    // `detailsURL`: the address of the store's detail pages; the product number goes after it.
    explicit BrowserNookStoreExtension(std::string detailsURL) : detailsURL_(std::move(detailsURL)) {}
    void showDetails(const std::string& productNumber) override;

private:
    std::string detailsURL_;
};

} // namespace host::gamewrapper
