/*
 * Keeps one backend and one global volume for all callers, and creates the SDL2_mixer backend when
 * backendPtr() first needs one. The volume is stored here, so it can be set before a backend
 * exists and carries over when setBackend() replaces one.
 */
#include "runtime/sound/SoundMixer.h"

#include "runtime/sound/SdlMixerBackend.h"
#include "runtime/sound/SoundChannel.h"

namespace runtime::sound {

namespace {
struct MixerState {
    std::shared_ptr<SoundBackend> backend;
    double globalVolume = 1;
};
// Never destroyed: sounds held in statics of other libraries may go after this file's statics.
MixerState& state() {
    static auto* s = new MixerState;
    return *s;
}
// Registers once, however often the backend changes. The hook looks the backend up at unload time,
// so it follows replacements and does nothing after reset().
void hookUnload() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    core::Domain::addUnloadHook([](core::DomainId d) {
        if (auto b = state().backend) b->stopDomain(d);
    });
}
} // namespace

std::shared_ptr<SoundBackend> SoundMixer::backendPtr() {
    if (!state().backend) setBackend(std::make_shared<SdlMixerBackend>());
    return state().backend;
}

std::shared_ptr<SoundBackend> SoundMixer::currentBackend() { return state().backend; }

void SoundMixer::setBackend(std::shared_ptr<SoundBackend> backend) {
    hookUnload();
    state().backend = std::move(backend);
    if (state().backend) state().backend->setGlobalVolume(state().globalVolume);
}

double SoundMixer::globalVolume() { return state().globalVolume; }

void SoundMixer::setGlobalVolume(double volume) {
    state().globalVolume = SoundChannel::clampVolume(volume);
    if (state().backend) state().backend->setGlobalVolume(state().globalVolume);
}

void SoundMixer::reset() {
    state().backend.reset();
    state().globalVolume = 1;
}

} // namespace runtime::sound
