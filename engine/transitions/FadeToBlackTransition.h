#pragma once
// "fadeToBlack": the before picture fades to black, then the after picture fades in from it.
#include "engine/transitions/FlatTransition.h"

namespace engine::transitions {

class FadeToBlackTransition : public FlatTransition {
public:
    static constexpr const char* transitionName = "Fade-thru-Black";
    FadeToBlackTransition() : FlatTransition(transitionName, false, true) {}

private:
    void draw(double t) override;
};

} // namespace engine::transitions
