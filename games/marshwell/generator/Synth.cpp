/*
 * Each voice computes a mono block from time in seconds and tapers its ends with softEdges, and
 * mix adds such blocks into a buffer of one or two channels. Sums are not clamped, so overlapping
 * blocks can exceed 1 until normalize scales the whole buffer. Voices keep no state between calls;
 * the noisy ones start from the seed they are given.
 */
#include "Synth.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace games::marshwell::generator {

namespace {

constexpr double TAU = 2 * M_PI;

size_t lengthOf(double seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE); }

// A short fade at both ends, so no block starts or stops with a jump.
void softEdges(Synth::Block& b, double attackSeconds, double releaseSeconds) {
    // Both ramps are limited to the block size. In a very short block they may overlap, and the
    // overlapping samples are then scaled twice.
    const size_t a = std::min(b.size(), lengthOf(attackSeconds)), r = std::min(b.size(), lengthOf(releaseSeconds));
    for (size_t i = 0; i < a; ++i) b[i] *= static_cast<float>(i) / a;
    for (size_t i = 0; i < r; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / r;
}

} // namespace

// Note 69 is 440 Hz and every 12 steps double it, so 81 gives 880 Hz.
double Synth::note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Synth::Block Synth::bell(double freq, double seconds, double brightness) {
    static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double amp[] = {1.0, 0.45, 0.32, 0.16, 0.1};
    // Higher partials die away faster, so the tone darkens as it rings.
    static const double decay[] = {3.0, 4.5, 6.0, 9.0, 12.0};
    Block b(lengthOf(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0;
        for (int k = 0; k < 5; ++k) {
            // Skips partials above 19845 Hz, because those past half the sample rate would fold
            // back as false lower tones. At 4000 Hz the last partial, 21600 Hz, is dropped and the
            // fourth, 16280 Hz, stays.
            if (freq * ratio[k] > SAMPLE_RATE * 0.45) continue;
            // Brightness scales only the partials above the fundamental.
            v += amp[k] * (k ? brightness : 1.0) * std::exp(-decay[k] * t) * std::sin(TAU * freq * ratio[k] * t);
        }
        b[i] = static_cast<float>(v * 0.5);
    }
    softEdges(b, 0.002, 0.02);
    return b;
}

Synth::Block Synth::pluck(double freq, double seconds, uint64_t seed) {
    Block b(lengthOf(seconds));
    Random rng(seed);
    // The delay line holds one period in whole samples, so 1000 Hz gets 44 rather than 44.1. At
    // least two cells are kept so that a cell and its neighbour differ.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(SAMPLE_RATE / freq));
    std::vector<double> line(period);
    // A softened noise burst excites the string.
    double prev = 0;
    for (auto& v : line) {
        prev = 0.5 * prev + 0.5 * rng.range(-1, 1);
        v = prev;
    }
    size_t pos = 0;
    for (auto& s : b) {
        const double cur = line[pos];
        const double next = line[(pos + 1) % period];
        // Averaging neighbours damps high frequencies first, and 0.996 takes a little more on each
        // pass, so the string mellows as it fades. The old value is what is heard; the new one
        // returns a period later.
        line[pos] = 0.996 * 0.5 * (cur + next);
        s = static_cast<float>(cur * 0.6);
        pos = (pos + 1) % period;
    }
    softEdges(b, 0.001, 0.03);
    return b;
}

Synth::Block Synth::marimba(double freq, double seconds) {
    Block b(lengthOf(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The upper tone fades almost three times as fast, leaving a nearly pure sine after the
        // strike.
        const double v =
            std::exp(-7 * t) * std::sin(TAU * freq * t) + 0.18 * std::exp(-20 * t) * std::sin(TAU * freq * 4 * t);
        b[i] = static_cast<float>(v * 0.6);
    }
    softEdges(b, 0.002, 0.02);
    return b;
}

Synth::Block Synth::brass(double freq, double seconds) {
    Block b(lengthOf(seconds));
    // Keeps the harmonics below about 17640 Hz, with at least 1 and at most 24: 2000 Hz gets 8,
    // and 735 Hz or lower gets all 24.
    const int harmonics = std::max(1, std::min(24, static_cast<int>(SAMPLE_RATE * 0.4 / freq)));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The brightness opens over the first 60 ms and settles.
        const double open = 3 + 9 * (1 - std::exp(-t / 0.06)) * (0.7 + 0.3 * std::exp(-t / 0.3));
        const double vib = 1 + 0.004 * std::sin(TAU * 5.5 * t) * std::min(1.0, t / 0.2);
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) v += std::exp(-k / open) / k * std::sin(TAU * freq * k * vib * t);
        // A 30 ms linear attack, multiplied by a level that sinks from 1 towards 0.8 for the held
        // part.
        const double env = std::min(1.0, t / 0.03) * (0.8 + 0.2 * std::exp(-t / 0.15));
        b[i] = static_cast<float>(v * env * 0.5);
    }
    softEdges(b, 0.005, 0.08);
    return b;
}

Synth::Block Synth::pad(double freq, double seconds, double detuneCents) {
    Block b(lengthOf(seconds));
    // Cents to a frequency ratio, 1200 to the octave. One partial is multiplied by it and one
    // divided, so the pitch stays centred on freq.
    const double d = std::pow(2.0, detuneCents / 1200.0);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double v = std::sin(TAU * freq * t) + 0.6 * std::sin(TAU * freq * d * t + 1.0) +
                         0.6 * std::sin(TAU * freq / d * t + 2.0) + 0.15 * std::sin(TAU * freq * 2 * t);
        b[i] = static_cast<float>(v * 0.3);
    }
    // The fades shrink with short notes: 1 s gets about 0.33 s in and 0.5 s out. Together they
    // take at most five sixths of the block, so they never overlap.
    softEdges(b, std::min(0.45, seconds / 3), std::min(0.9, seconds / 2));
    return b;
}

Synth::Block Synth::bass(double freq, double seconds) {
    Block b(lengthOf(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The octave above has an extra decay on top of the shared one, so it mainly colours the
        // start of the note.
        const double v = std::sin(TAU * freq * t) + 0.25 * std::sin(TAU * freq * 2 * t) * std::exp(-4 * t);
        b[i] = static_cast<float>(v * std::exp(-1.6 * t) * 0.7);
    }
    softEdges(b, 0.01, 0.12);
    return b;
}

Synth::Block Synth::noise(double seconds, double tone, double decayPerSecond, uint64_t seed) {
    Block b(lengthOf(seconds));
    Random rng(seed);
    // Two one-pole filters: a low-pass sets the brightness, the high-pass takes the rumble out.
    const double a = 0.05 + 0.9 * tone;
    double low = 0, lowForHigh = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Moves a fraction of the way to each new random value. A tone of 0 gives 0.05, which
        // follows slowly and sounds dark; 1 gives 0.95, which is close to raw noise.
        low += a * (rng.range(-1, 1) - low);
        lowForHigh += 0.02 * (low - lowForHigh);
        b[i] = static_cast<float>((low - lowForHigh) * std::exp(-decayPerSecond * t));
    }
    softEdges(b, 0.001, 0.01);
    return b;
}

void Synth::mix(AudioBuffer& out, const Block& block, double atSeconds, double gain, double pan, bool wrap) {
    const size_t frames = out.frames();
    const size_t start = static_cast<size_t>(std::llround(atSeconds * SAMPLE_RATE));
    // Equal-power pan.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * M_PI / 4;
    // The factor of root two makes a centred pan give 1 on both sides, the same level as mono.
    // Hard left gives about 1.41 and 0.
    const double gl = out.channels == 2 ? std::cos(angle) * M_SQRT2 : 1.0, gr = std::sin(angle) * M_SQRT2;
    for (size_t i = 0; i < block.size(); ++i) {
        size_t f = start + i;
        if (f >= frames) {
            if (!wrap) break;
            // With 100 frames and a start at 90, block sample 15 would fall on 105 and goes to
            // frame 5.
            f %= frames;
        }
        const double v = block[i] * gain;
        if (out.channels == 2) {
            out.samples[2 * f] += static_cast<float>(v * gl);
            out.samples[2 * f + 1] += static_cast<float>(v * gr);
        } else {
            out.samples[f] += static_cast<float>(v);
        }
    }
}

void Synth::fadeEdges(AudioBuffer& buffer, double attackSeconds, double releaseSeconds) {
    const size_t frames = buffer.frames();
    const size_t a = std::min(frames, lengthOf(attackSeconds)), r = std::min(frames, lengthOf(releaseSeconds));
    for (size_t f = 0; f < frames; ++f) {
        double k = 1;
        if (f < a) k = static_cast<double>(f) / a;
        // Taking the smaller ramp, not the product, means a frame inside both fades is scaled
        // once. The last frame gets 0.
        if (frames - 1 - f < r) k = std::min(k, static_cast<double>(frames - 1 - f) / r);
        for (int c = 0; c < buffer.channels; ++c) buffer.samples[f * buffer.channels + c] *= static_cast<float>(k);
    }
}

void Synth::normalize(AudioBuffer& buffer, double peak) {
    float top = 0;
    for (float s : buffer.samples) top = std::max(top, std::fabs(s));
    // A silent or empty buffer is left alone, since the division below would be by zero.
    if (top <= 0) return;
    // One factor for all samples raises or lowers the level and keeps the balance between
    // channels: a top of 1.6 with a peak of 0.8 gives 0.5.
    const float k = static_cast<float>(peak / top);
    for (float& s : buffer.samples) s *= k;
}

} // namespace games::marshwell::generator
