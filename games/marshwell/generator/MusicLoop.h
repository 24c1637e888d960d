#pragma once
// The game's music: a gentle 20 second loop (96 beats per minute, eight bars) of pad chords,
// bass, a plucked arpeggio, a mallet melody and a soft shaker, in stereo. Every note that rings
// past the end continues at the start, and the echo runs round the loop, so the last sample
// flows into the first.
#include "Synth.h"

namespace games::marshwell::generator {

class MusicLoop {
public:
    static constexpr double BPM = 96;
    static constexpr int BARS = 8;
    static constexpr int BEATS_PER_BAR = 4;

    static double seconds() { return BARS * BEATS_PER_BAR * 60.0 / BPM; }
    static AudioBuffer render();
};

} // namespace games::marshwell::generator
