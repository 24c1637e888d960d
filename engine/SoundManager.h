#pragma once
// Everything the game module sounds: one music track that loops with a one-second fade-in, one
// scene loop under a scene, and one-shot effects by name, switched by the game state's
// `musicOn`, `soundsOn` and `musicVolume`. Fades are tweens of `musicVolume` on the game clock.
#include "engine/core/ActionManager.h"
#include "runtime/core/Disposable.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/tween/Tween.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SoundManager : public runtime::core::Disposable {
public:
    static constexpr int MUSIC_LOOPS = 1000000;
    static constexpr int SCENE_LOOP_LOOPS = 100000;
    static constexpr double FADE_SECONDS = 1.0;

    // Registers the sound actions, which dispose() or the destructor unregisters.
    SoundManager();
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    static SoundManager* REFERENCE;

    std::string currentMusic = "music";
    // The level of the music channel; the fades move it.
    double musicVolume = 0;
    std::string sceneLoopName = "none";
    bool audioSuspended = false;

    void playMusic();
    void playMusicAction(const std::string& name);
    void stopMusic();
    void changeMusicVolume(double level);
    void checkMusic();
    void playSceneLoop(const std::string& name);
    void stopSounds();
    void playSound(const std::string& name);
    void suspendAudio();
    void resumeAudio();
    void muteTest();

    const runtime::sound::SoundChannelPtr& musicChannel() const { return musicChannel_; }
    const runtime::sound::SoundChannelPtr& sceneLoopChannel() const { return sceneLoopChannel_; }

    // Tests: forget the published instance.
    static void reset();

private:
    void registerActions();
    // Stops the running fade.
    void onDispose() override;
    // Moves `musicVolume` to `level` over the fade time; a new fade replaces a running one.
    void fadeMusicTo(double level);

    runtime::sound::SoundChannelPtr musicChannel_, sceneLoopChannel_;
    std::shared_ptr<runtime::tween::Tween> fade_;
};

} // namespace engine
