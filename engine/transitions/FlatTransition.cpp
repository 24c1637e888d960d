#include "engine/transitions/FlatTransition.h"

namespace engine::transitions {

using runtime::bitmap::BitmapData;
using runtime::bitmap::PixmanImage;

void FlatTransition::begin(int64_t durationMs) {
    startTiming(durationMs);
    width_ = before()->width();
    height_ = before()->height();
    before_ = std::make_unique<PixmanImage>(before());
    after_ = std::make_unique<PixmanImage>(after());
    base_ = std::make_unique<PixmanImage>(std::make_shared<BitmapData>(width_, height_, true, 0));
    compositor_.copy(*base_, *before_, whole(), {0, 0});
    baseLayer_ = std::make_shared<runtime::display::Bitmap>(base_->picture(), smoothing_);
    attach(baseLayer_);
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
    willDraw();
    compositor_.fadeOver(*base_, *after_, *before_, a);
}

} // namespace engine::transitions
