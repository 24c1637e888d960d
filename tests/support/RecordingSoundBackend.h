#pragma once
// A sound backend for tests: plays nothing and records what it was asked, so that tests check
// starts, stops and volumes on the manual clock without an audio device.
#include "runtime/sound/SoundBackend.h"

#include <string>
#include <vector>

namespace runtime::sound {

class RecordingSoundBackend : public SoundBackend {
public:
    struct Call {
        std::string what; // "play", "stop", "volume", "global"
        Handle channel = NO_CHANNEL;
        const Sound* sound = nullptr;
        double startMs = 0;
        int loops = 0;
        double volume = 0;
    };
    struct Channel {
        Handle handle;
        const Sound* sound;
        int loops;
        double volume;
        core::DomainId domain;
        bool playing;
    };

    Handle play(const Sound& sound, double startMs, int loops, double volume, core::DomainId domain) override;
    void stop(Handle channel) override;
    void setVolume(Handle channel, double volume) override;
    bool isPlaying(Handle channel) const override;
    void setGlobalVolume(double volume) override;
    void stopDomain(core::DomainId domain) override;
    void forget(const Sound& sound) override;

    // Tests set it false to act as a platform that gives no channel.
    bool givesChannels = true;
    std::vector<Call> calls;
    std::vector<Channel> channels;
    double globalVolume = 1;

    // The channel of a handle, or null.
    const Channel* channel(Handle handle) const;
    // The channels still playing `sound`.
    std::vector<const Channel*> playing(const Sound* sound) const;
    // The calls named `what`.
    std::vector<Call> callsOf(const std::string& what) const;

private:
    Channel* find(Handle handle);
    Handle next_ = 1;
};

} // namespace runtime::sound
