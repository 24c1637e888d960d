#pragma once
// Sound through SDL2_mixer. Everything plays as a chunk on a mixer channel (the music too), so
// the mixer's master volume scales all of it. Nothing runs on the audio thread but SDL's own
// mixing: no callbacks are installed. The audio device opens on the first play; when it cannot
// open, the failure is logged once and no sound gets a channel.
#include "runtime/sound/SoundBackend.h"

#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace runtime::sound {

class SdlMixerBackend : public SoundBackend {
public:
    static constexpr int CHANNELS = 32;

    SdlMixerBackend();
    ~SdlMixerBackend() override;

    Handle play(const Sound& sound, double startMs, int loops, double volume, core::DomainId domain) override;
    void stop(Handle channel) override;
    void setVolume(Handle channel, double volume) override;
    bool isPlaying(Handle channel) const override;
    void setGlobalVolume(double volume) override;
    void stopDomain(core::DomainId domain) override;
    void forget(const Sound& sound) override;

    // Whether the device opened (opens it when that was not tried yet).
    bool open();

private:
    // A sound in the device's format: its own samples when they match, converted ones otherwise.
    struct Prepared {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> converted;
        int bytesPerFrame = 0;
        int rate = 0;
    };
    // What one mixer channel plays; `part` is the chunk made for a start after the beginning.
    struct Slot {
        Handle handle = NO_CHANNEL;
        core::DomainId domain = core::HOST_DOMAIN;
        const Sound* sound = nullptr;
        Mix_Chunk* part = nullptr;
    };

    Prepared* prepare(const Sound& sound);
    int slotOf(Handle channel) const;
    void releasePart(Slot& slot);
    static int mixerVolume(double volume);

    enum class State { UNTRIED, OPEN, FAILED } state_ = State::UNTRIED;
    int deviceRate_ = 0, deviceChannels_ = 0;
    uint16_t deviceFormat_ = 0;
    double globalVolume_ = 1;
    Handle nextHandle_ = 1;
    std::unordered_map<const Sound*, Prepared> prepared_;
    std::vector<Slot> slots_;
};

} // namespace runtime::sound
