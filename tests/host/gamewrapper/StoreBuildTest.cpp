// The store builds: their settings files, and what each build's link handler does with the
// links to one and the same product.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/AmazonURLHandler.h"
#include "host/gamewrapper/NookStoreExtension.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::gamewrapper::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Stands in for the device's store and keeps the product numbers in the order they were asked for,
// so a test can tell a link shown by the store from one sent to the browser.
struct RecordingNookStore : NookStoreExtension {
    std::vector<std::string> shown;
    void showDetails(const std::string& productNumber) override { shown.push_back(productNumber); }
};

class StoreBuildTest : public HostFixture {
protected:
    // Reads from the source tree, not the build's output, so the tests check the settings files as
    // they are kept there.
    static BuildSettings shipped(const std::string& program) {
        return BuildSettings::fromFile(std::string(MW_SOURCE_DIR) + "/host/settings/" + program + ".settings.json");
    }
    // Takes the link as text through the wrapper's own parser and then the context's handler, so
    // parsing and handling are tested together. The result is seen in `opener`, in a recording
    // store or in the log.
    void follow(const AppContext& c, const std::string& link) { c.urlHandler->handleURL(GameWrapper::parseURL(link)); }
};

TEST_F(StoreBuildTest, EachShippedSettingsFileHoldsEveryFieldOfItsBuild) {
    struct Case {
        const char* program;
        double gameNumber;
        const char* moreGames;
        const char* ad;
        const char* firstLink;
    };
    // The DESKTOP build's page is the small one shipped beside the program.
    const std::string shippedPage = "file://" + std::string(MW_SOURCE_DIR) + "/host/settings/more-games/index.html";
    // The cases hold bare pointers, and the one for "host" points into `shippedPage`, which
    // therefore has to outlive the loop.
    for (const Case& c :
         {Case{"host-nook", 6100, "https://www.pellory-games.example/selector/nook/index.html",
               "/selector/amazon/GameAdsOcean.so", "nookdetails://2940000000001"},
          Case{"host-amazon", 6101, "https://www.pellory-games.example/selector/amazon/index.html",
               "/selector/amazon/GameAds.so", "https://www.amazon-store.example/gp/product/B0PELLORY01"},
          Case{"host", 6102, shippedPage.c_str(), "/selector/nook/GameAdsOcean.so",
               "https://www.amazon-store.example/gp/product/B0PELLORY01"}}) {
        BuildSettings s = shipped(c.program);
        EXPECT_EQ(s.analytics.gameNumber, c.gameNumber) << c.program;
        // The identifier and the key are checked by length alone: a different value of the same
        // length passes here.
        EXPECT_EQ(s.analytics.guid.size(), 16u) << c.program;
        EXPECT_EQ(s.analytics.apiKey.size(), 30u) << c.program;
        EXPECT_THAT(s.analytics.source, ::testing::StartsWith("https://")) << c.program;
        EXPECT_EQ(s.moreGamesURL, c.moreGames) << c.program;
        EXPECT_EQ(s.inGameAdURL, std::string("https://www.pellory-games.example") + c.ad) << c.program;
        EXPECT_EQ(s.localAdURL, "file://" + std::string(MW_SOURCE_DIR) + "/host/settings/libhousead.so") << c.program;
        // No maker's key ships: no remote advertisement runs, the packaged one shows.
        EXPECT_EQ(s.inGameAdPublicKey, "") << c.program;
        // The count is asserted because the lines after it index into the list; an empty list
        // would otherwise be read out of bounds. Only the first link's contents are compared.
        ASSERT_EQ(s.directLinks.size(), 2u) << c.program;
        EXPECT_EQ(s.directLinks[0].packageName, "com.pellory.hiddenharbour");
        EXPECT_EQ(s.directLinks[0].url, c.firstLink) << c.program;
    }
    // A field of the wrong kind leaves a line in the log, as the next test shows, so an empty log
    // after three loads means that no field was turned down.
    EXPECT_TRUE(runtime::core::Log::lines().empty()) << "nothing about the files was worth a line";
    EXPECT_TRUE(std::filesystem::exists(std::string(MW_OUT_DIR) + "/more-games/index.html"))
        << "the page beside the host";
}

// One bad field must not cost the others: the number given as a text falls back to 0 and the
// address given as a number to an empty text, while the valid key beside them is kept. The log may
// name a field but must not repeat its value, since it can be a key.
TEST_F(StoreBuildTest, SettingsOfTheWrongKindAreNamedNotShownAndLeftEmpty) {
    runtime::testing::TempFolder dir;
    auto file = dir.path() / "host.settings.json";
    std::ofstream(file) << R"({"moreGamesURL": 5, "directLinks": [{"packageName": "a", "url": "https://x.example"}, 7],
                              "analytics": {"gameNumber": "many", "apiKey": "feedfacefeedfacefeedfacefeedfa"},
                              "inGameAdPublicKey": "a2V5IG9mIHRoZSBtYWtlcg=="})";
    BuildSettings s = BuildSettings::fromFile(file);
    EXPECT_EQ(s.moreGamesURL, "");
    EXPECT_EQ(AppContext::AmazonContext(s).inGameAdPublicKey, "a2V5IG9mIHRoZSBtYWtlcg==");
    // The list is filtered entry by entry: the object is kept and the 7 after it is dropped, with
    // one line in the log about the list.
    ASSERT_EQ(s.directLinks.size(), 1u);
    EXPECT_EQ(s.analytics.gameNumber, 0);
    EXPECT_EQ(s.analytics.apiKey, "feedfacefeedfacefeedfacefeedfa");
    std::string all;
    for (const auto& l : runtime::core::Log::lines()) all += l + "\n";
    EXPECT_THAT(all, HasSubstr("\"moreGamesURL\" is not a text"));
    EXPECT_THAT(all, HasSubstr("\"analytics.gameNumber\" is not a number"));
    EXPECT_THAT(all, HasSubstr("\"directLinks\" is not a list of objects"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("feedface")));
    // A file that is no JSON object at all is named, never shown.
    std::ofstream(file, std::ios::trunc) << "apiKey=feedfacefeedface";
    EXPECT_EQ(BuildSettings::fromFile(file).analytics.apiKey, "");
    // Only the local text is emptied. The log still holds the lines of the first load, so the last
    // check covers both loads.
    all.clear();
    for (const auto& l : runtime::core::Log::lines()) all += l + "\n";
    EXPECT_THAT(all, HasSubstr("holds no JSON object"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("feedface")));
}

// All contexts are made from the same settings, so what differs comes from the build's handler.
// They share one `opener`, whose list is never emptied in between: it holds one link after the
// NOOK part, three after the Amazon part, still three after the desktop part and four at the end.
TEST_F(StoreBuildTest, EachBuildOpensTheLinkToTheSameProductItsOwnWay) {
    BuildSettings settings = shipped("host");
    // Has to be set before the contexts are made from these settings. The last part expects the
    // product number appended to it directly, so the address ends in a slash.
    settings.nookDetailsURL = "https://www.nook-store.example/products/";
    auto store = std::make_shared<RecordingNookStore>();
    AppContext nook = AppContext::NookContext(settings, store);
    follow(nook, "nookdetails://2940000000001");
    EXPECT_THAT(store->shown, ElementsAre("2940000000001"));
    EXPECT_THAT(opener->opened(), IsEmpty()) << "the NOOK store's own page, never the browser";
    follow(nook, "https://www.pellory-games.example/help");
    EXPECT_THAT(opener->opened(), ElementsAre("https://www.pellory-games.example/help"));

    AppContext amazon = AppContext::AmazonContext(settings);
    // A package name is turned into the store's download address, with the name as the value of
    // `p`; the https link that follows is opened unchanged.
    follow(amazon, "amazon://com.pellory.hiddenharbour");
    follow(amazon, "https://www.amazon-store.example/gp/product/B0PELLORY01");
    EXPECT_THAT(opener->opened(),
                ElementsAre("https://www.pellory-games.example/help",
                            "https://www.amazon-store.example/gp/mas/dl/android?p=com.pellory.hiddenharbour",
                            "https://www.amazon-store.example/gp/product/B0PELLORY01"));

    AppContext desktop = AppContext::DesktopContext(settings);
    follow(desktop, "amazon://com.pellory.hiddenharbour");
    follow(desktop, "https://www.pellory-games.example/help");
    EXPECT_EQ(opener->opened().size(), 3u) << "the desktop build opens nothing";

    // Without a device store, the NOOK build opens the store's detail page in the browser.
    AppContext nookHere = AppContext::NookContext(settings);
    follow(nookHere, "nookdetails://2940000000001");
    EXPECT_EQ(opener->opened().back(), "https://www.nook-store.example/products/2940000000001");
}

TEST_F(StoreBuildTest, StoreLinkQueryFromRemoteContentIsEncodedAndAddressesWithoutProtocolOpenNothing) {
    runtime::testing::LoopbackServer server;
    // Sends the analytics to the loopback server, where the test can read the request bodies. This
    // and the start of the visit come before the first link, so that both links are counted in
    // that visit.
    runtime::net::AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
    runtime::net::AnalyticsClient::instance().startVisit(6101, "0000000000000000", "k", "https://test.example/");
    AppContext amazon = AppContext::AmazonContext(shipped("host-amazon"));
    // Unencoded, the "&" would start a second `p` parameter and the "#" a fragment. Encoded as
    // %26, %3D and %23, the whole text stays the value of one parameter.
    follow(amazon, "amazon://com.pellory.x&p=other#top");
    EXPECT_THAT(opener->opened(),
                ElementsAre("https://www.amazon-store.example/gp/mas/dl/android?p=com.pellory.x%26p%3Dother%23top"));
    // Without "://" there is no protocol to choose a way of opening by, so the link is logged and
    // the count of opened links stays at 1.
    follow(amazon, "www.elsewhere.example/page");
    EXPECT_EQ(opener->opened().size(), 1u);
    EXPECT_TRUE(runtime::core::Log::contains(
        "AMAZON link www.elsewhere.example/page not opened: it names no protocol (no \"://\")"));
    // Both links were counted and flushed.
    ASSERT_TRUE(runtime::testing::turnUntil([] { return !runtime::net::AnalyticsClient::instance().sending(); }));
    // The bodies are joined so that the checks hold whether the two events arrive in one request
    // or in several.
    std::string bodies;
    for (const auto& r : server.received()) bodies += r.body;
    EXPECT_THAT(bodies, HasSubstr(R"({"group":"handleURL","name":"com.pellory.x&p=other#top","type":"metric"})"));
    EXPECT_THAT(bodies, HasSubstr(R"({"group":"handleURL","name":"www.elsewhere.example/page","type":"metric"})"));
}

} // namespace
} // namespace host::gamewrapper::test
