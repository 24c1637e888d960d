/*
 * Renders the sounds one after another, writes each to disk and then records it in the asset list.
 * The name in the table drives everything else: "gameWin" becomes sounds/gameWin.wav and the class
 * gameWinSound, so renaming an entry changes all of these.
 */
#include "SoundSet.h"

#include "MusicLoop.h"
#include "SoundEffects.h"
#include "WavFile.h"

#include <filesystem>
#include <functional>

namespace games::marshwell::generator {

void SoundSet::writeAll(const std::string& outDir, AssetList& list) {
    // Holds functions rather than finished buffers, so a sound is rendered only when its turn
    // comes in the loop.
    const std::pair<const char*, std::function<AudioBuffer()>> sounds[] = {
        {"music", MusicLoop::render},
        {"sceneAdvance", SoundEffects::sceneAdvance},
        {"gameWin", SoundEffects::gameWin},
        {"startGame", SoundEffects::startGame},
        {"hintShake", SoundEffects::hintShake},
        {"hintReveal", SoundEffects::hintReveal},
        {"foundObject", SoundEffects::foundObject},
        {"missedClick", SoundEffects::missedClick},
    };
    for (const auto& [name, make] : sounds) {
        const AudioBuffer buffer = make();
        const std::string file = std::string("sounds/") + name + ".wav";
        WavFile::write(buffer, (std::filesystem::path(outDir) / file).string());
        // The list gets the path relative to outDir, while the writer gets the joined one. Frames
        // and seconds come from the rendered buffer, so they match the samples written.
        list.add("sound", file)
            .update({{"class", std::string(name) + "Sound"},
                     {"name", name},
                     {"manifest", "main"},
                     {"sampleRate", SAMPLE_RATE},
                     {"channels", buffer.channels},
                     {"frames", buffer.frames()},
                     {"seconds", static_cast<double>(buffer.frames()) / SAMPLE_RATE},
                     {"loop", std::string(name) == "music"}});
    }
}

} // namespace games::marshwell::generator
