#pragma once
// Music, scene loops and one-shot sounds; not built yet.
namespace engine {

class SoundManager {
public:
    SoundManager();
    void suspendAudio();
    void resumeAudio();
};

} // namespace engine
