#pragma once
// Links in the AMAZON build: "amazon" addresses name an app's package and become the store's
// app link (its https address with the path "/gp/mas/dl/android" and the package as the query
// key "p"); others go to the browser. Every link is counted first.
#include "host/gamewrapper/URLHandler.h"

#include <string>

namespace host::gamewrapper {

class AmazonURLHandler : public URLHandler {
public:
    // `storeURL`: the store's web address, without a trailing "/".
    explicit AmazonURLHandler(std::string storeURL) : storeURL_(std::move(storeURL)) {}
    void handleURL(const ParsedURL& url) override;
    // The store's app link for a package; the name is percent-encoded (package names, made of
    // letters, digits, "." and "_", stay as they are).
    std::string appLink(const std::string& packageName) const;

private:
    std::string storeURL_;
};

} // namespace host::gamewrapper
