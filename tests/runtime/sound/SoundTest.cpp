// Sounds as data, their channels and the mixer's global volume, checked through the recording
// backend; and one smoke test of the real SDL2_mixer backend on the dummy audio driver.
#include "runtime/sound/Sound.h"
#include "runtime/core/Domain.h"
#include "runtime/sound/SdlMixerBackend.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundDecoder.h"
#include "runtime/sound/SoundMixer.h"
#include "tests/support/RecordingSoundBackend.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/WavBytes.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace runtime::testing {

using sound::RecordingSoundBackend;
using sound::Sound;
using sound::SoundDecoder;
using sound::SoundMixer;

namespace {
// Tests sound from bytes to output in three stages. Generated WAV and FLAC bytes go through
// SoundDecoder, which gives a sound or a reason for refusing. Sounds decoded that way are then
// played with a recording backend installed in SoundMixer, which shows the arguments that arrive
// and which playings are stopped by a channel, a dropped sound or an unloaded domain. The last
// test calls the SDL_mixer backend directly and measures its mixed output from the audio thread,
// so that part needs a lock and a wait.
sound::SoundPtr decoded(const std::string& bytes) {
    auto s = SoundDecoder::decode(bytes.data(), bytes.size());
    EXPECT_TRUE(s) << s.error();
    // A refusal marks the test as failed but does not end it, so the caller gets null and has to
    // check before using the sound.
    return s ? *s : nullptr;
}
} // namespace

// The label becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
struct DecodeCase {
    const char* label;
    double seconds;
    int rate, channels;
};
// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.label; }

class SoundDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(SoundDecodeTest, WavFilesDecodeToTheirSamples) {
    const auto& c = GetParam();
    auto s = decoded(wavBytes(c.seconds, c.rate, c.channels));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sampleRate(), c.rate);
    EXPECT_EQ(s->channels(), c.channels);
    // A frame holds one sample for each channel, so the channel count does not enter: 0.25 s at
    // 44100 Hz is 11025 frames, in stereo as in mono.
    EXPECT_EQ(s->frames(), size_t(c.seconds * c.rate));
    // Length is in milliseconds. The tolerance of 0.1 is about two frames at 22050 Hz, where one
    // lasts 0.045 ms.
    EXPECT_NEAR(s->length(), c.seconds * 1000, 0.1);
}

// The empty case keeps a WAV with no samples valid: it decodes to a sound of 0 frames and is not
// refused.
INSTANTIATE_TEST_SUITE_P(Formats, SoundDecodeTest,
                         ::testing::Values(DecodeCase{"stereo44k", 0.25, 44100, 2},
                                           DecodeCase{"mono22k", 0.1, 22050, 1}, DecodeCase{"empty", 0, 44100, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SoundDecoderTest, BytesThatAreNoSoundAreRefusedWithAReason) {
    const std::string wav = wavBytes(0.1);
    // The WAV is cut off inside its header, and the last string is given its length because it
    // contains zero bytes.
    for (const std::string& bad : {std::string(), std::string("hello, this is no sound at all"), wav.substr(0, 20),
                                   std::string("FWS\x0a\x00\x00\x00", 8)}) {
        auto s = SoundDecoder::decode(bad.data(), bad.size());
        ASSERT_FALSE(s);
        EXPECT_FALSE(s.error().empty());
    }
}

TEST(SoundDecoderTest, SoundsWhoseSamplesExceedTheLimitAreRefused) {
    // 100 frames of 2 channels: 400 bytes of samples.
    const std::string wav = wavBytes(0.1, 1000, 2);
    // The limit is inclusive: 100 frames by 2 channels by 2 bytes make 400, which passes at 400
    // and is refused at 399. The last case claims 691200000 frames of 8 channels, about 11 GB of
    // samples, in a few header bytes.
    struct Case {
        const char* name;
        std::string bytes;
        size_t limit;
        const char* why; // null: decoded
    } cases[] = {
        {"atTheLimit", wav, 400, nullptr},
        {"oneByteOver", wav, 399,
         "a sound of 100 frames of 2 channels decodes to more than the 399 bytes of samples allowed"},
        // Refused from the header: nothing of it is ever decoded.
        {"headerClaimsHalfAnHourOf8ChannelsAt384kHz", flacHeaderClaiming(30ull * 60 * 384000, 384000, 8),
         SoundDecoder::MAX_SAMPLE_BYTES,
         "a sound of 691200000 frames of 8 channels decodes to more than the 33554432 bytes of samples allowed"},
    };
    for (const Case& c : cases) {
        auto s = SoundDecoder::decode(c.bytes.data(), c.bytes.size(), c.limit);
        EXPECT_EQ(s.ok(), c.why == nullptr) << c.name;
        // The error is read only when there is one; an unexpected success has already been
        // reported by the line above.
        if (c.why && !s) {
            EXPECT_EQ(s.error(), c.why) << c.name;
        }
    }
}

class SoundPlayTest : public RuntimeFixture {
protected:
    // The recording backend goes in after the base set-up, so it is the one in force when the test
    // body starts.
    void SetUp() override {
        RuntimeFixture::SetUp();
        SoundMixer::setBackend(backend);
    }
    std::shared_ptr<RecordingSoundBackend> backend = std::make_shared<RecordingSoundBackend>();
    // Member initialisers run before SetUp, so the tone is decoded before the backend is
    // installed.
    sound::SoundPtr tone = decoded(wavBytes(0.5));
};

TEST_F(SoundPlayTest, PlayAsksTheBackendAndChannelsControlTheirPlaying) {
    auto channel = tone->play(120, 3, 0.5);
    ASSERT_TRUE(channel);
    auto plays = backend->callsOf("play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, tone.get());
    EXPECT_EQ(plays[0].startMs, 120);
    EXPECT_EQ(plays[0].loops, 3);
    EXPECT_EQ(plays[0].volume, 0.5);
    EXPECT_TRUE(channel->isPlaying());
    channel->setVolume(0.25);
    // The handle is the link between the channel object and the backend's own record of the
    // playing.
    EXPECT_EQ(backend->channel(channel->handle())->volume, 0.25);
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundPlayTest, OddArgumentsAreBroughtIntoRange) {
    struct Case {
        double start;
        int loops;
        double volume;
        double wantStart;
        int wantLoops;
        double wantVolume;
    };
    // A negative start becomes 0, fewer than one loop becomes 1 and the volume is held between 0
    // and 1. NaN becomes 0; it needs care, because comparisons with it are false and a plain clamp
    // would let it through.
    for (const Case& c : {Case{-5, 0, 2, 0, 1, 1}, Case{0, -3, -1, 0, 1, 0}, Case{0, 1, std::nan(""), 0, 1, 0}}) {
        tone->play(c.start, c.loops, c.volume);
        const auto& call = backend->calls.back();
        EXPECT_EQ(call.startMs, c.wantStart);
        EXPECT_EQ(call.loops, c.wantLoops);
        EXPECT_EQ(call.volume, c.wantVolume);
    }
}

TEST_F(SoundPlayTest, NoChannelFromThePlatformGivesNoChannelObject) {
    backend->givesChannels = false;
    EXPECT_EQ(tone->play(), nullptr);
}

TEST_F(SoundPlayTest, ADroppedChannelPlaysOnAndADroppedSoundStops) {
    // The returned channel object is dropped at once, and the playing must go on without it.
    tone->play();
    ASSERT_EQ(backend->playing(tone.get()).size(), 1u);
    // Kept only as a key for looking up playings; once the sound is reset the pointer must not be
    // followed.
    const Sound* raw = tone.get();
    tone.reset();
    EXPECT_TRUE(backend->playing(raw).empty());
}

TEST_F(SoundPlayTest, GlobalVolumeReachesTheBackendAndANewBackend) {
    SoundMixer::setGlobalVolume(0);
    EXPECT_EQ(backend->globalVolume, 0);
    auto next = std::make_shared<RecordingSoundBackend>();
    SoundMixer::setBackend(next);
    // The new backend was never told the volume by the test; setBackend has to hand on the one
    // already set.
    EXPECT_EQ(next->globalVolume, 0);
    SoundMixer::setGlobalVolume(7);
    EXPECT_EQ(SoundMixer::globalVolume(), 1);
}

TEST_F(SoundPlayTest, UnloadingADomainStopsWhatItPlays) {
    auto domain = core::Domain::create("sound test");
    std::shared_ptr<sound::SoundChannel> fromModule;
    {
        core::Domain::Scope scope(domain);
        // A playing belongs to the domain in scope when play is called. The second one starts
        // after the scope has closed, so unloading must leave it alone.
        fromModule = tone->play();
    }
    auto fromHost = tone->play();
    core::Domain::unload(domain);
    EXPECT_FALSE(fromModule->isPlaying());
    EXPECT_TRUE(fromHost->isPlaying());
}

// The loudest sample of what the mixer hands the device, buffer by buffer, as SDL_mixer's
// post-mix hook sees it on the audio thread.
class MixerOutput {
public:
    // The hook keeps a bare pointer to this object and is called on the audio thread, so the
    // object must stay in place until the destructor takes the hook out.
    MixerOutput() {
        Mix_SetPostMix(
            [](void* self, Uint8* stream, int bytes) {
                auto* out = static_cast<MixerOutput*>(self);
                const auto* samples = reinterpret_cast<const int16_t*>(stream);
                int peak = 0;
                // Widened to int before abs, because the magnitude of -32768 does not fit in 16
                // bits. Samples of all channels are scanned together, two bytes each.
                for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
                // Taken after the scan, so the audio thread holds the lock only to store the
                // result and wake the waiter.
                std::lock_guard lock(out->mutex_);
                out->peak_ = peak;
                out->buffers_++;
                out->arrived_.notify_all();
            },
            this);
    }
    // The hook goes before the members do; a later call would lock a destroyed mutex.
    ~MixerOutput() { Mix_SetPostMix(nullptr, nullptr); }
    // The peak of a buffer mixed wholly after this call; -1 when none comes within 2 s.
    int nextPeak() {
        std::unique_lock lock(mutex_);
        // With 7 buffers counted, number 8 may already be half mixed, so the wait is for number 9,
        // which starts after 8 is finished.
        const int from = buffers_;
        // The buffer being mixed at the call may have begun before it.
        if (!arrived_.wait_for(lock, std::chrono::seconds(2), [&] { return buffers_ >= from + 2; })) return -1;
        return peak_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    int buffers_ = 0, peak_ = 0;
};

// The real mixer on SDL's dummy driver (the test environment sets SDL_AUDIODRIVER=dummy).
TEST(SdlMixerBackendTest, PlaysStopsAndScalesThroughTheRealMixer) {
    auto mixer = std::make_shared<sound::SdlMixerBackend>();
    ASSERT_TRUE(mixer->open());
    auto longTone = decoded(wavBytes(5));
    auto shortTone = decoded(wavBytes(0.1, 22050, 1)); // converted to the device's format
    // Started at volume 0 with a very high loop count: it is silent at first but counts as
    // playing, and it lasts through the whole test.
    const auto music = mixer->play(*longTone, 0, 1000000, 0, core::HOST_DOMAIN);
    const auto effect = mixer->play(*shortTone, 0, 1, 1, core::HOST_DOMAIN);
    const auto fromMiddle = mixer->play(*longTone, 2500, 1, 1, core::HOST_DOMAIN);
    ASSERT_NE(music, sound::SoundBackend::NO_CHANNEL);
    ASSERT_NE(effect, sound::SoundBackend::NO_CHANNEL);
    ASSERT_NE(fromMiddle, sound::SoundBackend::NO_CHANNEL);
    EXPECT_TRUE(mixer->isPlaying(music));
    {
        // The music alone, then silenced by the global volume although it plays on.
        mixer->stop(effect);
        mixer->stop(fromMiddle);
        MixerOutput output;
        mixer->setVolume(music, 0.4);
        EXPECT_GT(output.nextPeak(), 500) << "the music is heard";
        mixer->setGlobalVolume(0);
        // A timeout gives -1, so this passes only if a buffer really arrived and was silent.
        EXPECT_EQ(output.nextPeak(), 0) << "the global volume silences it";
        EXPECT_TRUE(mixer->isPlaying(music));
        mixer->setGlobalVolume(1);
        EXPECT_GT(output.nextPeak(), 500) << "and gives it back";
        mixer->setGlobalVolume(0);
    }
    EXPECT_TRUE(mixer->isPlaying(music));
    // Past the end there is nothing to play.
    EXPECT_EQ(mixer->play(*shortTone, 500, 1, 1, core::HOST_DOMAIN), sound::SoundBackend::NO_CHANNEL);
    mixer->stop(music);
    EXPECT_FALSE(mixer->isPlaying(music));
    // Forgetting a sound is not final: the same tone is played again below.
    mixer->forget(*longTone);
    EXPECT_FALSE(mixer->isPlaying(fromMiddle));
    // Every channel busy: no channel.
    std::vector<sound::SoundBackend::Handle> all;
    // The earlier playings have been stopped by now, so the loop starts with the channels free and
    // takes them all.
    for (int i = 0; i < sound::SdlMixerBackend::CHANNELS; ++i)
        all.push_back(mixer->play(*longTone, 0, 1, 1, core::HOST_DOMAIN));
    EXPECT_EQ(mixer->play(*longTone, 0, 1, 1, core::HOST_DOMAIN), sound::SoundBackend::NO_CHANNEL);
    // One call ends every playing of the domain, here the whole set of channels just filled.
    mixer->stopDomain(core::HOST_DOMAIN);
    for (auto h : all) EXPECT_FALSE(mixer->isPlaying(h));
}

} // namespace runtime::testing
