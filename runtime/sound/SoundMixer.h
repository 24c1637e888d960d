#pragma once
// The one mixer of the runtime: the backend every sound plays through and the global volume
// that scales everything playing, music included.
#include "runtime/sound/SoundBackend.h"

#include <memory>

namespace runtime::sound {

class SoundMixer {
public:
    // The backend, made on first use (SDL2_mixer) unless one was set.
    static SoundBackend& backend() { return *backendPtr(); }
    static std::shared_ptr<SoundBackend> backendPtr();
    // The backend when one exists; never makes one.
    static std::shared_ptr<SoundBackend> currentBackend();
    // Tests put a recording backend in; channels of the one before stop mattering.
    static void setBackend(std::shared_ptr<SoundBackend> backend);

    static double globalVolume();
    static void setGlobalVolume(double volume);

    // Tests: no backend (the next use makes the default one), global volume 1.
    static void reset();
};

} // namespace runtime::sound
