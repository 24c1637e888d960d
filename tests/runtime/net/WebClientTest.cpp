// The web client against a real server on 127.0.0.1: what arrives, what comes back, and that
// nothing ever waits for the network.
#include "runtime/net/WebClient.h"

#include "runtime/ResetForTests.h"
#include "runtime/core/Domain.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <optional>

namespace runtime::net {
namespace {

using testing::LoopbackServer;
using testing::TestCertificates;
using testing::turnUntil;

// Drives WebClient against a loopback server in the same process and checks requests, answers,
// progress, failures and cancelling. The fixture's send passes a callback that counts answers and
// keeps the latest, and answered turns the loop until one has come, since transfers move on only
// as the loop turns. Where timing matters, the server holds its answer or splits it until release
// is called, so a test can look at the state in between. Tests that send repeatedly set the count
// back to 0 before waiting again.
class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    void TearDown() override { resetForTests(); }
    // Sends and keeps the answer.
    WebClient::RequestId send(WebRequest r) {
        // The callback captures the fixture, so it may run only while the fixture lives. Counting
        // next to keeping the answer lets a test tell one callback from two or none.
        return WebClient::instance().send(std::move(r), [this](const WebResponse& a) {
            answers_++;
            last_ = a;
        });
    }
    // True at once if an earlier answer is still counted, so answers_ must be 0 before a further
    // request is sent and waited for.
    bool answered() {
        return turnUntil([&] { return answers_ > 0; });
    }

    LoopbackServer server_;
    int answers_ = 0;
    // Empty until the first answer; tests read it only after answered() has returned true.
    std::optional<WebResponse> last_;
};

TEST_F(WebClientTest, ProgressReportsTheBodyBytesAsTheyArriveBeforeTheAnswer) {
    std::string body(4000, 'x');
    server_.answerWith(200, body);
    // The server stops after 1000 of the 4000 bytes until release(), which gives the test a fixed
    // point at which progress has been reported but no answer can exist.
    server_.splitAnswerAt(1000);
    std::vector<std::pair<double, double>> steps;
    WebRequest r;
    r.url = server_.url("/big");
    r.onProgress = [&](double loaded, double total) { steps.emplace_back(loaded, total); };
    send(r);
    ASSERT_TRUE(turnUntil([&] { return !steps.empty() && steps.back().first == 1000; }));
    EXPECT_EQ(steps.back().second, 4000);
    EXPECT_EQ(answers_, 0);
    server_.release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(steps.back().first, 4000);
    EXPECT_EQ(last_->body.size(), 4000u);
    // Strictly greater: a step that repeats the previous byte count would fail.
    for (size_t i = 1; i < steps.size(); i++) EXPECT_GT(steps[i].first, steps[i - 1].first);
}

TEST_F(WebClientTest, ALargeAnswerArrivesWholeAtMostAboutOneShareATurn) {
    std::string body(3 * WebClient::RECEIVED_PER_TURN + 12345, '\0');
    // Neighbouring bytes differ, for example 0, 16, 32 and 49 for i from 0 to 3, so a shift by one
    // byte shows up where a body of equal bytes would hide it.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char((i * 131) >> 3);
    server_.answerWith(200, body);
    // The leading 0 lets the loop below measure the first step as a difference too.
    std::vector<double> loaded{0};
    WebRequest r;
    r.url = server_.url("/large");
    r.onProgress = [&](double bytes, double) { loaded.push_back(bytes); };
    send(r);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(last_->body == body) << "the answer arrived changed";
    // Beyond its share a turn takes at most what libcurl held back while the transfer waited:
    // a few of its 16 KiB pieces.
    for (size_t i = 1; i < loaded.size(); ++i)
        EXPECT_LE(loaded[i] - loaded[i - 1], double(WebClient::RECEIVED_PER_TURN + 4 * CURL_MAX_WRITE_SIZE)) << i;
    // The body is longer than three shares, so at least four steps are expected, and the leading 0
    // makes five entries.
    EXPECT_GE(loaded.size(), 5u);
}

TEST_F(WebClientTest, APostArrivesWithItsHeadersAndBodyAndTheAnswerComesBack) {
    server_.answerWith(201, R"({"ok":true})");
    WebRequest r;
    r.method = "POST";
    r.url = server_.url("/collect?x=1");
    r.headers = {"Content-Type: application/json", "X-Test: yes"};
    r.body = R"({"a":1})";
    send(r);
    ASSERT_TRUE(answered());
    ASSERT_EQ(server_.count(), 1u);
    auto got = server_.received()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/collect");
    EXPECT_EQ(got.query, "x=1");
    EXPECT_EQ(got.header("X-Test"), "yes");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.body, R"({"a":1})");
    EXPECT_EQ(last_->status, 201);
    EXPECT_EQ(last_->body, R"({"ok":true})");
    EXPECT_TRUE(last_->ok());
    // Exactly one callback for one request, and the client has let go of the transfer by then.
    EXPECT_EQ(answers_, 1);
    EXPECT_EQ(WebClient::instance().activeCount(), 0u);
}

TEST_F(WebClientTest, HttpsWithATrustedAuthorityAnswersWithItsHeadersAndHttpsOnlyNeverFetchesPlainHttp) {
    const TestCertificates* certs = TestCertificates::get();
    ASSERT_TRUE(certs);
    LoopbackServer secure(certs);
    // The length 6 is passed because the zero byte inside would otherwise end the string. The
    // literal is in two pieces because the E after \x7f would be read as another hex digit.
    secure.answerWith(200, std::string("\x7f"
                                       "ELF\0\1",
                                       6));
    secure.answerWithHeader("X-Module-Signature", "c2lnbmVk");
    WebRequest r;
    r.url = secure.url("/module.so");
    r.httpsOnly = true;
    r.caFile = certs->authorityFile();
    send(r);
    ASSERT_TRUE(answered());
    ASSERT_TRUE(last_->ok()) << last_->error;
    EXPECT_EQ(last_->body, std::string("\x7f"
                                       "ELF\0\1",
                                       6));
    EXPECT_EQ(last_->header("x-module-signature"), "c2lnbmVk") << "header names match in any case";
    EXPECT_EQ(last_->header("X-Not-There"), "");

    struct Case {
        const char* what;
        std::string url;
        std::string caFile;
    };
    // A redirect of the https answer to the plain server.
    LoopbackServer redirecting(certs);
    // The client gets a proper 302 over a trusted connection here, so the refusal has to come from
    // where the redirect points.
    redirecting.answerWith(302, "");
    redirecting.answerWithHeader("Location", server_.url("/plain"));
    for (const Case& c : {Case{"a plain http address", server_.url("/plain"), certs->authorityFile()},
                          Case{"a certificate of an authority the system does not know", secure.url("/m"), ""},
                          Case{"a redirect to plain http", redirecting.url("/moved"), certs->authorityFile()}}) {
        answers_ = 0;
        WebRequest refused;
        refused.url = c.url;
        refused.httpsOnly = true;
        refused.caFile = c.caFile;
        send(refused);
        ASSERT_TRUE(answered()) << c.what;
        // All three cases look alike to the caller: status 0, an error text and no headers. That
        // holds for the redirect too, although the server did answer it with a status and a
        // Location.
        EXPECT_EQ(last_->status, 0) << c.what;
        EXPECT_FALSE(last_->error.empty()) << c.what;
        EXPECT_TRUE(last_->headers.empty()) << c.what;
    }
    EXPECT_EQ(server_.count(), 0u) << "the plain server was asked";
}

TEST_F(WebClientTest, SendingNeverWaitsForTheServerAndTheAnswerArrivesOnALaterTurn) {
    server_.hold();
    WebRequest r;
    r.url = server_.url("/slow");
    send(r);
    // The server has the request, and every turn of the loop goes on without an answer.
    ASSERT_TRUE(turnUntil([&] { return server_.count() == 1; }));
    // Ten turns come back while the server still holds its answer; a client that blocked on the
    // network would hang in the first one.
    for (int i = 0; i < 10; ++i) clock::Loop::instance().nextFrame();
    EXPECT_EQ(answers_, 0);
    EXPECT_EQ(WebClient::instance().activeCount(), 1u);
    server_.release();
    ASSERT_TRUE(answered());
    EXPECT_EQ(last_->status, 200);
}

TEST_F(WebClientTest, FailuresReachTheCallbackAsErrors) {
    struct Case {
        std::string url;
        long status; // 0: no answer at all
    };
    for (const Case& c : {
             // The closed port is a well-formed web address that fails on connecting; the others
             // are a local file, another protocol and plain text. The callback reports them in the
             // same way, so callers need no second path for bad addresses.
             Case{"http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/", 0},
             Case{"file:///etc/passwd", 0},
             Case{"ftp://127.0.0.1/x", 0},
             Case{"not an address", 0},
         }) {
        answers_ = 0;
        WebRequest r;
        r.url = c.url;
        send(r);
        ASSERT_TRUE(answered()) << c.url;
        EXPECT_EQ(last_->status, c.status) << c.url;
        EXPECT_FALSE(last_->error.empty()) << c.url;
        EXPECT_FALSE(last_->ok()) << c.url;
        EXPECT_TRUE(last_->body.empty()) << c.url;
    }
    // A 404 is an answer, not a failure of the transfer: the status is set and error stays empty,
    // yet ok() is false. Code that looks only at error would take it for a success.
    server_.answerWith(404, "missing");
    WebRequest r;
    r.url = server_.url("/nothing");
    answers_ = 0;
    send(r);
    ASSERT_TRUE(answered());
    EXPECT_EQ(last_->status, 404);
    EXPECT_TRUE(last_->error.empty());
    EXPECT_FALSE(last_->ok());
}

TEST_F(WebClientTest, ARequestThatTakesTooLongEndsWithAnError) {
    server_.hold();
    WebRequest r;
    r.url = server_.url("/slow");
    // The server is never released in this test, so only this limit can end the request.
    r.timeoutMs = 200;
    send(r);
    ASSERT_TRUE(answered());
    EXPECT_EQ(last_->status, 0);
    EXPECT_FALSE(last_->error.empty());
}

TEST_F(WebClientTest, CancelledRequestsAndThoseOfAnUnloadedDomainNeverCallBack) {
    server_.hold();
    WebRequest r;
    r.url = server_.url("/a");
    // Sent outside the new domain and cancelled by its id; the second request is sent inside the
    // scope and ends with the domain. The two ways of stopping are thus tested apart.
    auto id = send(r);
    core::DomainId domain = core::Domain::create("test module");
    {
        core::Domain::Scope scope(domain);
        send(r);
    }
    // Both requests must have reached the server first, so that transfers already under way are
    // stopped and not ones still waiting to start.
    ASSERT_TRUE(turnUntil([&] { return server_.count() == 2; }));
    WebClient::instance().cancel(id);
    core::Domain::unload(domain);
    EXPECT_EQ(WebClient::instance().activeCount(), 0u);
    server_.release();
    // The server is free to answer now, and these turns give a late answer the chance to reach a
    // callback that must no longer run.
    for (int i = 0; i < 20; ++i) clock::Loop::instance().advance(10);
    EXPECT_EQ(answers_, 0);
}

TEST_F(WebClientTest, ACallbackMaySendTheNextRequest) {
    WebRequest r;
    r.url = server_.url("/first");
    // This callback does not touch answers_, so answered() below becomes true only through the
    // request sent from inside it.
    WebClient::instance().send(r, [&](const WebResponse&) {
        WebRequest next;
        next.url = server_.url("/second");
        send(next);
    });
    ASSERT_TRUE(answered());
    auto got = server_.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].path, "/second");
}

TEST_F(WebClientTest, TransfersGoOnAfterTheLoopWasReplaced) {
    WebRequest r;
    r.url = server_.url("/a");
    send(r);
    ASSERT_TRUE(answered());
    clock::Loop::reset(); // the turn hook went with the old loop
    answers_ = 0;
    // The client has to attach itself to the new loop on this send; otherwise no turn would move
    // the transfer and the wait would fail.
    send(r);
    ASSERT_TRUE(answered());
}

} // namespace
} // namespace runtime::net
