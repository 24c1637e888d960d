// The download queue against a real HTTP server on 127.0.0.1: one download at a time in
// queueing order, the progress it writes into the game state, completions on a later frame,
// and every kind of failure ending that download only.
#include "engine/core/assets/AssetServer.h"
#include "engine/core/assets/AssetsFixture.h"
#include "engine/GameState.h"
#include "engine/core/AssetDownloadSound.h"
#include "engine/core/WebFetch.h"
#include "runtime/display/Bitmap.h"
#include "runtime/sound/WavBytes.h"

namespace engine::test {

using core::AssetLibrary;
using runtime::clock::Loop;
using runtime::core::Log;

// GoogleTest builds a new fixture for each test, so every test has its own server and request
// counts start afresh.
class DownloadTest : public AssetsFixture {
protected:
    // Reads the figure as text from the game state, where the downloads publish it, so the tests
    // also fix its written form, such as "0.125".
    static std::string progress() { return GameState::getText("externalAssetDownloadPercent"); }
    // Turns the loop without a frame until the server has answered `n` requests in all and the
    // client has taken the answers in.
    bool answeredWithoutFrame(size_t n) {
        for (int i = 0; i < 400; ++i) {
            // Both conditions are needed: a request that has arrived may still have its answer
            // under way, and an idle client may simply not have sent the nth request yet.
            if (server.arrived() >= n && runtime::net::WebClient::instance().activeCount() == 0) return true;
            // Waits at most 25 ms a round, so 400 rounds give up after about ten seconds instead
            // of hanging the test run.
            runtime::net::WebClient::instance().waitForActivity(25);
            Loop::instance().advance(0);
        }
        return false;
    }
    AssetServer server;
};

TEST_F(DownloadTest, FourDownloadsRunInTurnAndReportTheirOverallProgress) {
    for (int i = 0; i < 4; ++i) server.serve("/p" + std::to_string(i) + ".png", pngBytes(3, 2));
    // Answers are held back from before the first request, so each download stands still while the
    // test feeds it progress by hand.
    server.hold();
    for (int i = 0; i < 4; ++i) AssetLibrary::downloadImage("p" + std::to_string(i), server.url("/p" + std::to_string(i) + ".png"));
    EXPECT_EQ(linesStartingWith("Queue: ").size(), 4u);
    // All four are queued, but only the first may have started; the others wait for their turn.
    EXPECT_EQ(linesStartingWith("Download: "), std::vector<std::string>{"Download: " + server.url("/p0.png")});
    EXPECT_EQ(progress(), "0");
    EXPECT_TRUE(GameState::get("downloadingAssets").toBoolean());

    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // The exact count also shows that no later download has sent its request early.
        ASSERT_TRUE(framesUntil([&] { return server.arrived() == size_t(i + 1); }));
        seen.push_back(progress());
        // The overall figure is (finished + loaded / total) / queued. Half of the first of four
        // gives (0 + 0.5) / 4 = 0.125, and half of the third gives (2 + 0.5) / 4 = 0.625.
        AssetLibrary::runningDownload()->progress(50, 100);
        seen.push_back(progress());
        // A whole or unknown total changes nothing.
        AssetLibrary::runningDownload()->progress(100, 100);
        AssetLibrary::runningDownload()->progress(10, 0);
        // Had 100 of 100 been counted, the first download would already show 0.25 here; that step
        // belongs to its completion. A total of 0 must not reach the division.
        EXPECT_EQ(progress(), seen.back());
        server.allow();
        ASSERT_TRUE(framesUntil([&] { return AssetLibrary::getBitmap("p" + std::to_string(i)) != nullptr; }));
    }
    // Two readings per download, one at its start and one at its half, so the steps are an eighth
    // each.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "0.125", "0.25", "0.375", "0.5", "0.625", "0.75", "0.875"}));
    EXPECT_EQ(linesStartingWith("Download complete, percent: "),
              (std::vector<std::string>{"Download complete, percent: 0.25", "Download complete, percent: 0.5",
                                        "Download complete, percent: 0.75", "Download complete, percent: 1"}));
    EXPECT_TRUE(Log::contains("Done downloading!"));
    EXPECT_EQ(progress(), "1");
    EXPECT_FALSE(GameState::get("downloadingAssets").toBoolean());
    EXPECT_EQ(AssetLibrary::getBitmap("p3")->width(), 3);
    EXPECT_EQ(AssetLibrary::externalAssetDownloadPercent(), 1);
}

TEST_F(DownloadTest, ADownloadQueuedWhileOneRunsJoinsTheCount) {
    server.serve("/a.png", pngBytes(1, 1));
    server.serve("/b.png", pngBytes(1, 1));
    server.serve("/c.png", pngBytes(1, 1));
    server.hold();
    AssetLibrary::downloadImage("a", server.url("/a.png"));
    AssetLibrary::downloadImage("b", server.url("/b.png"));
    // Lets out one answer only, so "b" is still running when "c" is queued below.
    server.allow();
    ASSERT_TRUE(framesUntil([] { return AssetLibrary::getBitmap("a") != nullptr; }));
    EXPECT_EQ(progress(), "0.5");
    AssetLibrary::downloadImage("c", server.url("/c.png"));
    // The running download writes the figure again with the new count: one of three finished, so
    // it falls from 0.5 to a third. Anything showing this value must cope with it going backwards.
    AssetLibrary::runningDownload()->progress(0, 100);
    EXPECT_NEAR(GameState::getNumber("externalAssetDownloadPercent"), 1.0 / 3, 1e-12);
    server.allowAll();
    ASSERT_TRUE(queueDone());
    EXPECT_NE(AssetLibrary::getBitmap("c"), nullptr);
    EXPECT_EQ(progress(), "1");
}

TEST_F(DownloadTest, CompletionsArriveOnALaterFrameOnly) {
    server.serve("/a.png", pngBytes(2, 2));
    AssetLibrary::downloadImage("a", server.url("/a.png"));
    // The answer is completely taken in at this point, so the missing log line below can only be
    // due to the frame that has not come yet.
    ASSERT_TRUE(answeredWithoutFrame(1));
    EXPECT_FALSE(Log::contains("Download complete, percent: 1"));
    Loop::instance().nextFrame();
    EXPECT_TRUE(Log::contains("Download complete, percent: 1"));

    // Refused before anything is sent, and still not inside the call.
    AssetLibrary::downloadImage("b", "b.png");
    EXPECT_FALSE(Log::contains("Download asset error: b (b.png)"));
    // Turning the loop is not enough; the error too waits for a frame, so callers see refusals and
    // network failures at the same kind of moment.
    Loop::instance().advance(0);
    EXPECT_FALSE(Log::contains("Download asset error: b (b.png)"));
    Loop::instance().nextFrame();
    EXPECT_TRUE(Log::contains("Download asset error: b (b.png)"));
}

// One way for a download to fail. The label also becomes part of the test's name, so it must be
// unique and hold only letters and digits.
struct FailureCase {
    const char* label;
    std::string body;
    int status;
    AssetServer::Mode mode;
    bool sound; // queued as a sound
    const char* address = nullptr; // instead of the server's address
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

// DownloadTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, AFailedDownloadIsLoggedAndTheQueueGoesOn) {
    const FailureCase& c = GetParam();
    // The stalling case ends only by timeout, so a short one keeps it from holding up the run.
    core::WebFetch::setTimeoutMs(400);
    server.serve("/first.png", pngBytes(2, 2));
    server.serve("/bad", c.body, c.status, c.mode);
    server.serve("/last.wav", runtime::testing::wavBytes(0.1));
    const std::string badUrl = c.address ? c.address : server.url("/bad");
    // The failing download sits between two good ones of different kinds, to show that it neither
    // harms what came before nor blocks what follows.
    AssetLibrary::downloadImage("first", server.url("/first.png"));
    if (c.sound) AssetLibrary::downloadSound("bad", badUrl);
    else AssetLibrary::downloadImage("bad", badUrl);
    AssetLibrary::downloadSound("last", server.url("/last.wav"));
    ASSERT_TRUE(queueDone());
    EXPECT_EQ(linesStartingWith("Download asset error: "),
              std::vector<std::string>{"Download asset error: bad (" + badUrl + ")"});
    // Only the number of lines is checked, since the reason at the end differs from case to case.
    EXPECT_EQ(linesStartingWith("AssetDownload: bad (" + badUrl + ") failed: ").size(), 1u);
    EXPECT_FALSE(Log::contains("Asset name:bad already exist! We are ignoring this register command."));
    EXPECT_EQ(AssetLibrary::getSoundAsset("bad"), nullptr);
    // Looks at the store itself, so an entry of any kind under this name would show, not just a
    // sound.
    EXPECT_EQ(AssetLibrary::_data.count("bad"), 0u);
    EXPECT_NE(AssetLibrary::getBitmap("first"), nullptr);
    EXPECT_NE(AssetLibrary::getSoundAsset("last"), nullptr);
    // A failed download counts as finished; otherwise the figure would stay below 1 and a loading
    // display would never fill.
    EXPECT_EQ(progress(), "1");
}

namespace {
std::string hugePngHeader() {
    // In a PNG the width is a big-endian number at offset 16, after the 8-byte signature and the
    // header chunk's length and type: 0x000186A0 = 65536 + 34304 + 160 = 100000.
    std::string png = pngBytes(1, 1);
    // Width 100000 in the header; the decoder must never be asked to make that picture.
    png[16] = 0, png[17] = 1, png[18] = char(0x86), png[19] = char(0xA0);
    return png;
}
std::string corruptPng() {
    std::string png = pngBytes(40, 40);
    // The signature and header chunk take the first 33 bytes and stay intact, so the data still
    // looks like a 40 by 40 PNG and breaks only further in. The filler depends on the index alone,
    // so each run sees the same bytes.
    for (size_t i = 40; i < png.size(); ++i) png[i] = char(i * 7);
    return png;
}
} // namespace

// The cases cover bad statuses, broken transfers, unusable contents and addresses that never reach
// the test server. The "movie" bytes need their explicit length of 8, because a string built from
// the literal alone would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DownloadFailureTest,
    ::testing::Values(FailureCase{"notFound", "missing", 404, AssetServer::Mode::NORMAL, false},
                      FailureCase{"serverError", "", 500, AssetServer::Mode::NORMAL, true},
                      FailureCase{"truncated", pngBytes(64, 64), 200, AssetServer::Mode::TRUNCATED, false},
                      FailureCase{"stalls", "", 200, AssetServer::Mode::STALL, false},
                      FailureCase{"notAPicture", "just some text", 200, AssetServer::Mode::NORMAL, false},
                      FailureCase{"corruptPicture", corruptPng(), 200, AssetServer::Mode::NORMAL, false},
                      FailureCase{"hugePicture", hugePngHeader(), 200, AssetServer::Mode::NORMAL, false},
                      FailureCase{"movie", std::string("FWS\x0a\x10\x00\x00\x00", 8) + "code", 200, AssetServer::Mode::NORMAL, false},
                      FailureCase{"corruptSound", "RIFF....WAVEjunk", 200, AssetServer::Mode::NORMAL, true},
                      FailureCase{"pictureAsSound", pngBytes(2, 2), 200, AssetServer::Mode::NORMAL, true},
                      FailureCase{"relativeAddress", "", 200, AssetServer::Mode::NORMAL, false, "pictures/bad.png"},
                      FailureCase{"fileAddress", "", 200, AssetServer::Mode::NORMAL, true, "file:///etc/passwd"},
                      FailureCase{"nobodyListens", "", 200, AssetServer::Mode::NORMAL, false, "http://127.0.0.1:1/bad.png"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DownloadTest, SoundAddressesGetAFreshQueryEvenAfterAQuery) {
    server.serve("/music.wav", runtime::testing::wavBytes(0.2));
    AssetLibrary::downloadSound("music", server.url("/music.wav"));
    AssetLibrary::downloadSound("again", server.url("/music.wav"));
    ASSERT_TRUE(queueDone());
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    // rfind with position 0 tests for a prefix: the rest of the query is a number that changes
    // with each download, so it cannot be compared whole.
    EXPECT_EQ(got[0].rfind("/music.wav?0.", 0), 0u) << got[0];
    EXPECT_NE(got[0], got[1]); // a fresh number each time
    auto music = AssetLibrary::getSoundAsset("music");
    ASSERT_NE(music, nullptr);
    // Sound lengths are in milliseconds, while wavBytes was given 0.2 seconds.
    EXPECT_NEAR(music->length(), 200, 0.1);
    // The log names the address as queued.
    EXPECT_TRUE(Log::contains("Download: " + server.url("/music.wav")));
    // An address with a query of its own gets a second "?".
    core::AssetDownloadSound withQuery("x", "http://example.org/a.mp3?v=2");
    EXPECT_EQ(withQuery.fetchedAddress().rfind("http://example.org/a.mp3?v=2?0.", 0), 0u) << withQuery.fetchedAddress();
}

TEST_F(DownloadTest, ADownloadNeverReplacesWhatAManifestWrote) {
    auto embedded = std::make_shared<runtime::display::Bitmap>(std::make_shared<runtime::bitmap::BitmapData>(5, 5));
    // Written straight into the store, so the name is already taken when the download completes.
    // The sizes differ, 5 by 5 against 9 by 9, so the two pictures cannot be confused.
    AssetLibrary::_data["preloader.jpg"] = embedded;
    server.serve("/preloader.jpg", pngBytes(9, 9));
    AssetLibrary::downloadImage("preloader.jpg", server.url("/preloader.jpg"));
    ASSERT_TRUE(queueDone());
    EXPECT_TRUE(Log::contains("Asset name:preloader.jpg already exist! We are ignoring this register command."));
    // Compares pointers: the very same bitmap data must still be there, not an equal copy.
    EXPECT_EQ(AssetLibrary::getBitmap("preloader.jpg"), embedded->bitmapData());
    // Ignoring the picture is not a failure; the download still counts as complete and the queue
    // reaches its end.
    EXPECT_TRUE(Log::contains("Download complete, percent: 1"));
}

} // namespace engine::test
