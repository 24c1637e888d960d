#pragma once
// How one store build opens a link: a store page, a store's own kind of address or a web page.
#include "host/gamewrapper/ParsedURL.h"

namespace host::gamewrapper {

class URLHandler {
public:
    virtual ~URLHandler() = default;
    virtual void handleURL(const ParsedURL& url) = 0;
};

} // namespace host::gamewrapper
