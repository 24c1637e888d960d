/*
 * Runs a timed fade whose length is given in seconds, redrawing at each update until the time
 * fraction passes 1.
 */
#include "engine/transitions/CrossFadeTransition.h"

#include "engine/transitions/TransitionManager.h"

namespace engine::transitions {

void CrossFadeTransition::run() { begin(wholeMilliseconds(transitionManager()->transitionTime() * 1000)); }

void CrossFadeTransition::update() {
    double t = timeFraction();
    // A fraction of exactly 1 is still drawn; the layers are released before completion is
    // reported.
    if (t > 1) {
        end();
        transitionManager()->complete();
        return;
    }
    fadeBefore(1 - cubicInterpolate(t));
}

} // namespace engine::transitions
