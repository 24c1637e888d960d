#include "engine/transitions/FlipPlane3dTransition.h"

#include "engine/transitions/TransitionManager.h"
#include "runtime/bitmap/PixmanImage.h"

namespace engine::transitions {

using runtime::bitmap::PixmanImage;
using runtime::display::Plane3D;

void FlipPlane3dTransition::start() {
    const double w = before()->width(), h = before()->height();
    pivot_ = std::make_shared<Plane3D>();
    pivot_->setPosition(0, h / 2);
    picture_ = std::make_shared<Plane3D>();
    picture_->setPosition(0, -h / 2);
    picture_->setContent({before()->clone(), w, h, {}, true});
    pivot_->addChild(picture_);
    // No perspective of its own: the flip turns under whatever the manager has.
    layer_ = std::make_shared<runtime::display::Layer3D>(transitionManager()->perspectiveProjection());
    layer_->setRoot(pivot_);
    showsAfter_ = false;
    attach(layer_);
}

void FlipPlane3dTransition::draw(double t) {
    double c = cubicInterpolate(t);
    if (c > 0.5 && !showsAfter_) {
        // Edge-on now: the back shows the after picture, mirrored so that it reads upright
        // from behind, over the same area.
        showsAfter_ = true;
        layer_->invalidate();
        PixmanImage target(picture_->content().picture), source(after());
        compositor_.copy(target, source, {0, 0, double(source.width()), double(source.height())}, {0, 0});
        picture_->setScaleY(-1);
        picture_->setY(picture_->content().height / 2);
    }
    pivot_->setRotationX(runtime::geom::degrees(c * 180));
}

void FlipPlane3dTransition::stop() {
    detachLayers();
    layer_.reset();
    pivot_.reset();
    picture_.reset();
}

} // namespace engine::transitions
