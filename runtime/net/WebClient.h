#pragma once
// Web requests of the runtime and every module, on libcurl's multi interface. Nothing blocks:
// `send` only queues the transfer, and the loop's turn hook moves all transfers on a little
// each turn and runs the completion callbacks there, after frames, timers and input. Requests
// belong to the code domain that sent them; unloading the domain cancels them.
#include "runtime/core/Domain.h"
#include "runtime/net/TurnHook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime::net {

struct WebRequest {
    std::string method = "GET";
    std::string url; // http or https only
    // Only https, also after redirects: a plain http address fails without being fetched.
    bool httpsOnly = false;
    // A file of the certificate authorities trusted for https instead of the system's (empty:
    // the system's).
    std::string caFile;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    long timeoutMs = 15000;
    long connectTimeoutMs = 5000;
    // A transfer slower than this many bytes a second for this many seconds in a row ends as
    // failed, long before the whole time-out when an answer trickles in.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 10;
    size_t maxResponseBytes = size_t(64) << 20;
    // Bytes of the answer's body so far and in all (0 while unknown); runs on the loop's
    // thread while the transfer moves on, in the sender's domain, only when the count changed.
    std::function<void(double loaded, double total)> onProgress;
};

struct WebResponse {
    long status = 0; // 0 when no answer arrived
    std::string body;
    std::string error; // empty when an answer arrived
    // The header lines of the last answer (after redirects), name and value as they came.
    std::vector<std::pair<std::string, std::string>> headers;
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // The value of the last answer's header `name` (any case of letters); empty when absent.
    std::string header(const std::string& name) const;
};

class WebClient {
public:
    using RequestId = uint64_t;
    // The response is the callback's to keep (its body may be moved out).
    using Done = std::function<void(WebResponse&)>;

    static WebClient& instance();
    // Tests: cancels every transfer (no callbacks) and forgets the loop hook.
    static void reset();

    // Starts a transfer; `done` runs once, on a later turn of the loop, in the sender's domain.
    RequestId send(WebRequest request, Done done);
    // Drops a transfer; its callback never runs.
    void cancel(RequestId id);
    size_t activeCount() const;

    // Moves every transfer on without waiting and runs the callbacks of those that ended. A
    // transfer takes at most about RECEIVED_PER_TURN bytes a turn, so that a large answer
    // arriving at once never makes one turn long.
    void pump();
    static constexpr size_t RECEIVED_PER_TURN = size_t(1) << 20;
    // An answer whose header lines take more than this ends as failed.
    static constexpr size_t MAX_HEADER_BYTES = 64 * 1024;
    // Waits at most `ms` for network activity, then pumps. For tests and tools that wait for
    // an answer outside of frames; the frame loop itself never calls it.
    void waitForActivity(int ms);

    ~WebClient();

private:
    WebClient();
    struct Transfer;
    void cancelDomain(core::DomainId domain);
    void finish(std::vector<std::unique_ptr<Transfer>> ended);
    void reportProgress();

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    RequestId nextId_ = 1;
    TurnHook hook_;
};

} // namespace runtime::net
