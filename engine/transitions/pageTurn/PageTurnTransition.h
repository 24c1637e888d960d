#pragma once
// What the two page turns share: a base picture under a six-strip page hinged on the centre
// line, turned over 1700 ms along an angle profile that first curls the page's free edge ahead
// of the hinge and then lets it trail as the page settles on the other half.
#include "engine/transitions/core/TransitionBase.h"
#include "engine/transitions/pageTurn/PageStrip.h"
#include "runtime/bitmap/Compositor.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Layer3D.h"

#include <array>
#include <memory>

namespace engine::transitions::pageTurn {

class PageTurnTransition : public core::TransitionBase {
public:
    static constexpr int DURATION_MS = 1700;

    void stop() override;

    // The turns of strips 0 to 4 (radians, each relative to the strip before) when the page
    // stands at `a` degrees (0 to 180).
    static std::array<double, 5> stripAngles(double a);

    // The working state of the run that plays (null when none does).
    PageStrip* page() const { return page_.get(); }
    const std::shared_ptr<runtime::display::Bitmap>& baseLayer() const { return baseLayer_; }
    const std::shared_ptr<runtime::display::Layer3D>& pageLayer() const { return pageLayer_; }

protected:
    using TransitionBase::TransitionBase;
    // A page of index 0 on (before, after), placed on the hinge line.
    virtual std::unique_ptr<PageStrip> makePage() const = 0;
    // The half of the picture that the page covers, which shows the after picture once the
    // page lifts.
    virtual runtime::geom::Rect coveredHalf() const = 0;
    // Extra work at the start of a run.
    virtual void started() {}

private:
    int64_t runDuration() const override { return DURATION_MS; }
    void start() override;
    void draw(double t) override;

    runtime::bitmap::Compositor compositor_;
    std::shared_ptr<runtime::display::Bitmap> baseLayer_;
    std::shared_ptr<runtime::display::Layer3D> pageLayer_;
    std::unique_ptr<PageStrip> page_;
    bool firstFrame_ = true;
};

} // namespace engine::transitions::pageTurn
