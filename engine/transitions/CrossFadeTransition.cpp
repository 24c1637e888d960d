/*
 * The before picture's alpha falls as the interpolated time rises.
 */
#include "engine/transitions/CrossFadeTransition.h"

namespace engine::transitions {

void CrossFadeTransition::draw(double t) { fadeBefore(1 - cubicInterpolate(t)); }

} // namespace engine::transitions
