#pragma once
// Test sounds: the bytes of a 16-bit PCM WAV file holding a quiet sine, made in memory, and of
// a FLAC file that is only a header claiming a length.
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

// A FLAC stream of nothing but its information block, which claims `frames` frames of 16 bits
// at `sampleRate` on `channels` channels.
inline std::string flacHeaderClaiming(uint64_t frames, uint32_t sampleRate, int channels) {
    std::string out = "fLaC";
    out += {char(0x80), 0, 0, 34}; // the last metadata block: stream information, 34 bytes
    std::string info(34, '\0');
    info[0] = info[2] = 0x10; // smallest and largest block: 4096 frames
    // Sample rate (20 bits), channels - 1 (3), bits per sample - 1 (5), frames (36).
    const uint64_t packed = uint64_t(sampleRate) << 44 | uint64_t(channels - 1) << 41 | uint64_t(15) << 36 | frames;
    for (int i = 0; i < 8; ++i) info[size_t(10 + i)] = char((packed >> (56 - 8 * i)) & 0xFF);
    return out + info;
}

} // namespace runtime::testing
