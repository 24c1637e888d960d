#pragma once
// The game-analytics client of the runtime, shared by the host and every module: a visit, the
// plays and custom metrics recorded during it, sent in batches as JSON over HTTP(S) through the
// web client. Sending never holds up a frame: events wait in a queue, a batch goes out when
// enough have gathered, a little while after the first, or on flush. A batch that fails is
// tried again a bounded number of times and then dropped with one log line.
//
// Request: POST to the service address, "Content-Type: application/json", the API key (when
// there is one) in the header "X-Api-Key", and the body
//   {"visit": {"game": N, "guid": "...", "source": "..."},
//    "events": [{"type": "visit"}, {"type": "play"}, {"type": "metric", "name": "...", "group": "..."}]}
// The key is never written to the log.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace runtime::net {

struct WebResponse;

class AnalyticsClient {
public:
    // The client; its service address comes from the build's settings (ServiceSettings).
    static AnalyticsClient& instance();
    // Tests: a fresh client with `serviceUrl` (empty: none) on the next instance().
    static void reset();
    static void useServiceUrlForTests(std::string serviceUrl);

    // Starts the visit; only the first call counts. Before it, plays and metrics are dropped.
    void startVisit(double gameNumber, const std::string& guid, const std::string& apiKey, const std::string& source);
    void recordPlay();
    void customMetric(const std::string& name, const std::string& group);
    // Sends what is queued now rather than later.
    void flush();

    bool visitStarted() const { return visit_.has_value(); }
    // The events not yet handed to the service, oldest first.
    const std::vector<nlohmann::json>& queued() const { return queue_; }
    bool sending() const { return !inFlight_.empty(); }

    static constexpr size_t BATCH_SIZE = 20;
    static constexpr double BATCH_DELAY_MS = 5000;
    static constexpr int MAX_TRIES = 3;
    static constexpr double FIRST_RETRY_DELAY_MS = 1000; // doubled after each failed try
    static constexpr size_t MAX_QUEUED = 1000;
    static constexpr long REQUEST_TIMEOUT_MS = 10000;

    ~AnalyticsClient();

private:
    explicit AnalyticsClient(std::string serviceUrl);
    void enqueue(nlohmann::json event);
    void scheduleSend(double delayMs);
    void startTimer(double delayMs);
    void sendBatch();
    void post();
    void answered(const WebResponse& response);

    struct Visit {
        double gameNumber;
        std::string guid, apiKey, source;
    };
    std::string url_;
    bool usable_ = false;
    std::optional<Visit> visit_;
    std::vector<nlohmann::json> queue_, inFlight_;
    int tries_ = 0;
    bool timerPending_ = false;
    uint64_t timerGeneration_ = 0;
    bool flushWanted_ = false;
    bool overflowLogged_ = false;
    // Callbacks hold this weakly: they do nothing once the client is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace runtime::net
