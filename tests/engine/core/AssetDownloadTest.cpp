// The download queue against a real HTTP server on 127.0.0.1: one download at a time in
// queueing order, the progress it writes into the game state, completions on a later frame,
// and every kind of failure ending that download only.
#include "engine/GameState.h"
#include "engine/core/AssetDownloadSound.h"
#include "engine/core/WebFetch.h"
#include "runtime/display/Bitmap.h"
#include "tests/engine/core/AssetServer.h"
#include "tests/support/AssetsFixture.h"
#include "tests/support/WavBytes.h"

#include <chrono>
#include <new>

namespace engine::test {

using core::AssetLibrary;
using runtime::clock::Loop;
using runtime::core::Log;

// GoogleTest builds a new fixture object for each test, so the server and its count of arrived
// requests start afresh every time.
class DownloadTest : public AssetsFixture {
protected:
    // Returns the text form of the value, so tests compare strings such as "0.125" exactly.
    static std::string progress() { return GameState::getText("externalAssetDownloadPercent"); }
    // Turns the loop without a frame until the server has answered `n` requests in all and the
    // client has taken the answers in.
    bool answeredWithoutFrame(size_t n) {
        // Both conditions are needed: a request may have arrived while its answer is still on the
        // way, and no transfer is active before the first one starts. With waits of at most 25 ms,
        // 400 rounds give up after roughly ten seconds instead of hanging.
        for (int i = 0; i < 400; ++i) {
            if (server.arrived() >= n && runtime::net::WebClient::instance().activeCount() == 0) return true;
            runtime::net::WebClient::instance().waitForActivity(25);
            Loop::instance().advance(0);
        }
        return false;
    }
    AssetServer server;
};

TEST_F(DownloadTest, FourDownloadsRunInTurnAndReportTheirOverallProgress) {
    for (int i = 0; i < 4; ++i) server.serve("/p" + std::to_string(i) + ".png", pngBytes(3, 2));
    // While held, the server keeps its answers back, so each download stands still and its
    // progress can be set by hand. Each allow() further down lets one answer go.
    server.hold();
    for (int i = 0; i < 4; ++i)
        AssetLibrary::downloadImage("p" + std::to_string(i), server.url("/p" + std::to_string(i) + ".png"));
    EXPECT_EQ(linesStartingWith("Queue: ").size(), 4u);
    // Four downloads are queued but one address is logged as started; the others wait for their
    // turn.
    EXPECT_EQ(linesStartingWith("Download: "), std::vector<std::string>{"Download: " + server.url("/p0.png")});
    EXPECT_EQ(progress(), "0");
    EXPECT_TRUE(GameState::get("downloadingAssets").toBoolean());

    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // The request for picture i goes out after the one before it has finished, so a count of i
        // + 1 means that exactly i downloads are complete.
        ASSERT_TRUE(framesUntil([&] { return server.arrived() == size_t(i + 1); }));
        seen.push_back(progress());
        // Overall progress is the finished downloads plus the running one's share, divided by the
        // number queued. For the second picture, half loaded, that is (1 + 0.5) / 4 = 0.375.
        AssetLibrary::runningDownload()->progress(50, 100);
        seen.push_back(progress());
        // A whole or unknown total changes nothing.
        AssetLibrary::runningDownload()->progress(100, 100);
        // A total of 0 gives no share to work out. The 100 of 100 before it would have read as a
        // finished download, a step that is left to the completion itself.
        AssetLibrary::runningDownload()->progress(10, 0);
        EXPECT_EQ(progress(), seen.back());
        server.allow();
        ASSERT_TRUE(framesUntil([&] { return AssetLibrary::getBitmap("p" + std::to_string(i)) != nullptr; }));
    }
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
    server.allow();
    ASSERT_TRUE(framesUntil([] { return AssetLibrary::getBitmap("a") != nullptr; }));
    // One of the two downloads queued so far is finished.
    EXPECT_EQ(progress(), "0.5");
    AssetLibrary::downloadImage("c", server.url("/c.png"));
    // Reporting 0 of 100 makes the library work out the value again with the third download
    // included: 1 of 3, down from 1 of 2. Progress can therefore go backwards when something is
    // queued late.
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
    // The answer is completely received at this point, yet nothing may be reported before a frame
    // comes.
    ASSERT_TRUE(answeredWithoutFrame(1));
    EXPECT_FALSE(Log::contains("Download complete, percent: 1"));
    // The frame hands the answer over; the picture is decoded off the loop and taken in a
    // later turn.
    Loop::instance().nextFrame();
    runtime::net::DownloadDecoder::waitForResult(5000);
    Loop::instance().advance(0);
    EXPECT_TRUE(Log::contains("Download complete, percent: 1"));

    // Refused before anything is sent, and still not inside the call.
    AssetLibrary::downloadImage("b", "b.png");
    EXPECT_FALSE(Log::contains("Download asset error: b (b.png)"));
    // Turning the loop without a frame must not deliver the failure either. It waits for the next
    // frame, just as a real answer does.
    Loop::instance().advance(0);
    EXPECT_FALSE(Log::contains("Download asset error: b (b.png)"));
    Loop::instance().nextFrame();
    EXPECT_TRUE(Log::contains("Download asset error: b (b.png)"));
}

// The rows of the test table fill these fields by position, so a new field belongs at the end with
// a default value, or every row has to change.
struct FailureCase {
    const char* label;
    std::string body;
    int status;
    AssetServer::Mode mode;
    bool sound;                    // queued as a sound
    const char* address = nullptr; // instead of the server's address
    bool decoderThrows = false;    // decoding these bytes raises an exception
    const char* reason = nullptr;  // what the failure line says, when it matters
};
// GoogleTest finds this function through the parameter's type and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, AFailedDownloadIsLoggedAndTheQueueGoesOn) {
    const FailureCase& c = GetParam();
    // Cuts the time-out to 0.4 s so that the case whose answer stalls ends quickly.
    core::WebFetch::setTimeoutMs(400);
    if (c.decoderThrows) {
        using runtime::net::DownloadDecoder;
        const auto kind = c.sound ? DownloadDecoder::Kind::SOUND : DownloadDecoder::Kind::PICTURE;
        // Throws for the bad body alone and passes other bytes to the standard decoder, because a
        // good download of the same kind must still succeed. The body is copied into the lambda,
        // so the decoder doesn't depend on the test parameter.
        DownloadDecoder::setDecoderForTests(kind, [body = c.body, kind](const std::string& bytes, size_t max) {
            if (bytes == body) throw std::bad_alloc();
            return DownloadDecoder::standard(kind)(bytes, max);
        });
    }
    // The bad download sits between two good ones: "first" shows that earlier results stay, "last"
    // that the queue moves on. They are a picture and a sound, so both kinds are loaded around the
    // failure.
    server.serve("/first.png", pngBytes(2, 2));
    server.serve("/bad", c.body, c.status, c.mode);
    server.serve("/last.wav", runtime::testing::wavBytes(0.1));
    const std::string badUrl = c.address ? c.address : server.url("/bad");
    AssetLibrary::downloadImage("first", server.url("/first.png"));
    if (c.sound)
        AssetLibrary::downloadSound("bad", badUrl);
    else
        AssetLibrary::downloadImage("bad", badUrl);
    AssetLibrary::downloadSound("last", server.url("/last.wav"));
    ASSERT_TRUE(queueDone());
    EXPECT_EQ(linesStartingWith("Download asset error: "),
              std::vector<std::string>{"Download asset error: bad (" + badUrl + ")"});
    const auto failures = linesStartingWith("AssetDownload: bad (" + badUrl + ") failed: ");
    ASSERT_EQ(failures.size(), 1u);
    // Cases without a reason leave the wording open, for instance where it comes from the network
    // or decoding library.
    if (c.reason) {
        EXPECT_EQ(failures[0], "AssetDownload: bad (" + badUrl + ") failed: " + c.reason);
    }
    // This line would mean that the failed download had still tried to register something under
    // its name.
    EXPECT_FALSE(Log::contains("Asset name:bad already exist! We are ignoring this register command."));
    EXPECT_EQ(AssetLibrary::getSoundAsset("bad"), nullptr);
    // Looks at the map itself, since a lookup answers null for a null slot as well. A failure must
    // not leave even an empty entry behind.
    EXPECT_EQ(AssetLibrary::_data.count("bad"), 0u);
    EXPECT_NE(AssetLibrary::getBitmap("first"), nullptr);
    EXPECT_NE(AssetLibrary::getSoundAsset("last"), nullptr);
    // A failed download counts as finished in the progress; otherwise the value would stop at two
    // thirds.
    EXPECT_EQ(progress(), "1");
}

namespace {
// A PNG whose header claims `width` x `height` pixels (its data is that of one pixel).
std::string pngClaiming(uint32_t width, uint32_t height) {
    std::string png = pngBytes(1, 1);
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first. A
    // height of 2049 is written as 00 00 08 01.
    for (int i = 0; i < 4; ++i) {
        png[size_t(16 + i)] = char(width >> (24 - 8 * i));
        png[size_t(20 + i)] = char(height >> (24 - 8 * i));
    }
    return png;
}
std::string corruptPng() {
    std::string png = pngBytes(40, 40);
    // The first 40 bytes hold the PNG signature and the whole header chunk, which end at byte 33.
    // The data still looks like a 40x40 PNG, and decoding fails on what follows.
    for (size_t i = 40; i < png.size(); ++i) png[i] = char(i * 7);
    return png;
}
} // namespace

// Each row becomes one test named after its label, so labels must be unique and made of letters,
// digits or underscores. The bounds are worked out from the claimed size: 2048 x 2049 pixels of 4
// bytes are 16785408 bytes, and 1800 s x 384000 frames are 691200000 frames, each with 8 samples
// of 2 bytes. The movie row gives its length of 8 explicitly because the zero bytes would
// otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DownloadFailureTest,
    ::testing::Values(
        FailureCase{"notFound", "missing", 404, AssetServer::Mode::NORMAL, false},
        FailureCase{"serverError", "", 500, AssetServer::Mode::NORMAL, true},
        FailureCase{"truncated", pngBytes(64, 64), 200, AssetServer::Mode::TRUNCATED, false},
        FailureCase{"stalls", "", 200, AssetServer::Mode::STALL, false},
        FailureCase{"notAPicture", "just some text", 200, AssetServer::Mode::NORMAL, false},
        FailureCase{"corruptPicture", corruptPng(), 200, AssetServer::Mode::NORMAL, false},
        // Wider than any picture can be.
        FailureCase{"hugePicture", pngClaiming(100000, 1), 200, AssetServer::Mode::NORMAL, false},
        // One row more than 4 Mi pixels, 16 MiB.
        FailureCase{"pictureOverItsBound", pngClaiming(2048, 2049), 200, AssetServer::Mode::NORMAL, false, nullptr,
                    false, "a picture of 2048x2049 pixels decodes to 16785408 bytes, more than the 16777216 allowed"},
        // 30 minutes of 8 channels at 384 kHz: 11 GB of samples.
        FailureCase{"soundOverItsBound", runtime::testing::flacHeaderClaiming(30ull * 60 * 384000, 384000, 8), 200,
                    AssetServer::Mode::NORMAL, true, nullptr, false,
                    "a sound of 691200000 frames of 8 channels decodes to more than the 33554432 bytes of "
                    "samples allowed"},
        FailureCase{"pictureDecoderThrows", pngBytes(3, 3), 200, AssetServer::Mode::NORMAL, false, nullptr, true,
                    "decoding failed: std::bad_alloc"},
        FailureCase{"soundDecoderThrows", runtime::testing::wavBytes(0.05), 200, AssetServer::Mode::NORMAL, true,
                    nullptr, true, "decoding failed: std::bad_alloc"},
        FailureCase{"movie", std::string("FWS\x0a\x10\x00\x00\x00", 8) + "code", 200, AssetServer::Mode::NORMAL, false},
        FailureCase{"corruptSound", "RIFF....WAVEjunk", 200, AssetServer::Mode::NORMAL, true},
        FailureCase{"pictureAsSound", pngBytes(2, 2), 200, AssetServer::Mode::NORMAL, true},
        FailureCase{"relativeAddress", "", 200, AssetServer::Mode::NORMAL, false, "pictures/bad.png"},
        FailureCase{"fileAddress", "", 200, AssetServer::Mode::NORMAL, true, "file:///etc/passwd"},
        FailureCase{"nobodyListens", "", 200, AssetServer::Mode::NORMAL, false, "http://127.0.0.1:1/bad.png"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DownloadTest, TheLargestPictureAllowedIsDecoded) {
    // 2048 x 2048 pixels of 4 bytes are exactly 16777216 bytes, so the bound itself is still
    // allowed. The failure table holds the case with one row more.
    server.serve("/large.png", pngBytes(2048, 2048));
    AssetLibrary::downloadImage("large", server.url("/large.png"));
    ASSERT_TRUE(queueDone());
    ASSERT_NE(AssetLibrary::getBitmap("large"), nullptr);
    EXPECT_EQ(AssetLibrary::getBitmap("large")->height(), 2048);
}

TEST_F(DownloadTest, TheDownloadsOfOneListShareOneDecodingBudget) {
    // Each picture decodes to 40000 bytes; the budget holds two and a half of them.
    AssetLibrary::setListDecodingBudgetForTests(100000);
    for (const char* name : {"/a.png", "/b.png", "/c.png", "/d.png"}) server.serve(name, pngBytes(100, 100));
    for (const char* name : {"a", "b", "c"})
        AssetLibrary::downloadImage(name, server.url(std::string("/") + name + ".png"));
    // "a" and "b" use 80000 of the 100000 bytes. The 20000 left are too few for the 40000 of "c",
    // and this remainder is the limit named in its failure line.
    ASSERT_TRUE(queueDone());
    EXPECT_NE(AssetLibrary::getBitmap("a"), nullptr);
    EXPECT_NE(AssetLibrary::getBitmap("b"), nullptr);
    EXPECT_EQ(AssetLibrary::_data.count("c"), 0u);
    EXPECT_EQ(linesStartingWith("Download asset error: "),
              std::vector<std::string>{"Download asset error: c (" + server.url("/c.png") + ")"});
    EXPECT_TRUE(
        Log::contains("AssetDownload: c (" + server.url("/c.png") +
                      ") failed: a picture of 100x100 pixels decodes to 40000 bytes, more than the 20000 allowed"));
    // Once the queue is empty, the next downloads start with the whole budget again.
    Log::clear();
    // "d" has the same size as the refused "c", so its success shows that the 80000 bytes used
    // before no longer count.
    AssetLibrary::downloadImage("d", server.url("/d.png"));
    ASSERT_TRUE(queueDone());
    EXPECT_NE(AssetLibrary::getBitmap("d"), nullptr);
}

TEST_F(DownloadTest, AnAnswerThatTricklesInEndsWithinTheLowSpeedWindowAndTheQueueGoesOn) {
    // The whole time-out stays at its 30 s: only the low-speed window (below 1 KB/s for 10 s)
    // can end this transfer, and curl measures that window in real time.
    server.serve("/slow.png", pngBytes(2, 2), 200, AssetServer::Mode::TRICKLE);
    server.serve("/next.png", pngBytes(2, 2));
    AssetLibrary::downloadImage("slow", server.url("/slow.png"));
    AssetLibrary::downloadImage("next", server.url("/next.png"));
    // The wait is measured on a steady clock, since advancing the manual loop doesn't shorten
    // curl's window. The limit of 25 s ends the loop even if the queue never finishes.
    const auto started = std::chrono::steady_clock::now();
    while (!Log::contains("Done downloading!") &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(25)) {
        // Each round gives the network and the decoder a short real wait and then runs a frame,
        // because results are handed over on frames.
        runtime::net::WebClient::instance().waitForActivity(100);
        runtime::net::DownloadDecoder::waitForResult(10);
        Loop::instance().nextFrame();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower bound leaves half a second of slack under the 10 s window. The upper one lies far
    // below the 30 s time-out, so that cannot be what ended the transfer.
    EXPECT_GE(seconds, 9.5);
    EXPECT_LT(seconds, 15);
    const auto failure = linesStartingWith("AssetDownload: slow (" + server.url("/slow.png") + ") failed: ");
    ASSERT_EQ(failure.size(), 1u);
    EXPECT_NE(failure[0].find("too slow"), std::string::npos) << failure[0];
    EXPECT_EQ(linesStartingWith("Download asset error: "),
              std::vector<std::string>{"Download asset error: slow (" + server.url("/slow.png") + ")"});
    EXPECT_EQ(AssetLibrary::_data.count("slow"), 0u);
    EXPECT_NE(AssetLibrary::getBitmap("next"), nullptr);
}

TEST_F(DownloadTest, SoundAddressesGetAFreshQueryEvenAfterAQuery) {
    server.serve("/music.wav", runtime::testing::wavBytes(0.2));
    AssetLibrary::downloadSound("music", server.url("/music.wav"));
    AssetLibrary::downloadSound("again", server.url("/music.wav"));
    ASSERT_TRUE(queueDone());
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    // rfind with position 0 is a test for a prefix. The query added to the address is a number
    // starting with "0.".
    EXPECT_EQ(got[0].rfind("/music.wav?0.", 0), 0u) << got[0];
    EXPECT_NE(got[0], got[1]); // a fresh number each time
    auto music = AssetLibrary::getSoundAsset("music");
    ASSERT_NE(music, nullptr);
    // length() is in milliseconds: 0.2 s of sound is 200.
    EXPECT_NEAR(music->length(), 200, 0.1);
    // The log names the address as queued.
    EXPECT_TRUE(Log::contains("Download: " + server.url("/music.wav")));
    // An address with a query of its own gets a second "?".
    core::AssetDownloadSound withQuery("x", "http://example.org/a.mp3?v=2");
    // The address is built without any download, so the host is never contacted. The extra query
    // is simply appended, which gives "?v=2?0." and so on.
    EXPECT_EQ(withQuery.fetchedAddress().rfind("http://example.org/a.mp3?v=2?0.", 0), 0u) << withQuery.fetchedAddress();
}

TEST_F(DownloadTest, ADownloadNeverReplacesWhatAManifestWrote) {
    // The 5x5 picture stands for what a manifest stored, and the server offers a 9x9 one under the
    // same name.
    auto embedded = std::make_shared<runtime::display::Bitmap>(std::make_shared<runtime::bitmap::BitmapData>(5, 5));
    AssetLibrary::_data["preloader.jpg"] = embedded;
    server.serve("/preloader.jpg", pngBytes(9, 9));
    AssetLibrary::downloadImage("preloader.jpg", server.url("/preloader.jpg"));
    ASSERT_TRUE(queueDone());
    EXPECT_TRUE(Log::contains("Asset name:preloader.jpg already exist! We are ignoring this register command."));
    // Compares pointers, so the stored pixels must be the very same object and not merely the same
    // size.
    EXPECT_EQ(AssetLibrary::getBitmap("preloader.jpg"), embedded->bitmapData());
    // A refused registration doesn't make the download a failure; it still completes and counts as
    // done.
    EXPECT_TRUE(Log::contains("Download complete, percent: 1"));
}

} // namespace engine::test
