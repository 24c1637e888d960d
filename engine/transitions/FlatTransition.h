#pragma once
// What the flat transitions share: every frame is composed into one working picture of the
// snapshots' size, the base picture, which one layer attached to the manager shows. Copying a
// picture, fading a copy of another and blending it on top happen in one fused pass
// (runtime::bitmap::Compositor), so no separate fade picture is kept.
#include "engine/transitions/core/TransitionBase.h"
#include "runtime/bitmap/Compositor.h"
#include "runtime/bitmap/PixmanImage.h"
#include "runtime/display/Bitmap.h"

#include <memory>

namespace engine::transitions {

class FlatTransition : public core::TransitionBase {
public:
    void stop() override;

    // The working state of the run that plays (null when none does).
    runtime::bitmap::BitmapDataPtr basePicture() const { return base_ ? base_->picture() : nullptr; }
    const std::shared_ptr<runtime::display::Bitmap>& baseLayer() const { return baseLayer_; }

protected:
    // A transition whose every frame lies over opaque black asks for an `opaque` base: Cairo then
    // shows it by copying instead of blending, which saves more than a frame copy per frame.
    FlatTransition(const char* transitionName, bool smoothing, bool opaque = false)
        : TransitionBase(transitionName), smoothing_(smoothing), opaque_(opaque) {}

    // Makes the base picture a copy of the before picture (over black for an opaque base) shown
    // through a new layer (smoothed when the class smooths), attaches the layer, then lets the
    // transition add its own working state (started()).
    void start() final;
    virtual void started() {}
    // Ends the run: detaches the layer and lets the working pictures go.
    void end();
    // Tells the layer that the base picture is about to change.
    void willDraw() const { baseLayer_->invalidate(); }
    // The base becomes the after picture with the before picture, its alpha times `a`, on top.
    void fadeBefore(double a);

    int width() const { return width_; }
    int height() const { return height_; }
    runtime::geom::Rect whole() const { return {0, 0, double(width_), double(height_)}; }

    runtime::bitmap::Compositor compositor_;
    std::unique_ptr<runtime::bitmap::PixmanImage> before_, after_, base_;

private:
    bool smoothing_, opaque_;
    int width_ = 0, height_ = 0;
    std::shared_ptr<runtime::display::Bitmap> baseLayer_;
};

} // namespace engine::transitions
