// The analytics client: what a visit sends, when batches go out, and how it gives up offline.
#include "runtime/net/AnalyticsClient.h"

#include "runtime/ResetForTests.h"
#include "runtime/core/Log.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace runtime::net {
namespace {

using core::Log;
using nlohmann::json;
using testing::LoopbackServer;
using testing::turnUntil;

// Long and distinctive, so that a plain text search of request bodies and log lines finds it if it
// ever slips into one.
constexpr const char* KEY = "0123456789abcdef0123456789abcd";

class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetForTests();
        AnalyticsClient::useServiceUrlForTests(server_.url("/collect"));
    }
    void TearDown() override { resetForTests(); }
    static AnalyticsClient& client() { return AnalyticsClient::instance(); }
    static void startVisit() { client().startVisit(6102, "0123456789abcdef", KEY, "file:///opt/game/host"); }
    // Turns until the client has nothing on its way.
    static bool settled() {
        // This also holds after a batch was dropped or when nothing was ever sent, so tests check
        // the server's count or the log as well.
        return turnUntil([] { return !client().sending(); });
    }
    static size_t logLinesWith(const std::string& part) {
        size_t n = 0;
        // The comparison adds 0 or 1, so a line counts once however often it contains the text.
        for (auto& l : Log::lines()) n += l.find(part) != std::string::npos;
        return n;
    }

    LoopbackServer server_;
};

TEST_F(AnalyticsClientTest, AVisitItsPlaysAndMetricsArriveAsOneBatchOnFlush) {
    startVisit();
    client().recordPlay();
    client().customMetric("main", "menuScreens");
    client().flush();
    ASSERT_TRUE(settled());
    ASSERT_EQ(server_.count(), 1u);
    auto got = server_.received()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/collect");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.header("X-Api-Key"), KEY);
    // Comparing parsed values ignores spacing and the order of keys within an object, but the
    // order of the events still counts.
    EXPECT_EQ(json::parse(got.body),
              json::parse(R"({"visit": {"game": 6102, "guid": "0123456789abcdef", "source": "file:///opt/game/host"},
                              "events": [{"type": "visit"}, {"type": "play"},
                                         {"type": "metric", "name": "main", "group": "menuScreens"}]})"));
    // The key belongs in the header alone.
    EXPECT_EQ(got.body.find(KEY), std::string::npos);
    EXPECT_TRUE(client().queued().empty());
}

TEST_F(AnalyticsClientTest, NothingCountsBeforeTheVisitAndOnlyTheFirstVisitCounts) {
    // These come before any visit and must be discarded, not kept for later: the batch checked at
    // the end holds nothing but the visit.
    client().recordPlay();
    client().customMetric("early", "x");
    client().flush();
    EXPECT_TRUE(client().queued().empty());
    startVisit();
    // The second call must neither replace the visit's data nor add another visit event.
    client().startVisit(1, "other", "otherKey", "elsewhere");
    client().flush();
    ASSERT_TRUE(settled());
    ASSERT_EQ(server_.count(), 1u);
    auto body = json::parse(server_.received()[0].body);
    EXPECT_EQ(body["visit"]["guid"], "0123456789abcdef");
    EXPECT_EQ(body["events"], json::parse(R"([{"type": "visit"}])"));
}

TEST_F(AnalyticsClientTest, BatchesGoOutByThemselvesWhenFullOrAfterTheDelay) {
    startVisit();
    // One step short of the delay, then the last step, pins the moment of sending to the exact
    // value.
    clock::Loop::instance().advance(AnalyticsClient::BATCH_DELAY_MS - 1);
    EXPECT_EQ(server_.count(), 0u);
    clock::Loop::instance().advance(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(server_.count(), 1u);

    // Stops one short of a full batch: if the size were 20, this would record 19 metrics and
    // "last" would be the 20th. The visit has already gone out and takes no place here.
    for (size_t i = 0; i + 1 < AnalyticsClient::BATCH_SIZE; ++i) client().customMetric("m" + std::to_string(i), "g");
    clock::Loop::instance().advance(0);
    EXPECT_EQ(server_.count(), 1u);
    client().customMetric("last", "g"); // the batch is full
    // No time passes in this step, so the batch leaves because it is full and not because the
    // delay ran out.
    clock::Loop::instance().advance(0);
    ASSERT_TRUE(settled());
    ASSERT_EQ(server_.count(), 2u);
    EXPECT_EQ(json::parse(server_.received()[1].body)["events"].size(), AnalyticsClient::BATCH_SIZE);
}

TEST_F(AnalyticsClientTest, EventsRecordedWhileABatchIsOnItsWayFollowInTheNextOne) {
    server_.hold();
    startVisit();
    client().flush();
    // The first batch must have reached the server before the metric is recorded, or both could
    // travel together.
    ASSERT_TRUE(turnUntil([&] { return server_.count() == 1; }));
    client().customMetric("meanwhile", "g");
    client().flush();
    server_.release();
    // The count reaches 2 as soon as the request arrives, before its answer is back, so the end of
    // sending is awaited too.
    ASSERT_TRUE(turnUntil([&] { return server_.count() == 2 && !client().sending(); }));
    EXPECT_EQ(json::parse(server_.received()[1].body)["events"],
              json::parse(R"([{"type": "metric", "name": "meanwhile", "group": "g"}])"));
}

TEST_F(AnalyticsClientTest, WithoutAServiceAddressNothingIsSentAndOneLineSaysSo) {
    AnalyticsClient::useServiceUrlForTests("");
    startVisit();
    client().recordPlay();
    client().flush();
    // Twice the delay leaves room for a timed batch to go out if one had been scheduled.
    clock::Loop::instance().advance(AnalyticsClient::BATCH_DELAY_MS * 2);
    EXPECT_EQ(server_.count(), 0u);
    // Counting by the prefix also catches a second line with different wording.
    EXPECT_EQ(logLinesWith("analytics:"), 1u);
    EXPECT_TRUE(Log::contains("analytics: no service address is set; statistics are not sent"));
}

TEST_F(AnalyticsClientTest, OfflineABatchIsDroppedAfterBoundedTriesWithOneLogLine) {
    AnalyticsClient::useServiceUrlForTests("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) +
                                           "/collect");
    startVisit();
    client().customMetric("m", "g");
    client().flush();
    // Each failed try waits on the game's clock before the next; play goes on meanwhile.
    for (int attempt = 1; attempt < AnalyticsClient::MAX_TRIES; ++attempt) {
        // Still sending but with no active request means that a try has failed and the client is
        // waiting for the clock.
        ASSERT_TRUE(turnUntil([] { return client().sending() && WebClient::instance().activeCount() == 0; }));
        EXPECT_EQ(logLinesWith("analytics:"), 0u);
        clock::Loop::instance().advance(AnalyticsClient::FIRST_RETRY_DELAY_MS * (1 << (attempt - 1)));
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(logLinesWith("analytics:"), 1u);
    // The two events are the visit and the metric, lost together as one batch.
    EXPECT_EQ(logLinesWith("analytics: 2 events dropped after 3 tries"), 1u);
    EXPECT_TRUE(client().queued().empty());
    for (auto& l : Log::lines()) EXPECT_EQ(l.find(KEY), std::string::npos) << l;
}

TEST_F(AnalyticsClientTest, ServerErrorsAreTriedAgainAndRefusalsAreNot) {
    struct Case {
        int status;
        size_t requests;
    };
    // An overloaded or failing service may recover, so 503 and 429 use up all tries; 400 and 401
    // would be answered the same way again and get a single request.
    for (const Case& c : {Case{503, size_t(AnalyticsClient::MAX_TRIES)}, Case{429, size_t(AnalyticsClient::MAX_TRIES)},
                          Case{400, 1u}, Case{401, 1u}}) {
        // Called by hand to give each case a fresh client and log. It points the client at the
        // fixture's server, so the case's own address has to be set afterwards.
        SetUp();
        LoopbackServer server;
        server.answerWith(c.status);
        AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
        startVisit();
        client().flush();
        // One round more than there are tries, each advancing by four times the first delay, which
        // is longer than the longest wait of twice that delay. A retry that should not happen
        // would therefore show up in the count.
        for (int i = 0; i < AnalyticsClient::MAX_TRIES + 1; ++i) {
            ASSERT_TRUE(turnUntil([] { return WebClient::instance().activeCount() == 0; }));
            clock::Loop::instance().advance(AnalyticsClient::FIRST_RETRY_DELAY_MS * 4);
        }
        EXPECT_FALSE(client().sending()) << c.status;
        EXPECT_EQ(server.count(), c.requests) << c.status;
        EXPECT_EQ(logLinesWith("analytics: 1 event dropped"), 1u) << c.status;
        EXPECT_EQ(logLinesWith("the service answered " + std::to_string(c.status)), 1u) << c.status;
    }
}

} // namespace
} // namespace runtime::net
