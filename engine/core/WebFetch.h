#pragma once
// One GET of a web address for the asset library and its external list: http and https only,
// bounded time-outs, and the outcome always delivered on a frame after the one that asked,
// never inside the call that started it. Dropping (or cancelling) the fetch drops its outcome.
#include "runtime/clock/Loop.h"
#include "runtime/net/WebClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::core {

class WebFetch : public std::enable_shared_from_this<WebFetch> {
public:
    struct Outcome {
        bool ok = false;
        std::string body;
        std::string error; // why it failed; empty when ok
    };
    // The outcome is the callback's to keep (its body may be moved out).
    using Done = std::function<void(Outcome&)>;
    // Bytes so far and in all (0 while unknown), as the transfer moves on.
    using Progress = std::function<void(double loaded, double total)>;

    static constexpr long DEFAULT_TIMEOUT_MS = 30000;
    static constexpr long CONNECT_TIMEOUT_MS = 5000;

    // Starts fetching `url`; `done` runs once on a later frame unless the fetch is dropped first.
    static std::shared_ptr<WebFetch> start(const std::string& url, Done done, Progress progress = nullptr);
    void cancel();

    // "http://..." or "https://..." (the scheme in any case).
    static bool isWebAddress(std::string_view url);

    // The limit on a whole transfer; tests shorten it.
    static long timeoutMs();
    static void setTimeoutMs(long ms);
    static void reset();

    ~WebFetch();

private:
    explicit WebFetch(Done done);
    // Keeps the outcome and delivers it after the next frame (timers run after the frame of
    // their turn), so never within the frame or the call that started the fetch.
    void arrive(Outcome outcome);
    void scheduleDelivery();
    void deliver();

    Done done_;
    Outcome outcome_;
    runtime::net::WebClient::RequestId request_ = 0;
    runtime::clock::TaskId delivery_ = 0;
    uint64_t startFrame_ = 0;
};

} // namespace engine::core
