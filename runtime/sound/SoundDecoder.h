#pragma once
// Encoded sound bytes (WAV, Ogg Vorbis, FLAC, MP3: what libsndfile reads) decoded into a Sound.
// Decoding is data only: nothing in the bytes is ever run.
#include "runtime/sound/Sound.h"

#include <cstddef>
#include <string>

namespace runtime::sound {

class SoundDecoder {
public:
    // Sounds longer than this are refused, so that a hostile file cannot fill the memory.
    static constexpr double MAX_SECONDS = 30 * 60;

    // The decoded sound, or null with `error` saying why.
    static SoundPtr decode(const void* data, size_t size, std::string& error);
};

} // namespace runtime::sound
