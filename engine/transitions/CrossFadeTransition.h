#pragma once
// "crossFade": the before picture fades out over the after picture; the fallback of every
// name that is not registered.
#include "engine/transitions/FlatTransition.h"

namespace engine::transitions {

class CrossFadeTransition : public FlatTransition {
public:
    static constexpr const char* transitionName = "Cross-Fade";
    CrossFadeTransition() : FlatTransition(transitionName, true) {}

private:
    void draw(double t) override;
};

} // namespace engine::transitions
