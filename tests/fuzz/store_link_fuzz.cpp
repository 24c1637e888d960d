// Fuzz target: an address as a game, an advertisement or the more-games page hands it to the
// host, split by parseURL and followed by each store build's link handler (AMAZON, NOOK with its
// store page in the browser, DESKTOP's shim), and put in the one form addresses are compared
// in. Whatever the text, only http and https addresses reach the opener, and a store link
// opens the store's own page with the package or product number percent-encoded into it.
#include "host/gamewrapper/AmazonURLHandler.h"
#include "host/gamewrapper/BrowserNookStoreExtension.h"
#include "host/gamewrapper/GameWrapper.h"
#include "host/gamewrapper/NookURLHandler.h"
#include "host/gamewrapper/NormalisedURL.h"
#include "host/gamewrapper/ShimURLHandler.h"
#include "tests/support/RecordingUrlOpener.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cctype>
#include <memory>
#include <string>

namespace {

using namespace host::gamewrapper;

const std::string AMAZON_STORE = "https://www.amazon-store.example";
const std::string NOOK_DETAILS = "https://www.nook-store.example/products/";

// An http or https address (the scheme in any case) with a host part and no control characters.
bool webAddress(const std::string& a) {
    std::string scheme = a.substr(0, a.find("://"));
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme != "http" && scheme != "https") || a.size() <= scheme.size() + 3) return false;
    for (unsigned char c : a)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Only letters, digits, "-._~" and percent escapes of two hex digits.
bool percentEncoded(const std::string& text) {
    for (size_t i = 0; i < text.size(); i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') continue;
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

void check(bool holds) {
    if (!holds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::text(data, size));
    const ParsedURL url = GameWrapper::parseURL(text);
    check(url.protocol ? *url.protocol + "://" + url.rest == text : url.rest == text);
    NormalisedURL::of(text);

    auto opener = std::make_shared<runtime::net::RecordingUrlOpener>();
    runtime::net::UrlOpener::setCurrent(opener);
    AmazonURLHandler(AMAZON_STORE).handleURL(url);
    for (const auto& opened : opener->opened()) check(webAddress(opened));
    if (url.protocol == std::string("amazon") && !opener->opened().empty()) {
        const std::string prefix = AMAZON_STORE + "/gp/mas/dl/android?p=";
        check(opener->opened()[0].rfind(prefix, 0) == 0 && percentEncoded(opener->opened()[0].substr(prefix.size())));
    }

    opener = std::make_shared<runtime::net::RecordingUrlOpener>();
    runtime::net::UrlOpener::setCurrent(opener);
    NookURLHandler(std::make_shared<BrowserNookStoreExtension>(NOOK_DETAILS)).handleURL(url);
    for (const auto& opened : opener->opened()) check(webAddress(opened));
    if (url.protocol == std::string("nookdetails") && !opener->opened().empty())
        check(opener->opened()[0].rfind(NOOK_DETAILS, 0) == 0 &&
              percentEncoded(opener->opened()[0].substr(NOOK_DETAILS.size())));

    opener = std::make_shared<runtime::net::RecordingUrlOpener>();
    runtime::net::UrlOpener::setCurrent(opener);
    ShimURLHandler().handleURL(url);
    check(opener->opened().empty());

    fuzz::freshModule();
    return 0;
}
