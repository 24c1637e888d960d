#include "MusicLoop.h"

#include <cmath>

namespace games::marshwell::generator {

namespace {

// Chord roots (MIDI) and the chord's three tones for each bar: C Am F G C Em F G.
struct Chord {
    int root;
    int tones[3];
};
const Chord CHORDS[MusicLoop::BARS] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
                                       {48, {60, 64, 67}}, {40, {55, 59, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};

// The melody: (bar, beat, MIDI note, length in beats), in C major pentatonic around the chords.
struct MelodyNote {
    int bar;
    double beat;
    int note;
    double beats;
};
const MelodyNote MELODY[] = {
    {0, 0, 76, 1.5},   {0, 1.5, 79, 0.5}, {0, 2, 81, 1}, {0, 3, 79, 1}, {1, 0, 76, 2}, {1, 2, 72, 1}, {1, 3, 74, 1},
    {2, 0, 72, 1.5},   {2, 1.5, 69, 0.5}, {2, 2, 72, 2}, {3, 0, 74, 1}, {3, 1, 79, 1}, {3, 2, 74, 2}, {4, 0, 76, 1.5},
    {4, 1.5, 79, 0.5}, {4, 2, 84, 1},     {4, 3, 81, 1}, {5, 0, 79, 2}, {5, 2, 76, 1}, {5, 3, 74, 1}, {6, 0, 72, 1},
    {6, 1, 74, 1},     {6, 2, 76, 1},     {6, 3, 81, 1}, {7, 0, 79, 2}, {7, 2, 74, 1}, {7, 3, 71, 1}};

// A stereo echo that runs round the loop: two turns reach the steady state, so the echo of the
// end sounds at the start.
void loopedEcho(AudioBuffer& buf, double delaySeconds, double feedback, double wet) {
    const size_t frames = buf.frames();
    const size_t d = static_cast<size_t>(delaySeconds * SAMPLE_RATE);
    std::vector<float> echo(buf.samples.size(), 0.f);
    for (int turn = 0; turn < 2; ++turn)
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < 2; ++c) {
                // Ping-pong: each channel echoes the other.
                const size_t from = ((f + frames - d) % frames) * 2 + (1 - c);
                echo[f * 2 + c] = static_cast<float>(buf.samples[from] * 0.5 + echo[from] * feedback);
            }
    for (size_t i = 0; i < buf.samples.size(); ++i) buf.samples[i] += static_cast<float>(echo[i] * wet);
}

} // namespace

AudioBuffer MusicLoop::render() {
    const double beat = 60.0 / BPM, bar = beat * BEATS_PER_BAR;
    AudioBuffer out(2, seconds());
    for (int b = 0; b < BARS; ++b) {
        const Chord& c = CHORDS[b];
        const double t0 = b * bar;
        for (int k = 0; k < 3; ++k) {
            Synth::mix(out, Synth::pad(Synth::note(c.tones[k]), bar * 1.25, 7), t0, 0.16, -0.5 + 0.5 * k, true);
        }
        Synth::mix(out, Synth::bass(Synth::note(c.root), beat * 1.8), t0, 0.55, 0, true);
        Synth::mix(out, Synth::bass(Synth::note(c.root + 7), beat * 1.8), t0 + 2 * beat, 0.4, 0, true);
        // Eighth-note arpeggio up and down the chord, an octave up.
        static const int pattern[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            const int n = c.tones[pattern[e]] + (e == 2 || e == 6 ? 12 : 0);
            Synth::mix(out, Synth::pluck(Synth::note(n), beat * 1.5, 1000 + b * 8 + e), t0 + e * beat / 2,
                       e % 2 ? 0.16 : 0.22, -0.35, true);
        }
        // A soft shaker on the off-beats.
        for (int e = 1; e < 8; e += 2)
            Synth::mix(out, Synth::noise(0.06, 0.85, 60, 2000 + b * 8 + e), t0 + e * beat / 2, 0.05, 0.3, true);
    }
    for (const MelodyNote& m : MELODY)
        Synth::mix(out, Synth::marimba(Synth::note(m.note), m.beats * beat + 0.6), m.bar * bar + m.beat * beat, 0.3,
                   0.25, true);
    loopedEcho(out, beat * 0.75, 0.35, 0.35);
    Synth::normalize(out, 0.75);
    return out;
}

} // namespace games::marshwell::generator
