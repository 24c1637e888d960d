#pragma once
// One playing of a sound: stop it, change its volume. Dropping the object leaves the sound
// playing to its end.
#include "runtime/sound/SoundBackend.h"

#include <memory>

namespace runtime::sound {

class Sound;

class SoundChannel {
public:
    SoundChannel(std::weak_ptr<SoundBackend> backend, SoundBackend::Handle handle, std::shared_ptr<const Sound> sound,
                 double volume);

    void stop();
    double volume() const { return volume_; }
    void setVolume(double volume);
    bool isPlaying() const;
    const std::shared_ptr<const Sound>& sound() const { return sound_; }
    SoundBackend::Handle handle() const { return handle_; }

    // Volumes outside 0..1 are clamped; NaN is silence.
    static double clampVolume(double volume);

private:
    std::weak_ptr<SoundBackend> backend_;
    SoundBackend::Handle handle_;
    std::shared_ptr<const Sound> sound_;
    double volume_;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

} // namespace runtime::sound
