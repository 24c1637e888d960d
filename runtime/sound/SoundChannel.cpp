/*
 * Forwards control of one started sound to its backend by handle. The backend is held weakly, so
 * once it is replaced and destroyed, stop does nothing and isPlaying is false.
 */
#include "runtime/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

namespace runtime::sound {

SoundChannel::SoundChannel(std::weak_ptr<SoundBackend> backend, SoundBackend::Handle handle,
                           std::shared_ptr<const Sound> sound, double volume)
    : backend_(std::move(backend)), handle_(handle), sound_(std::move(sound)), volume_(clampVolume(volume)) {}

// NaN is tested first because std::clamp would pass it through.
double SoundChannel::clampVolume(double volume) { return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0); }

void SoundChannel::stop() {
    if (auto b = backend_.lock()) b->stop(handle_);
}

void SoundChannel::setVolume(double volume) {
    // Remembered even when the sound has ended or the backend is gone.
    volume_ = clampVolume(volume);
    if (auto b = backend_.lock()) b->setVolume(handle_, volume_);
}

bool SoundChannel::isPlaying() const {
    auto b = backend_.lock();
    return b && b->isPlaying(handle_);
}

} // namespace runtime::sound
