/*
 * Builds each effect the same way: a silent mono buffer of fixed length, voices from Synth added
 * at offsets in seconds, then fadeEdges and normalize. The gains passed to mix only set the
 * balance between layers, because normalize rescales the finished sum. It comes last so that the
 * peak it measures is the one left after the fade. The mixes here do not wrap, so a layer that
 * outlasts its buffer is cut at the end, and the buffer lengths must cover the last layer.
 */
#include "SoundEffects.h"

#include "Random.h"

#include <cmath>

namespace games::marshwell::generator {

namespace {
// Target for the largest sample of a finished effect. Some effects scale it down to sit lower,
// such as 0.8 * 0.9 = 0.72 for missedClick.
constexpr double PEAK = 0.8;
}

AudioBuffer SoundEffects::foundObject() {
    AudioBuffer out(1, 0.9);
    Synth::mix(out, Synth::bell(Synth::note(88), 0.8), 0.0, 0.8);  // E6
    Synth::mix(out, Synth::bell(Synth::note(95), 0.8), 0.07, 0.8); // B6
    // E7, an octave above the first bell, kept faint by its low gain and by halved upper partials.
    Synth::mix(out, Synth::bell(Synth::note(100), 0.4, 0.5), 0.12, 0.3);
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK);
    return out;
}

AudioBuffer SoundEffects::missedClick() {
    AudioBuffer out(1, 0.32);
    Synth::Block thud(out.frames());
    double phase = 0;
    for (size_t i = 0; i < thud.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch drops from 180 Hz towards 70 Hz; after 0.05 s it is about 110 Hz.
        const double f = 70 + 110 * std::exp(-t / 0.05);
        // A softly clipped sine buzzes a little without getting harsh.
        const double v = std::tanh(2.5 * std::sin(phase)) * std::exp(-t / 0.08);
        thud[i] = static_cast<float>(v);
        // The phase is summed step by step because f changes with each sample; sin(2 * pi * f * t)
        // would give the wrong pitch during the fall.
        phase += 2 * M_PI * f / SAMPLE_RATE;
    }
    Synth::mix(out, thud, 0, 0.8);
    Synth::mix(out, Synth::noise(0.06, 0.25, 40, 11), 0, 0.5);
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK * 0.9);
    return out;
}

AudioBuffer SoundEffects::hintShake() {
    AudioBuffer out(1, 0.55);
    Random rng(5);
    // Quick clicks at about 24 per second, louder in the middle.
    for (int k = 0; k < 12; ++k) {
        const double at = k / 24.0 + rng.range(-0.004, 0.004);
        // Half a sine arch over the twelve steps: about 0.13 at k = 0 and 0.99 at k = 5.
        const double swell = std::sin(M_PI * (k + 0.5) / 12);
        Synth::mix(out, Synth::noise(0.03, 0.7, 120, 100 + k), at, 0.6 * swell);
        Synth::mix(out, Synth::marimba(k % 2 ? 640 : 560, 0.04), at, 0.35 * swell);
    }
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK * 0.85);
    return out;
}

AudioBuffer SoundEffects::hintReveal() {
    AudioBuffer out(1, 1.3);
    static const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105};
    Random rng(9);
    for (int k = 0; k < 16; ++k) {
        // k * 10 / 16 climbs the scale in whole steps, 5 at k = 8 and 9 at k = 15. The random step
        // can push the last one to 10, so min holds the index on the final entry.
        const int n = scale[std::min(9, k * 10 / 16 + rng.integer(0, 1))];
        Synth::mix(out, Synth::bell(Synth::note(n), 0.45, 0.6), k * 0.05 + rng.range(0, 0.02), 0.35 + 0.3 * rng.next());
    }
    Synth::mix(out, Synth::noise(1.0, 0.95, 3, 21), 0.05, 0.08);
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK * 0.85);
    return out;
}

AudioBuffer SoundEffects::sceneAdvance() {
    AudioBuffer out(1, 1.1);
    static const int notes[] = {72, 76, 79, 84, 88}; // C5 E5 G5 C6 E6
    for (int k = 0; k < 5; ++k) {
        // Each string gets its own seed, so the five plucks do not share one noise burst. The last
        // starts at 0.32 s and ends at 1.02 s, inside the buffer.
        Synth::mix(out, Synth::pluck(Synth::note(notes[k]), 0.7, 30 + k), k * 0.08, 0.7);
        Synth::mix(out, Synth::marimba(Synth::note(notes[k]), 0.5), k * 0.08, 0.4);
    }
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK);
    return out;
}

AudioBuffer SoundEffects::gameWin() {
    AudioBuffer out(1, 2.9);
    struct Hit {
        double at, length;
        // Zero marks an empty slot. The first entry is the lead and is mixed louder than the notes
        // below it.
        int notes[3];
    };
    static const Hit fanfare[] = {{0.00, 0.16, {67, 0, 0}},  {0.18, 0.16, {67, 0, 0}}, {0.36, 0.16, {67, 0, 0}},
                                  {0.54, 0.55, {72, 64, 0}}, {1.12, 0.16, {71, 0, 0}}, {1.30, 0.16, {72, 0, 0}},
                                  {1.48, 1.30, {76, 72, 67}}};
    for (const Hit& h : fanfare)
        for (int n : h.notes)
            if (n) Synth::mix(out, Synth::brass(Synth::note(n), h.length), h.at, n == h.notes[0] ? 0.6 : 0.4);
    // Timpani-like thumps under the long notes, and a chime on the last one.
    Synth::mix(out, Synth::bass(Synth::note(43), 0.6), 0.54, 0.8);
    Synth::mix(out, Synth::bass(Synth::note(36), 1.2), 1.48, 0.9);
    Synth::mix(out, Synth::bell(Synth::note(91), 1.3, 0.6), 1.48, 0.3);
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK);
    return out;
}

AudioBuffer SoundEffects::startGame() {
    AudioBuffer out(1, 1.4);
    static const int notes[] = {72, 74, 76, 79, 76, 79, 84};
    static const double at[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55, 0.7};
    // The last note starts at 0.7 s and lasts 0.7 s, ending right at the 1.4 s buffer length;
    // making it longer would cut off its release.
    for (int k = 0; k < 7; ++k) Synth::mix(out, Synth::marimba(Synth::note(notes[k]), k == 6 ? 0.7 : 0.35), at[k], 0.7);
    Synth::mix(out, Synth::bass(Synth::note(48), 0.7), 0.7, 0.5);
    Synth::mix(out, Synth::bell(Synth::note(96), 0.6, 0.4), 0.7, 0.25);
    Synth::fadeEdges(out);
    Synth::normalize(out, PEAK);
    return out;
}

} // namespace games::marshwell::generator
