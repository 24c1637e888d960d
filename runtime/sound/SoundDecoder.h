#pragma once
// Encoded sound bytes (WAV, Ogg Vorbis, FLAC, MP3: what libsndfile reads) decoded into a Sound.
// Decoding is data only: nothing in the bytes is ever run.
#include "runtime/core/Result.h"
#include "runtime/sound/Sound.h"

#include <cstddef>
#include <string>

namespace runtime::sound {

class SoundDecoder {
public:
    // Sounds whose samples take more than this are refused, so that a hostile file cannot fill
    // the memory.
    static constexpr size_t MAX_SAMPLE_BYTES = size_t(32) << 20;

    // The decoded sound, or the failure saying why. A sound whose samples would take more
    // than `maxSampleBytes` is refused: from its header before anything is decoded, or once
    // that many have been decoded when the header gives no length. Safe on any thread.
    static core::Result<SoundPtr> decode(const void* data, size_t size, size_t maxSampleBytes = MAX_SAMPLE_BYTES);
};

} // namespace runtime::sound
