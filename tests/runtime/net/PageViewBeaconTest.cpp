// The page-view beacon and the settings file that gives it and the analytics client their addresses.
#include "runtime/net/PageViewBeacon.h"
#include "runtime/net/ServiceSettings.h"

#include "runtime/ResetForTests.h"
#include "runtime/core/Log.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace runtime::net {
namespace {

using core::Log;
using testing::LoopbackServer;
using testing::turnUntil;

// Checks the beacon against a loopback server, a closed port and an absent address, and reads the
// outcome from the server's record and the log. The beacon tests first install settings with
// ServiceSettings::useForTests, because notify takes only an id, and where a request is expected
// they turn the loop until WebClient has none active. The last two tests write small JSON files
// and compare what ServiceSettings::fromFile makes of them. Settings, log and client are reached
// through static calls, so resetForTests runs on both sides of a test.
class PageViewBeaconTest : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    void TearDown() override { resetForTests(); }
};

TEST_F(PageViewBeaconTest, WithAnAddressOneRequestCarriesTheId) {
    LoopbackServer server;
    ServiceSettings s;
    s.beaconUrl = server.url("/beacon");
    ServiceSettings::useForTests(s);
    PageViewBeacon::notify("game 7&x");
    // notify returns nothing to wait on, so the client's count of active requests stands in for
    // the end of the beacon.
    ASSERT_TRUE(turnUntil([&] { return WebClient::instance().activeCount() == 0; }));
    ASSERT_EQ(server.count(), 1u);
    auto got = server.received()[0];
    EXPECT_EQ(got.method, "GET");
    EXPECT_EQ(got.path, "/beacon");
    EXPECT_EQ(got.query, "id=game 7&x");
    EXPECT_TRUE(Log::contains("page-view beacon game 7&x sent"));
}

TEST_F(PageViewBeaconTest, AFailedBeaconIsLoggedOnce) {
    ServiceSettings s;
    s.beaconUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/beacon?site=a";
    ServiceSettings::useForTests(s);
    PageViewBeacon::notify("7");
    ASSERT_TRUE(turnUntil([&] { return WebClient::instance().activeCount() == 0; }));
    size_t failures = 0;
    // A bool adds 0 or 1, so this counts matching lines. The text after the colon is left open.
    for (auto& l : Log::lines()) failures += l.starts_with("page-view beacon 7 failed: ");
    EXPECT_EQ(failures, 1u);
}

TEST_F(PageViewBeaconTest, WithoutAnAddressOnlyALogLine) {
    ServiceSettings::useForTests({});
    PageViewBeacon::notify("7");
    // Looked at without turning the loop first: a request started by notify would still be active
    // here.
    EXPECT_EQ(WebClient::instance().activeCount(), 0u);
    EXPECT_EQ(Log::lines(),
              std::vector<std::string>{"page-view beacon 7 not sent: no beacon address in the build settings"});
}

TEST_F(PageViewBeaconTest, TheSettingsFileGivesTheAddressesAndNothingElse) {
    testing::TempFolder dir;
    struct Case {
        std::string text;
        std::string analytics, beacon;
        bool logged;
    };
    for (const Case& c : {
             // An unknown key is passed over and a number in place of an address reads as empty,
             // both without a log line. Valid JSON that is no object, and text cut off inside a
             // string, are logged.
             Case{R"({"analyticsUrl": "https://a.example/v1", "beaconUrl": "https://b.example/p", "storeKey": "k"})",
                  "https://a.example/v1", "https://b.example/p", false},
             Case{R"({"analyticsUrl": 7})", "", "", false},
             Case{R"(["analyticsUrl"])", "", "", true},
             Case{R"({"analyticsUrl": "https://a.)", "", "", true},
         }) {
        Log::clear();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before fromFile reads it.
        std::ofstream(dir / "settings.json") << c.text;
        ServiceSettings s = ServiceSettings::fromFile(dir / "settings.json");
        EXPECT_EQ(s.analyticsUrl, c.analytics) << c.text;
        EXPECT_EQ(s.beaconUrl, c.beacon) << c.text;
        EXPECT_EQ(Log::lines().size(), c.logged ? 1u : 0u) << c.text;
        // The log names the file, never what it holds.
        for (auto& l : Log::lines()) EXPECT_EQ(l.find("https://"), std::string::npos) << l;
    }
    ServiceSettings missing = ServiceSettings::fromFile(dir / "absent.json");
    EXPECT_TRUE(missing.analyticsUrl.empty());
    EXPECT_TRUE(Log::lines().size() <= 1);
}

TEST_F(PageViewBeaconTest, TheSettingsFileNamesWhatSignedDownloadsTrust) {
    testing::TempFolder dir;
    struct Case {
        std::string text;
        std::string caFile, key;
    };
    for (const Case& c : {
             // A relative caFile is taken from the settings file's folder, an absolute one stays
             // as written, and values of the wrong type read as empty.
             Case{R"({"caFile": "certs/ca.pem", "adViewPublicKey": "AAAA"})", (dir.path() / "certs/ca.pem").string(),
                  "AAAA"},
             Case{R"({"caFile": "/etc/ssl/ours.pem"})", "/etc/ssl/ours.pem", ""},
             Case{R"({"caFile": 3, "adViewPublicKey": false})", "", ""},
             Case{R"({})", "", ""},
         }) {
        std::ofstream(dir / "settings.json") << c.text;
        ServiceSettings s = ServiceSettings::fromFile(dir / "settings.json");
        EXPECT_EQ(s.caFile, c.caFile) << c.text;
        EXPECT_EQ(s.adViewPublicKey, c.key) << c.text;
    }
}

} // namespace
} // namespace runtime::net
