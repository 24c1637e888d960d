#pragma once
// "ripple": the after picture under a disturbed water surface while the before picture fades
// out over it; the ripples weaken in the last quarter and are gone before the end.
#include "engine/transitions/FlatTransition.h"
#include "runtime/bitmap/WaterRipple.h"

namespace engine::transitions {

class RippleTransition : public FlatTransition {
public:
    static constexpr const char* transitionName = "Ripple";
    static constexpr double STRENGTH = 50;
    static constexpr int CELL_SIZE = 16;

    RippleTransition() : FlatTransition(transitionName, false) {}
    void stop() override;

    // The water of the run that plays (null when none does).
    runtime::bitmap::WaterRipple* ripple() const { return ripple_.get(); }

private:
    int64_t runDuration() const override;
    void started() override;
    void draw(double t) override;

    std::unique_ptr<runtime::bitmap::WaterRipple> ripple_;
};

} // namespace engine::transitions
