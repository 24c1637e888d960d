#pragma once
// 16-bit PCM WAV files.
#include "Synth.h"

#include <string>

namespace games::marshwell::generator {

class WavFile {
public:
    // Samples beyond [-1, 1] are clipped; throws naming the path when it cannot be written.
    static void write(const AudioBuffer& buffer, const std::string& path);
};

} // namespace games::marshwell::generator
