#include "runtime/net/PageViewBeacon.h"

#include "runtime/core/Log.h"
#include "runtime/net/ServiceSettings.h"
#include "runtime/net/WebClient.h"

#include <curl/curl.h>
#include <memory>

namespace runtime::net {

namespace {
std::string escaped(const std::string& text) {
    std::unique_ptr<char, decltype(&curl_free)> out(curl_easy_escape(nullptr, text.c_str(), int(text.size())),
                                                    &curl_free);
    return out ? out.get() : "";
}
} // namespace

void PageViewBeacon::notify(const std::string& id) {
    const std::string& address = ServiceSettings::current().beaconUrl;
    if (address.empty()) {
        core::Log::write("page-view beacon " + id + " not sent: no beacon address in the build settings");
        return;
    }
    WebRequest request;
    // An address that already has a query, such as one ending in ?x=1, gets &id= instead of ?id=.
    request.url = address + (address.find('?') == std::string::npos ? "?" : "&") + "id=" + escaped(id);
    // The id is copied into the callback, as the answer comes after notify has returned.
    WebClient::instance().send(std::move(request), [id](const WebResponse& r) {
        if (!r.ok())
            core::Log::write("page-view beacon " + id + " failed: " +
                             (r.error.empty() ? "the service answered " + std::to_string(r.status) : r.error));
    });
    core::Log::write("page-view beacon " + id + " sent");
}

} // namespace runtime::net
