#pragma once
// Fetches a module that is to be loaded signed: one https request whose answer carries the
// module as its body and its signature in the header ModuleVerifier::SIGNATURE_HEADER. Only
// https, redirects included, trusting the settings' CA file when one is set; short time-outs and
// a low-speed limit, so that an unreachable or trickling server soon counts as failed; the
// answer's size is bounded. The request belongs to the host's domain.
#include "runtime/net/WebClient.h"

#include <functional>
#include <string>

namespace runtime::module {

class ModuleFetch {
public:
    struct Result {
        std::string error; // empty when the module arrived
        std::string bytes;
        std::string signature;
    };
    using Done = std::function<void(Result&)>;

    // Starts fetching `url`; `done` runs once, on a later turn. A text that is no https
    // address fails without a request.
    static net::WebClient::RequestId start(const std::string& url, Done done);
    static void cancel(net::WebClient::RequestId id);

    static constexpr long CONNECT_TIMEOUT_MS = 3000;
    static constexpr long TOTAL_TIMEOUT_MS = 8000;
    // Slower than this for this long ends the fetch.
    static constexpr long LOW_SPEED_BYTES_PER_SECOND = 4096;
    static constexpr long LOW_SPEED_SECONDS = 3;
    // A larger answer fails. The signature check reads every byte on the loop's thread (about
    // 30 ms for the largest); a stripped advertisement module is some tens of kilobytes.
    static constexpr size_t MAX_BYTES = size_t(8) << 20;

    // Tests: a shorter whole time-out (0: TOTAL_TIMEOUT_MS again).
    static void useTotalTimeoutForTests(long ms);
    static void reset();
};

} // namespace runtime::module
