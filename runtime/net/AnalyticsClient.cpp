#include "runtime/net/AnalyticsClient.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/net/ServiceSettings.h"
#include "runtime/net/WebClient.h"

#include <cmath>

namespace runtime::net {
namespace {

using core::Log;

struct Slot {
    std::unique_ptr<AnalyticsClient> client;
    std::optional<std::string> testUrl;
};
Slot& slot() {
    static Slot s;
    return s;
}

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

bool worthRetrying(const WebResponse& r) {
    return r.status == 0 || r.status >= 500 || r.status == 408 || r.status == 429;
}

std::string counted(size_t n, const std::string& thing) {
    if (n == 1) return "1 " + thing;
    return std::to_string(n) + " " + (thing == "try" ? "tries" : thing + "s");
}

std::string describeFailure(const WebResponse& r) {
    return r.error.empty() ? "the service answered " + std::to_string(r.status) : r.error;
}

} // namespace

AnalyticsClient& AnalyticsClient::instance() {
    auto& s = slot();
    if (!s.client)
        s.client.reset(new AnalyticsClient(s.testUrl ? *s.testUrl : ServiceSettings::current().analyticsUrl));
    return *s.client;
}

void AnalyticsClient::reset() {
    slot().client.reset();
    slot().testUrl.reset();
}

void AnalyticsClient::useServiceUrlForTests(std::string serviceUrl) {
    // The address is fixed when a client is made, so the existing client has to go before a new
    // address can take effect.
    slot().client.reset();
    slot().testUrl = std::move(serviceUrl);
}

AnalyticsClient::AnalyticsClient(std::string serviceUrl) : url_(std::move(serviceUrl)) { usable_ = isWebAddress(url_); }

AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::startVisit(double gameNumber, const std::string& guid, const std::string& apiKey,
                                 const std::string& source) {
    if (visit_) return;
    visit_ = Visit{gameNumber, guid, apiKey, source};
    if (!usable_) {
        Log::write(url_.empty()
                       ? "analytics: no service address is set; statistics are not sent"
                       : "analytics: the service address is no http or https address; statistics are not sent");
        return;
    }
    enqueue({{"type", "visit"}});
}

void AnalyticsClient::recordPlay() { enqueue({{"type", "play"}}); }

void AnalyticsClient::customMetric(const std::string& name, const std::string& group) {
    enqueue({{"type", "metric"}, {"name", name}, {"group", group}});
}

void AnalyticsClient::enqueue(nlohmann::json event) {
    if (!visit_ || !usable_) return;
    if (queue_.size() >= MAX_QUEUED) {
        if (!overflowLogged_)
            Log::write("analytics: " + std::to_string(MAX_QUEUED) + " events wait to be sent; newer ones are dropped");
        overflowLogged_ = true;
        return;
    }
    queue_.push_back(std::move(event));
    if (queue_.size() >= BATCH_SIZE)
        scheduleSend(0);
    else
        scheduleSend(BATCH_DELAY_MS);
}

void AnalyticsClient::flush() {
    if (!visit_ || !usable_) return;
    // Remembered because sendBatch does nothing while a batch is out; answered then sends the rest
    // at once instead of after the delay.
    flushWanted_ = true;
    sendBatch();
}

void AnalyticsClient::scheduleSend(double delayMs) {
    if (sending()) return; // the answer to the batch on its way goes on from there
    if (timerPending_ && delayMs > 0) return;
    startTimer(delayMs);
}

void AnalyticsClient::startTimer(double delayMs) {
    timerPending_ = true;
    const uint64_t generation = ++timerGeneration_;
    std::weak_ptr<int> alive = alive_;
    // The client belongs to the runtime: no module's unload cancels its timers.
    core::Domain::Scope scope(core::HOST_DOMAIN);
    auto& loop = clock::Loop::instance();
    loop.schedule(loop.now() + delayMs, [this, alive, generation] {
        if (alive.expired() || generation != timerGeneration_) return;
        timerPending_ = false;
        if (sending())
            post(); // the next try of the batch on its way
        else
            sendBatch();
    });
}

void AnalyticsClient::sendBatch() {
    if (sending() || queue_.empty()) return;
    ++timerGeneration_; // a batch timer still pending is no longer needed
    timerPending_ = false;
    // inFlight_ is empty here, so the swap takes the whole queue, even when it holds more than
    // BATCH_SIZE events.
    inFlight_.swap(queue_);
    queue_.clear();
    overflowLogged_ = false;
    tries_ = 0;
    post();
}

void AnalyticsClient::post() {
    tries_++;
    nlohmann::json body = {
        {"visit", {{"game", visit_->gameNumber}, {"guid", visit_->guid}, {"source", visit_->source}}},
        {"events", inFlight_},
    };
    WebRequest request;
    request.method = "POST";
    request.url = url_;
    request.headers = {"Content-Type: application/json"};
    if (!visit_->apiKey.empty()) request.headers.push_back("X-Api-Key: " + visit_->apiKey);
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.timeoutMs = REQUEST_TIMEOUT_MS;
    std::weak_ptr<int> alive = alive_;
    core::Domain::Scope scope(core::HOST_DOMAIN);
    WebClient::instance().send(std::move(request), [this, alive](const WebResponse& r) {
        if (!alive.expired()) answered(r);
    });
}

void AnalyticsClient::answered(const WebResponse& response) {
    if (!response.ok()) {
        if (worthRetrying(response) && tries_ < MAX_TRIES) {
            startTimer(FIRST_RETRY_DELAY_MS * std::pow(2.0, tries_ - 1));
            return;
        }
        Log::write("analytics: " + counted(inFlight_.size(), "event") + " dropped after " +
                   counted(size_t(tries_), "try") + " (" + describeFailure(response) + ")");
    }
    inFlight_.clear();
    if (queue_.empty()) {
        flushWanted_ = false;
        return;
    }
    if (flushWanted_ || queue_.size() >= BATCH_SIZE)
        sendBatch();
    else
        scheduleSend(BATCH_DELAY_MS);
}

} // namespace runtime::net
