#pragma once
// Small sound synthesis for the game's effects and music: a few instrument voices rendered as
// mono sample blocks, mixed into buffers with gain and pan. The game ships no recorded sound,
// and no Debian-packaged library renders these simple voices to memory, so this is written here.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace games::marshwell::generator {

constexpr int SAMPLE_RATE = 44100;

// Interleaved samples of 1 or 2 channels, nominally in [-1, 1].
struct AudioBuffer {
    int channels = 1;
    std::vector<float> samples;

    AudioBuffer(int channelCount, double seconds)
        : channels(channelCount), samples(static_cast<size_t>(seconds * SAMPLE_RATE) * channelCount, 0.f) {}
    size_t frames() const { return samples.size() / channels; }
};

class Synth {
public:
    using Block = std::vector<float>;

    // A struck bell or chime: inharmonic partials, each decaying on its own.
    static Block bell(double freq, double seconds, double brightness = 1.0);
    // A plucked string (Karplus-Strong), `seed` fixes its noise.
    static Block pluck(double freq, double seconds, uint64_t seed);
    // A soft mallet: fundamental and a quiet fourth harmonic, quick decay.
    static Block marimba(double freq, double seconds);
    // A brass-like tone: band-limited harmonics whose top opens with the attack.
    static Block brass(double freq, double seconds);
    // A slow, warm chord voice of three detuned partials.
    static Block pad(double freq, double seconds, double detuneCents);
    // A round bass note.
    static Block bass(double freq, double seconds);
    // Filtered noise with an exponential decay; `tone` 0..1 from dark to bright.
    static Block noise(double seconds, double tone, double decayPerSecond, uint64_t seed);

    // Adds `block` at `atSeconds` with `gain` and `pan` (-1 left .. 1 right); with `wrap`, what
    // runs past the end continues from the start (for seamless loops).
    static void mix(AudioBuffer& out, const Block& block, double atSeconds, double gain, double pan = 0,
                    bool wrap = false);
    // Fades the first and last milliseconds in and out, so a one-shot sound starts and ends at 0.
    static void fadeEdges(AudioBuffer& buffer, double attackSeconds = 0.002, double releaseSeconds = 0.01);
    // Scales so that the largest sample is `peak`.
    static void normalize(AudioBuffer& buffer, double peak);
    // Equal-tempered frequency of a MIDI note number.
    static double note(int midi);
};

} // namespace games::marshwell::generator
