/*
 * Decodes an in-memory sound through libsndfile's virtual file interface. decode() wraps the
 * caller's bytes in a Memory, which the callbacks present as a seekable file. The header is
 * checked before room for the samples is reserved, and the running total is checked again while
 * blocks are read. Each way out after a successful open closes the handle.
 */
#include "runtime/sound/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace runtime::sound {

namespace {
struct Memory {
    const unsigned char* data;
    sf_count_t size;
    sf_count_t pos = 0;
};
sf_count_t length(void* user) { return static_cast<Memory*>(user)->size; }
sf_count_t seek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->size : 0;
    // Clamping keeps `pos` between 0 and `size`, so the remainder computed in read() cannot become
    // negative.
    m->pos = std::clamp<sf_count_t>(base + offset, 0, m->size);
    return m->pos;
}
sf_count_t read(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<Memory*>(user);
    sf_count_t n = std::min(count, m->size - m->pos);
    std::memcpy(out, m->data + m->pos, size_t(n));
    m->pos += n;
    return n;
}
sf_count_t tell(void* user) { return static_cast<Memory*>(user)->pos; }
} // namespace

core::Result<SoundPtr> SoundDecoder::decode(const void* data, size_t size, size_t maxSampleBytes) {
    using core::Failure;
    Memory memory{static_cast<const unsigned char*>(data), sf_count_t(size)};
    // The null entry is the write callback, which a handle opened for reading does not use.
    SF_VIRTUAL_IO io{&length, &seek, &read, nullptr, &tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        return Failure{std::string("not a sound: ") + sf_strerror(nullptr)};
    }
    // A positive channel count also keeps the division by `frameBytes` below from dividing by
    // zero.
    if (info.channels <= 0 || info.channels > 8 || info.samplerate <= 0 || info.samplerate > 384000) {
        sf_close(file);
        return Failure{"not a sound: unsupported channel count or sample rate"};
    }
    const size_t frameBytes = sizeof(int16_t) * size_t(info.channels);
    // With the default limit of 32 MiB, a stereo frame takes 4 bytes and 8388608 frames are
    // allowed.
    const auto maxFrames = sf_count_t(std::min<size_t>(maxSampleBytes / frameBytes, size_t(SF_COUNT_MAX)));
    auto tooLarge = [&](sf_count_t frames) {
        sf_close(file);
        return Failure{"a sound of " + std::to_string(frames) + " frames of " + std::to_string(info.channels) +
                       " channels decodes to more than the " + std::to_string(maxSampleBytes) +
                       " bytes of samples allowed"};
    };
    // SF_COUNT_MAX: the header gives no length.
    const bool lengthKnown = info.frames != SF_COUNT_MAX;
    if (lengthKnown && info.frames > maxFrames) return tooLarge(info.frames);
    std::vector<int16_t> samples;
    if (lengthKnown && info.frames > 0) samples.reserve(size_t(info.frames) * size_t(info.channels));
    // Read in blocks: the frame count in a header may be missing or wrong.
    std::vector<int16_t> block(size_t(4096) * size_t(info.channels));
    sf_count_t total = 0;
    for (;;) {
        // Counts frames, not samples: a full stereo block is 4096 frames in 8192 values.
        sf_count_t got = sf_readf_short(file, block.data(), 4096);
        if (got <= 0) break;
        total += got;
        // Tested before appending, so `samples` never grows past the limit.
        if (total > maxFrames) return tooLarge(total);
        samples.insert(samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    // The loop ends the same way at the end of the data and on an error. The status tells them
    // apart and must be taken while the handle is open.
    const int status = sf_error(file);
    sf_close(file);
    if (status != SF_ERR_NO_ERROR) {
        return Failure{std::string("corrupt sound data: ") + sf_error_number(status)};
    }
    return std::make_shared<Sound>(std::move(samples), info.samplerate, info.channels);
}

} // namespace runtime::sound
