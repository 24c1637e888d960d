/*
 * Keeps one process-wide opener for web addresses and screens each address before launching it.
 * open() asks isAllowed() first and hands only a passing address to the virtual launch(). The slot
 * fills lazily: after reset(), or setCurrent() with null, the next current() makes an
 * XdgUrlOpener.
 */
#include "runtime/net/UrlOpener.h"

#include "runtime/net/XdgUrlOpener.h"

#include <algorithm>
#include <cctype>

namespace runtime::net {
namespace {
std::shared_ptr<UrlOpener>& slot() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}
} // namespace

UrlOpener& UrlOpener::current() {
    if (!slot()) slot() = std::make_shared<XdgUrlOpener>();
    return *slot();
}

void UrlOpener::setCurrent(std::shared_ptr<UrlOpener> opener) { slot() = std::move(opener); }

void UrlOpener::reset() { slot().reset(); }

core::Result<void> UrlOpener::isAllowed(const std::string& url) {
    using core::Failure;
    const size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") {
        return Failure{scheme.empty() ? "the address has no scheme" : "the scheme \"" + scheme + "\" is not opened"};
    }
    if (url.compare(colon, 3, "://") != 0 || url.size() == colon + 3) {
        return Failure{"the address names no host"};
    }
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        return Failure{"the address holds control characters"};
    }
    return {};
}

OpenResult UrlOpener::open(const std::string& url) {
    if (auto allowed = isAllowed(url); !allowed) return {false, allowed.error()};
    return launch(url);
}

} // namespace runtime::net
