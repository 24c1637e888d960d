#pragma once
// "slideLeftSplit": two panes with a black seam between them; in both the old half slides out
// to the left while the new half follows it in.
#include "engine/transitions/FlatTransition.h"

namespace engine::transitions {

class SlideLeftSplitTransition : public FlatTransition {
public:
    static constexpr const char* transitionName = "Slide-Left (Split)";
    static constexpr int DURATION_MS = 2000;
    // Width of the black seam in pixels.
    static constexpr int MARGIN = 2;

    SlideLeftSplitTransition() : FlatTransition(transitionName, false, true) {}
    void stop() override;

private:
    int64_t runDuration() const override { return DURATION_MS; }
    void started() override;
    void draw(double t) override;

    // Each strip holds an old half followed, from x = W/2 - MARGIN, by the matching new half.
    std::unique_ptr<runtime::bitmap::PixmanImage> leftStrip_, rightStrip_;
    runtime::geom::Rect window_;
    double rightPane_ = 0;
};

} // namespace engine::transitions
