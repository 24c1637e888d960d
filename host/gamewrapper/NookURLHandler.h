#pragma once
// Links in the NOOK build: "nookdetails" addresses go to the store extension, others to the
// browser; every link is counted first.
#include "host/gamewrapper/NookStoreExtension.h"
#include "host/gamewrapper/URLHandler.h"

#include <memory>

namespace host::gamewrapper {

class NookURLHandler : public URLHandler {
public:
    explicit NookURLHandler(std::shared_ptr<NookStoreExtension> store) : store_(std::move(store)) {}
    void handleURL(const ParsedURL& url) override;

private:
    std::shared_ptr<NookStoreExtension> store_;
};

} // namespace host::gamewrapper
