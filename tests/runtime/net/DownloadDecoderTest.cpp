// Decoding downloads off the loop: the result of each job comes back on a later turn, in the
// domain that asked and in start order, and never after a cancel or the unload of that domain;
// a decoder's exception is a failed job.
#include "runtime/net/DownloadDecoder.h"

#include "runtime/core/Domain.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/WavBytes.h"

#include <stdexcept>

namespace runtime::net {
namespace {

using Kind = DownloadDecoder::Kind;
using Result = DownloadDecoder::Result;

std::string pngOf(int w, int h) { return testing::pngBytes(w, h); }

class DownloadDecoderTest : public testing::RuntimeFixture {
protected:
    // Turns the loop until no job is pending, waiting for the worker in between.
    void turnUntilDelivered() {
        // The number of rounds is limited, so a job that never finishes makes the checks fail
        // instead of hanging the test. Waiting alone delivers nothing; the turn of the loop runs
        // the callbacks.
        for (int i = 0; i < 200 && DownloadDecoder::pending() > 0; ++i) {
            DownloadDecoder::waitForResult(50);
            loop().advance(0);
        }
    }
    struct Seen {
        std::string what;
        core::DomainId domain;
        Result result;
    };
    DownloadDecoder::Done record(const std::string& what) {
        // The domain is read when the callback runs, not when it is made, so it shows where the
        // result was delivered. The result is moved out of the decoder's reference to outlive the
        // call.
        return [this, what](Result& r) { seen.push_back({what, core::Domain::current(), std::move(r)}); };
    }
    std::vector<Seen> seen;
};

TEST_F(DownloadDecoderTest, ResultsComeBackLaterInTheAskingDomainAndInOrder) {
    const core::DomainId domain = core::Domain::create("asker");
    {
        core::Domain::Scope scope(domain);
        // At 4 bytes a pixel, 3x2 pixels decode to 24 bytes. A limit of 24 is just enough, while
        // the 23 given to the third job is one byte short.
        DownloadDecoder::start(Kind::PICTURE, pngOf(3, 2), 24, record("picture"));
        DownloadDecoder::start(Kind::SOUND, testing::wavBytes(0.1, 1000, 2), 400, record("sound"));
        DownloadDecoder::start(Kind::PICTURE, pngOf(3, 2), 23, record("too large"));
    }
    EXPECT_TRUE(seen.empty()) << "never inside the call that started it";
    // The scope has been left by now, so the domain seen by the callbacks must have been
    // remembered with each job.
    EXPECT_EQ(DownloadDecoder::pending(), 3u);
    turnUntilDelivered();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "picture");
    EXPECT_EQ(seen[0].domain, domain);
    ASSERT_NE(seen[0].result.picture, nullptr);
    EXPECT_EQ(seen[0].result.picture->width(), 3);
    EXPECT_EQ(seen[0].result.decodedBytes, 24u);
    EXPECT_EQ(seen[1].what, "sound");
    ASSERT_NE(seen[1].result.sound, nullptr);
    EXPECT_EQ(seen[1].result.decodedBytes, 400u);
    // A refused job still calls back, with no picture and the reason in its error.
    EXPECT_EQ(seen[2].result.picture, nullptr);
    EXPECT_EQ(seen[2].result.error, "a picture of 3x2 pixels decodes to 24 bytes, more than the 23 allowed");
    core::Domain::unload(domain);
}

TEST_F(DownloadDecoderTest, ACancelledJobOrOneOfAnUnloadedDomainNeverAnswers) {
    const core::DomainId gone = core::Domain::create("unloaded");
    {
        core::Domain::Scope scope(gone);
        DownloadDecoder::start(Kind::PICTURE, pngOf(2, 2), 1000, record("of the unloaded domain"));
    }
    const auto cancelled = DownloadDecoder::start(Kind::PICTURE, pngOf(2, 2), 1000, record("cancelled"));
    DownloadDecoder::start(Kind::PICTURE, pngOf(2, 2), 1000, record("kept"));
    // Both the cancel and the unload happen before the loop turns, so even a job the worker has
    // already finished must not be delivered.
    DownloadDecoder::cancel(cancelled);
    core::Domain::unload(gone);
    turnUntilDelivered();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].what, "kept");
}

TEST_F(DownloadDecoderTest, AnExceptionInADecoderIsAFailedJob) {
    // Only the sound decoder is replaced, which leaves the picture job to show that the worker
    // survives the exception. One that escaped a standard thread would end the whole process.
    DownloadDecoder::setDecoderForTests(
        Kind::SOUND, [](const std::string&, size_t) -> Result { throw std::length_error("no room"); });
    DownloadDecoder::start(Kind::SOUND, testing::wavBytes(0.1), 1 << 20, record("sound"));
    // A single pixel needs exactly the 4 bytes allowed here.
    DownloadDecoder::start(Kind::PICTURE, pngOf(1, 1), 4, record("picture"));
    turnUntilDelivered();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].result.sound, nullptr);
    EXPECT_EQ(seen[0].result.error, "decoding failed: no room");
    EXPECT_NE(seen[1].result.picture, nullptr) << "the other kind still decodes";
}

} // namespace
} // namespace runtime::net
