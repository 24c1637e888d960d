/*
 * Counts followed links and opens addresses, the parsed form joining its parts and handing on to
 * the text form; a refusal ends as a log line, and the caller gets no result.
 */
#include "host/gamewrapper/LinkOpening.h"

#include "runtime/core/Log.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/UrlOpener.h"

namespace host::gamewrapper {

void LinkOpening::recordFollowed(const ParsedURL& url) {
    auto& analytics = runtime::net::AnalyticsClient::instance();
    analytics.customMetric(url.rest, "handleURL");
    analytics.flush();
}

void LinkOpening::openInBrowser(const std::string& address, const std::string& who) {
    runtime::net::OpenResult r = runtime::net::UrlOpener::current().open(address);
    if (!r.opened) runtime::core::Log::write(who + " link " + address + " not opened: " + r.refusal);
}

void LinkOpening::openInBrowser(const ParsedURL& url, const std::string& who) {
    // Tested before joining, so the log names the missing protocol rather than a refusal by the
    // opener.
    if (!url.protocol) {
        runtime::core::Log::write(who + " link " + url.rest + " not opened: it names no protocol (no \"://\")");
        return;
    }
    openInBrowser(url.joined(), who);
}

} // namespace host::gamewrapper
