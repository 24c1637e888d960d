#pragma once
// Opens web addresses in the device's browser. Every link of the system goes through the one
// current opener, which refuses anything but http and https before the opener itself is asked.
#include "runtime/core/Result.h"

#include <memory>
#include <string>

namespace runtime::net {

struct OpenResult {
    bool opened = false;
    std::string refusal; // why not, when not opened
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The opener every link uses: the browser opener unless one was set.
    static UrlOpener& current();
    static void setCurrent(std::shared_ptr<UrlOpener> opener);
    // Tests: back to the browser opener.
    static void reset();

    // Opens `url` when its scheme is http or https (in any case of letters) and it holds no
    // control characters; otherwise refuses without asking the opener.
    OpenResult open(const std::string& url);
    // Whether open() passes `url` on; the failure says why it does not.
    static core::Result<void> isAllowed(const std::string& url);

protected:
    // Hands an allowed address to the browser.
    virtual OpenResult launch(const std::string& url) = 0;
};

} // namespace runtime::net
