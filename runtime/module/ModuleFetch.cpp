#include "runtime/module/ModuleFetch.h"

#include "runtime/core/Domain.h"
#include "runtime/module/ModuleVerifier.h"
#include "runtime/net/ServiceSettings.h"

#include <strings.h>

namespace runtime::module {
namespace {

long totalTimeoutForTests = 0;

bool isHttps(const std::string& url) { return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0; }

} // namespace

net::WebClient::RequestId ModuleFetch::start(const std::string& url, Done done) {
    net::WebRequest request;
    // A text that is no https address goes to the web client all the same, which refuses it
    // on its own turn: the caller hears of it later either way.
    request.url = url;
    request.httpsOnly = true;
    request.caFile = net::ServiceSettings::current().caFile;
    request.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    request.timeoutMs = totalTimeoutForTests > 0 ? totalTimeoutForTests : TOTAL_TIMEOUT_MS;
    request.lowSpeedBytesPerSecond = LOW_SPEED_BYTES_PER_SECOND;
    request.lowSpeedSeconds = LOW_SPEED_SECONDS;
    request.maxResponseBytes = MAX_BYTES;
    core::Domain::Scope host(core::HOST_DOMAIN);
    const bool https = isHttps(url);
    return net::WebClient::instance().send(
        std::move(request), [url, https, done = std::move(done)](net::WebResponse& r) {
            Result result;
            if (!https)
                result.error = "cannot download module " + url + ": only https addresses are fetched";
            else if (!r.error.empty())
                result.error = "cannot download module " + url + ": " + r.error;
            else if (r.status != 200)
                result.error = "cannot download module " + url + ": the server answered " + std::to_string(r.status);
            else {
                result.bytes = std::move(r.body);
                result.signature = r.header(ModuleVerifier::SIGNATURE_HEADER);
            }
            done(result);
        });
}

void ModuleFetch::cancel(net::WebClient::RequestId id) { net::WebClient::instance().cancel(id); }

void ModuleFetch::useTotalTimeoutForTests(long ms) { totalTimeoutForTests = ms; }
void ModuleFetch::reset() { totalTimeoutForTests = 0; }

} // namespace runtime::module
