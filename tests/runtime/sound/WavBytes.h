/*
 * wavBytes builds a whole WAV file in a string: it works out the data size first, writes the
 * 44-byte header through two little-endian helpers, then appends the samples frame by frame with
 * the same value in every channel.
 */
#pragma once
// Test sounds: the bytes of a 16-bit PCM WAV file holding a quiet sine, made in memory.
#include <cmath>
#include <cstdint>
#include <string>

namespace runtime::testing {

inline std::string wavBytes(double seconds, int sampleRate = 44100, int channels = 2) {
    const uint32_t frames = uint32_t(seconds * sampleRate);
    const uint32_t dataBytes = frames * uint32_t(channels) * 2;
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        out += char(v & 0xFF);
        out += char(v >> 8);
    };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 + dataBytes - 8.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(sampleRate));
    u32(uint32_t(sampleRate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    out += "data";
    u32(dataBytes);
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) u16(uint16_t(int16_t(3000 * std::sin(f * 0.05))));
    return out;
}

} // namespace runtime::testing
