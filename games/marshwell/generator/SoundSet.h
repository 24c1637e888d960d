#pragma once
// Writes the game's eight sounds as WAV files and lists them.
#include "AssetList.h"

#include <string>

namespace games::marshwell::generator {

class SoundSet {
public:
    // sounds/<name>.wav for "music", "sceneAdvance", "gameWin", "startGame", "hintShake",
    // "hintReveal", "foundObject" and "missedClick".
    static void writeAll(const std::string& outDir, AssetList& list);
};

} // namespace games::marshwell::generator
