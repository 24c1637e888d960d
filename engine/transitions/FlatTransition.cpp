/*
 * Keeps the working pictures of a flat transition from start() to end(). Both snapshots are
 * wrapped once, and subclasses compose each frame from them into the base picture that the
 * attached layer shows.
 */
#include "engine/transitions/FlatTransition.h"

#include <stdexcept>
#include <string>

namespace engine::transitions {

using runtime::bitmap::BitmapData;
using runtime::bitmap::PixmanImage;

void FlatTransition::start() {
    width_ = before()->width();
    height_ = before()->height();
    before_ = std::make_unique<PixmanImage>(before());
    after_ = std::make_unique<PixmanImage>(after());
    if (opaque_) {
        // Pixels without alpha: every operation on this picture writes alpha 255 anyway.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
        // Cairo reports failure through the surface's status, not a null pointer, and the error
        // surface is released before throwing.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            throw std::runtime_error("FlatTransition: no memory for a " + std::to_string(width_) + "x" +
                                     std::to_string(height_) + " base picture");
        }
        auto picture = std::make_shared<BitmapData>(s, false);
        base_ = std::make_unique<PixmanImage>(picture);
        compositor_.copyOverBlack(*base_, *before_, whole(), {0, 0});
    } else {
        base_ = std::make_unique<PixmanImage>(std::make_shared<BitmapData>(width_, height_, true, 0));
        compositor_.copy(*base_, *before_, whole(), {0, 0});
    }
    baseLayer_ = std::make_shared<runtime::display::Bitmap>(base_->picture(), smoothing_);
    attach(baseLayer_);
    // Called last because an override may already use the layer and the base picture, as the
    // ripple does.
    started();
}

void FlatTransition::end() {
    detachLayers();
    baseLayer_.reset();
    before_.reset();
    after_.reset();
    base_.reset();
}

void FlatTransition::stop() { end(); }

void FlatTransition::fadeBefore(double a) {
    // Needs the layer, so this is valid only between start() and end().
    willDraw();
    compositor_.fadeOver(*base_, *after_, *before_, a);
}

} // namespace engine::transitions
