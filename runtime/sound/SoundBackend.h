#pragma once
// What the sound classes ask of the machine that makes sound: the SDL2_mixer backend in the
// programs, a recording double in the tests.
#include "runtime/core/Domain.h"

#include <cstdint>

namespace runtime::sound {

class Sound;

class SoundBackend {
public:
    using Handle = uint64_t;
    static constexpr Handle NO_CHANNEL = 0;

    virtual ~SoundBackend() = default;
    // Starts `sound` at `startMs`, `loops` times in all (at least 1), at `volume`; NO_CHANNEL
    // when nothing can play it.
    virtual Handle play(const Sound& sound, double startMs, int loops, double volume, core::DomainId domain) = 0;
    // Both do nothing when the channel has ended meanwhile.
    virtual void stop(Handle channel) = 0;
    virtual void setVolume(Handle channel, double volume) = 0;
    virtual bool isPlaying(Handle channel) const = 0;
    // Scales everything that plays, music included.
    virtual void setGlobalVolume(double volume) = 0;
    // Stops what the domain started (the domain is being unloaded).
    virtual void stopDomain(core::DomainId domain) = 0;
    // The sound is going away: stop whatever plays it and drop what was made for it.
    virtual void forget(const Sound& sound) = 0;
};

} // namespace runtime::sound
