#pragma once
// The NOOK device's store extension, as the host uses it: show the store's detail page of a
// product. This system has no such device extension; BrowserNookStoreExtension stands in.
#include <string>

namespace host::gamewrapper {

class NookStoreExtension {
public:
    virtual ~NookStoreExtension() = default;
    virtual void showDetails(const std::string& productNumber) = 0;
};

} // namespace host::gamewrapper
