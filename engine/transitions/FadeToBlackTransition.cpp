#include "engine/transitions/FadeToBlackTransition.h"

namespace engine::transitions {

void FadeToBlackTransition::draw(double t) {
    double c = cubicInterpolate(t);
    // Black, with the before picture faded out over it in the first half and the after
    // picture faded in in the second; transparent parts show black throughout.
    willDraw();
    if (c < 0.5)
        compositor_.fadeOverBlack(*base_, *before_, 1 - 2 * c);
    else
        compositor_.fadeOverBlack(*base_, *after_, 2 * (c - 0.5));
}

} // namespace engine::transitions
