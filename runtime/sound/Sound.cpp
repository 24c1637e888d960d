/*
 * Holds decoded samples and hands playback to the mixer's current backend, returning a channel
 * object only if the backend found room.
 */
#include "runtime/sound/Sound.h"

#include "runtime/core/Domain.h"
#include "runtime/sound/SoundBackend.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundMixer.h"

#include <algorithm>
#include <stdexcept>

namespace runtime::sound {

Sound::Sound(std::vector<int16_t> samples, int sampleRate, int channels)
    : samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {
    // length() divides by the rate, so zero must be refused here.
    if (sampleRate <= 0 || channels <= 0)
        throw std::invalid_argument("Sound: sample rate and channel count must be positive");
}

Sound::~Sound() {
    // Runs before samples_ is destroyed, as the backend's chunk may point straight into it.
    if (auto backend = SoundMixer::currentBackend()) backend->forget(*this);
}

double Sound::length() const { return double(frames()) * 1000.0 / sampleRate_; }

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) {
    auto backend = SoundMixer::backendPtr();
    volume = SoundChannel::clampVolume(volume);
    // At least one loop: the SDL backend subtracts one, and -1 would repeat forever.
    SoundBackend::Handle h =
        backend->play(*this, std::max(0.0, startMs), std::max(1, loops), volume, core::Domain::current());
    if (h == SoundBackend::NO_CHANNEL) return nullptr;
    // shared_from_this() requires the sound to be owned by a shared_ptr.
    return std::make_shared<SoundChannel>(backend, h, shared_from_this(), volume);
}

} // namespace runtime::sound
