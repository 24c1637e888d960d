/*
 * Plays looping music, a scene loop and one-shot effects, taking the switches and the wanted track
 * from the game state at the time of the call. Starting music stops the old channel, starts the
 * new one silent and hands over to a fade that moves musicVolume and the channel level together.
 * Action texts reach the same methods through callbacks registered in the constructor.
 */
#include "engine/SoundManager.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"
#include "runtime/core/Log.h"
#include "runtime/sound/SoundMixer.h"
#include "runtime/tween/Easing.h"

#include <cmath>

namespace engine {

using core::ActionCallback;
using core::ActionManager;
using core::AssetLibrary;
using runtime::core::Log;

SoundManager* SoundManager::REFERENCE = nullptr;

namespace {
// Only the text "false" switches off; an absent variable or a Boolean false leaves the sound on.
bool switchedOff(const char* name) { return GameState::get(name).isText("false"); }
// Zero counts as set, so a stored musicVolume of 0 fades to silence instead of falling back to 1.
bool isSet(const GameValue& v) { return !v.isAbsent() && !v.isNoValue(); }
} // namespace

SoundManager::SoundManager() {
    REFERENCE = this;
    registerActions();
}

SoundManager::~SoundManager() {
    // The callbacks point at this object: they go with it.
    dispose();
    // A newer instance may have published itself since, and its pointer must survive this one.
    if (REFERENCE == this) REFERENCE = nullptr;
}

void SoundManager::onDispose() {
    // The fade's callbacks use this object, so the fade must not go on after it.
    if (fade_) fade_->kill();
}

void SoundManager::reset() { REFERENCE = nullptr; }

void SoundManager::registerActions() {
    using Args = const std::vector<std::string>&;
    // The one count serves as minimum and maximum: "playSound" with two arguments raises
    // ActionError instead of ignoring the second.
    auto add = [&](const char* name, int args, ActionCallback::Function run) {
        addRegistration(ActionManager::registerScoped(name, ActionCallback::make(args, args, std::move(run))));
    };
    add("playSound", 1, [this](Args a) { playSound(a[0]); });
    add("playMusic", 1, [this](Args a) { playMusicAction(a[0]); });
    add("resumeMusic", 0, [this](Args) { playMusic(); });
    add("stopMusic", 0, [this](Args) { stopMusic(); });
    add("stopSounds", 0, [this](Args) { stopSounds(); });
    add("muteTest", 0, [this](Args) { muteTest(); });
}

void SoundManager::playMusic() {
    if (switchedOff("musicOn")) return;
    stopMusic();
    const GameValue wanted = GameState::get("currentMusic");
    // Recorded before the asset lookup, so for a wanted track without an asset checkMusic sees no
    // difference and does not retry.
    currentMusic = isSet(wanted) ? wanted.toText() : "music";
    auto sound = AssetLibrary::getSoundAsset(currentMusic);
    if (!sound) return;
    // Started silent, so that the fade-in is all the listener hears.
    musicChannel_ = sound->play(0, MUSIC_LOOPS, 0);
    if (!musicChannel_) return;
    Log::write("music started:" + currentMusic);
    musicVolume = 0;
    const GameValue target = GameState::get("musicVolume");
    fadeMusicTo(isSet(target) ? target.toNumber() : 1.0);
}

void SoundManager::playMusicAction(const std::string& name) {
    GameState::set("currentMusic", name);
    playMusic();
}

void SoundManager::stopMusic() {
    if (!musicChannel_ || !musicChannel_->isPlaying()) return;
    musicChannel_->stop();
    Log::write("music stopped:" + currentMusic);
}

void SoundManager::changeMusicVolume(double level) { fadeMusicTo(level); }

void SoundManager::fadeMusicTo(double level) {
    // Two live fades would both write musicVolume and pull the level in different directions.
    if (fade_) fade_->kill();
    runtime::tween::TweenOptions options;
    options.ease = runtime::tween::Easing::byName("linear");
    fade_ = runtime::tween::Tween::toValue([this] { return musicVolume; },
                                           [this](double v) {
                                               musicVolume = v;
                                               // The channel is read from the member at each step,
                                               // so the fade acts on the current channel, and a
                                               // null one is skipped.
                                               if (musicChannel_) musicChannel_->setVolume(v);
                                           },
                                           FADE_SECONDS, level, options);
}

void SoundManager::checkMusic() {
    const GameValue wanted = GameState::get("currentMusic");
    if (isSet(wanted) && wanted.toText() != currentMusic) playMusic();
}

void SoundManager::playSceneLoop(const std::string& name) {
    if (switchedOff("musicOn")) return;
    if (name == "none") {
        // Storing "none" lets a loop start again later: "rain", "none", "rain" plays it twice.
        sceneLoopName = "none";
        if (sceneLoopChannel_) sceneLoopChannel_->stop();
        return;
    }
    // A scene that names the loop already recorded does not restart it.
    if (name == sceneLoopName) return;
    sceneLoopName = name;
    if (sceneLoopChannel_) sceneLoopChannel_->stop();
    // Dropped before the lookup, so that no old channel remains when the new name has no asset.
    sceneLoopChannel_.reset();
    if (auto sound = AssetLibrary::getSoundAsset(name)) sceneLoopChannel_ = sound->play(0, SCENE_LOOP_LOOPS, 1);
}

void SoundManager::stopSounds() {
    if (sceneLoopChannel_) sceneLoopChannel_->stop();
}

void SoundManager::playSound(const std::string& name) {
    const std::string resolved = core::Utility::replaceText(name);
    Log::write("playing sound:" + resolved);
    // Checked after the log line, so a muted effect still shows in the log.
    if (switchedOff("soundsOn") || audioSuspended) return;
    if (auto sound = AssetLibrary::getSoundAsset(resolved)) sound->play(0, 1, 1);
}

void SoundManager::suspendAudio() {
    audioSuspended = true;
    stopMusic();
}

void SoundManager::resumeAudio() {
    audioSuspended = false;
    // The track starts from its beginning with a new fade-in, because suspending stopped its
    // channel.
    if (isSet(GameState::get("currentMusic"))) playMusic();
}

void SoundManager::muteTest() {
    using runtime::sound::SoundMixer;
    // The earlier level is not remembered: 0.5 becomes 0, and the next call gives 1.
    SoundMixer::setGlobalVolume(SoundMixer::globalVolume() == 0 ? 1 : 0);
    Log::write("muteTest: global volume " + core::NumberText::format(SoundMixer::globalVolume()));
}

} // namespace engine
