#pragma once
// The game's seven short sound effects, synthesized.
#include "Synth.h"

namespace games::marshwell::generator {

class SoundEffects {
public:
    // A bright two-note chime.
    static AudioBuffer foundObject();
    // A dull, falling thud with a buzz.
    static AudioBuffer missedClick();
    // A wooden rattle.
    static AudioBuffer hintShake();
    // A rising sparkle of little bells.
    static AudioBuffer hintReveal();
    // A rising arpeggio.
    static AudioBuffer sceneAdvance();
    // A brass fanfare.
    static AudioBuffer gameWin();
    // A short marimba jingle.
    static AudioBuffer startGame();
};

} // namespace games::marshwell::generator
