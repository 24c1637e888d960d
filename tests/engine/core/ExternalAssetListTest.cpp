// The external asset list fetched from a real HTTP server on 127.0.0.1: its game variables,
// the address prefix, the order of the downloads, and the lists that fail or name nothing.
#include "engine/core/ExternalAssetList.h"
#include "engine/GameState.h"
#include "engine/core/DataXML.h"
#include "tests/engine/core/AssetServer.h"
#include "tests/support/AssetsFixture.h"
#include "tests/support/WavBytes.h"

namespace engine::test {

using core::AssetLibrary;
using core::ExternalAssetList;
using runtime::core::Log;

class ExternalListTest : public AssetsFixture {
protected:
    // The argument is pasted in as raw XML, so an empty text gives a config without the element.
    void configure(const std::string& useExternalAssets) {
        core::DataXML::setSource("<difGame><config>" + useExternalAssets + "</config></difGame>");
    }
    // The list is served before the loader starts, since a path the server does not know yet would
    // be answered with 404. The configured address comes from server.url() because the port is
    // chosen anew for every server.
    void start(const std::string& list, const std::string& path = "/lists/assets.xml") {
        server.serve(path, list);
        configure("<useExternalAssets value=\"true\" xmlPath=\"" + server.url(path) + "\"/>");
        ExternalAssetList::startIfConfigured();
    }
    // Runs frames until the list has ended in one of three ways: a finished download, a failed
    // list, or a percent of 1. All three signs stay behind in the log and the game variables, so a
    // test that loads more than one list must clear both in between, or the next wait ends at once
    // on the old signs.
    static bool listHandled() {
        return framesUntil([] {
            return Log::contains("Done downloading!") || Log::contains("Failed to load external XML") ||
                   GameState::getText("externalAssetDownloadPercent") == "1";
        });
    }
    // As a member it is new for each test, still runs during TearDown and stops when the fixture
    // is destroyed.
    AssetServer server;
};

TEST_F(ExternalListTest, WithoutTheSwitchNothingIsFetched) {
    // No element, a plain "false" and an upper-case "TRUE" all leave the switch off, so the value
    // is compared with its case.
    for (const char* config : {"", "<useExternalAssets value=\"false\" xmlPath=\"http://127.0.0.1:1/x.xml\"/>",
                               "<useExternalAssets value=\"TRUE\" xmlPath=\"http://127.0.0.1:1/x.xml\"/>"}) {
        SCOPED_TRACE(config);
        configure(config);
        ExternalAssetList::startIfConfigured();
        // The variable stays absent rather than false, so a test for its presence also sees that
        // external assets are off.
        EXPECT_TRUE(GameState::get("gameUsesExternalAssets").isAbsent());
        EXPECT_EQ(runtime::net::WebClient::instance().activeCount(), 0u);
    }
}

TEST_F(ExternalListTest, TheListSetsVariablesAndQueuesImagesBeforeSoundsUnderItsFolder) {
    // The files must be in place before the list is read, because reading it queues their
    // downloads at once.
    server.serve("/lists/a.png", pngBytes(4, 4));
    server.serve("/lists/b.wav", runtime::testing::wavBytes(0.1));
    server.serve("/lists/c.wav", runtime::testing::wavBytes(0.1));
    // The list names its own address as the location, so the prefix is that address up to
    // "/lists/", and "a.png" becomes the server's "/lists/a.png". The sounds stand before the
    // image on purpose: the queue order checked below must come from the loader and not from the
    // document.
    start("<assets>"
          "<gameVar varName=\"imageListLocation\" varValue=\"" +
          server.url("/lists/assets.xml") +
          "\"/>"
          "<gameVar varName=\"level\" varValue=\"3\"/>"
          "<sound name=\"b\" source=\"b.wav\"/><sound name=\"c\" source=\"c.wav\"/>"
          "<image name=\"a\" source=\"a.png\"/>"
          "<ignored name=\"x\" source=\"x.png\"/>"
          "</assets>");
    // Before the list arrives the loading screen waits for it.
    EXPECT_EQ(GameState::getText("externalAssetDownloadPercent"), "0");
    // Checked before any frame is run here, so startIfConfigured() itself has to set both
    // variables.
    EXPECT_TRUE(GameState::get("gameUsesExternalAssets").toBoolean());
    ASSERT_TRUE(listHandled());
    EXPECT_EQ(GameState::getText("level"), "3");
    // The whole vector is compared, so the element with the unknown name must not add a line
    // either.
    EXPECT_EQ(linesStartingWith("Queue: "),
              (std::vector<std::string>{"Queue: " + server.url("/lists/a.png"), "Queue: " + server.url("/lists/b.wav"),
                                        "Queue: " + server.url("/lists/c.wav")}));
    EXPECT_NE(AssetLibrary::getBitmap("a"), nullptr);
    EXPECT_NE(AssetLibrary::getSoundAsset("b"), nullptr);
    EXPECT_NE(AssetLibrary::getSoundAsset("c"), nullptr);
    EXPECT_EQ(GameState::getText("externalAssetDownloadPercent"), "1");
}

TEST_F(ExternalListTest, TheSourcePrefixIsTheLocationUpToItsLastSlash) {
    struct Case {
        const char* location;
        const char* prefix;
    };
    for (const Case& c : {Case{"http://h/a/list.xml", "http://h/a/"}, Case{"http://h/a/", "http://h/a/"},
                          Case{"no-slash-here", ""}, Case{"", ""}}) {
        GameState::set("imageListLocation", c.location);
        EXPECT_EQ(ExternalAssetList::sourcePrefix(), c.prefix) << c.location;
    }
    // After the reset the variable does not exist at all, which must read like an empty location.
    GameState::reset();
    EXPECT_EQ(ExternalAssetList::sourcePrefix(), "");
}

TEST_F(ExternalListTest, ABareSourceWithoutALocationIsNotFetched) {
    // "nolocation" holds no slash, so the prefix is empty and the queued address is just "a.png".
    // That download fails, yet the percent still reaches 1, so a bad source cannot keep the
    // loading screen waiting.
    start("<assets><gameVar varName=\"imageListLocation\" varValue=\"nolocation\"/><image name=\"a\" "
          "source=\"a.png\"/></assets>");
    ASSERT_TRUE(listHandled());
    EXPECT_TRUE(Log::contains("Queue: a.png"));
    EXPECT_TRUE(Log::contains("Download asset error: a (a.png)"));
    EXPECT_EQ(GameState::getText("externalAssetDownloadPercent"), "1");
}

TEST_F(ExternalListTest, AListThatFailsOrNamesNothingCountsAsDone) {
    struct Case {
        const char* label;
        std::string body;
        int status;
        bool failed;
    };
    // The first two fail in different places, one on the status and one on the parsing of a body
    // that arrived with 200. The last two are good lists without a download. All four must end at
    // 1, because no download is left that could move the percent.
    for (const Case& c :
         {Case{"missing", "", 404, true}, Case{"noXml", "<<< not xml", 200, true},
          Case{"empty", "<assets/>", 200, false},
          Case{"onlyVariables", "<assets><gameVar varName=\"v\" varValue=\"1\"/></assets>", 200, false}}) {
        SCOPED_TRACE(c.label);
        // Without these two resets the wait below would be over before the request is answered:
        // the last case leaves a percent of 1 and perhaps a failure line.
        Log::clear();
        GameState::reset();
        const std::string path = std::string("/") + c.label + ".xml";
        server.serve(path, c.body, c.status);
        configure("<useExternalAssets value=\"true\" xmlPath=\"" + server.url(path) + "\"/>");
        ExternalAssetList::startIfConfigured();
        ASSERT_TRUE(listHandled());
        // Compared in both directions, so a good list that logs a failure is caught as well.
        EXPECT_EQ(Log::contains("Failed to load external XML"), c.failed);
        EXPECT_TRUE(linesStartingWith("Queue: ").empty());
        EXPECT_EQ(GameState::getText("externalAssetDownloadPercent"), "1");
    }
}

TEST_F(ExternalListTest, ARelativeListAddressFails) {
    // The address has no scheme and is refused, but it ends through the same failure line as a
    // list that could not be fetched.
    configure("<useExternalAssets value=\"true\" xmlPath=\"assets.xml\"/>");
    ExternalAssetList::startIfConfigured();
    ASSERT_TRUE(listHandled());
    EXPECT_TRUE(Log::contains("Failed to load external XML"));
    EXPECT_TRUE(Log::contains("ExternalAssetList: assets.xml: only http and https addresses are fetched"));
}

TEST_F(ExternalListTest, AnErrorWhileTheListIsReadIsLoggedAndLoadingGoesOn) {
    // The error comes from the log line of the n-th download the list queues.
    for (int failingQueue : {1, 2}) {
        // With 1 the error strikes at the line for a, so neither image is loaded. With 2 the
        // download of a is already queued and only b is lost.
        SCOPED_TRACE(failingQueue);
        AssetLibrary::reset();
        Log::reset();
        GameState::reset();
        int queued = 0;
        Log::addSink([&](const std::string& line) {
            // The exception leaves through the logging call, in the middle of the loader's pass
            // over the list.
            if (line.rfind("Queue: ", 0) == 0 && ++queued == failingQueue) throw std::runtime_error("out of luck");
        });
        server.serve("/a.png", pngBytes(2, 2));
        server.serve("/b.png", pngBytes(2, 2));
        start("<assets><image name=\"a\" source=\"" + server.url("/a.png") + "\"/><image name=\"b\" source=\"" +
              server.url("/b.png") + "\"/></assets>");
        // The percent alone is not enough: getBitmap("a") is read right after, and a download that
        // still runs would not have stored its image yet.
        ASSERT_TRUE(framesUntil([] {
            return GameState::getText("externalAssetDownloadPercent") == "1" && !AssetLibrary::runningDownload();
        }));
        EXPECT_TRUE(Log::contains("ExternalAssetList: " + server.url("/lists/assets.xml") +
                                  ": reading the list failed: out of luck"));
        EXPECT_TRUE(Log::contains("Failed to load external XML"));
        // What was queued before the error still arrives.
        EXPECT_EQ(AssetLibrary::getBitmap("a") != nullptr, failingQueue == 2);
        // In both passes the error comes before b is taken up, so not even an empty entry may be
        // left for it.
        EXPECT_EQ(AssetLibrary::_data.count("b"), 0u);
    }
}

} // namespace engine::test
