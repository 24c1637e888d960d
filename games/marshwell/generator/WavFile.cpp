/*
 * Writes an audio buffer to disk through libsndfile, creating the parent directories first and
 * turning a failed open or a short write into an exception.
 */
#include "WavFile.h"

#include <sndfile.h>

#include <filesystem>
#include <stdexcept>

namespace games::marshwell::generator {

void WavFile::write(const AudioBuffer& buffer, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = buffer.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(path + ": cannot be written: " + sf_strerror(nullptr));
    // Float samples beyond [-1, 1] are clipped rather than wrapped.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(buffer.frames());
    // Lengths count frames, not single values: 100 stereo frames take 200 interleaved floats from
    // samples.
    const sf_count_t written = sf_writef_float(file, buffer.samples.data(), frames);
    // The message is copied before closing, because the handle is gone afterwards; closing before
    // the check frees it on failure too.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) throw std::runtime_error(path + ": writing failed: " + error);
}

} // namespace games::marshwell::generator
