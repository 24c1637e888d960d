#pragma once
// "flipPlane": the picture flips over about its horizontal centre line under the manager's
// perspective and shows the after picture on its back.
#include "engine/transitions/core/TransitionBase.h"
#include "runtime/bitmap/Compositor.h"
#include "runtime/display/Layer3D.h"

#include <memory>

namespace engine::transitions {

class FlipPlane3dTransition : public core::TransitionBase {
public:
    static constexpr const char* transitionName = "3d View Flip (Vertical)";

    FlipPlane3dTransition() : TransitionBase(transitionName) {}
    void stop() override;

    // The working state of the run that plays (null when none does).
    const std::shared_ptr<runtime::display::Layer3D>& layer() const { return layer_; }
    const std::shared_ptr<runtime::display::Plane3D>& pivot() const { return pivot_; }
    const std::shared_ptr<runtime::display::Plane3D>& picture() const { return picture_; }
    bool showsAfter() const { return showsAfter_; }

private:
    void start() override;
    void draw(double t) override;

    runtime::bitmap::Compositor compositor_;
    std::shared_ptr<runtime::display::Layer3D> layer_;
    std::shared_ptr<runtime::display::Plane3D> pivot_, picture_;
    bool showsAfter_ = false;
};

} // namespace engine::transitions
