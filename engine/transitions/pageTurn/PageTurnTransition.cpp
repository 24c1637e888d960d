/*
 * Turns a chain of hinged strips over a flat base picture. start() builds both layers and sets the
 * manager's projection, draw() converts the eased time to a page angle and passes the strip turns
 * to the page, and stop() detaches the layers before releasing them.
 */
#include "engine/transitions/pageTurn/PageTurnTransition.h"

#include "engine/transitions/TransitionManager.h"
#include "runtime/bitmap/PixmanImage.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine::transitions::pageTurn {

using runtime::bitmap::PixmanImage;

std::array<double, 5> PageTurnTransition::stripAngles(double a) {
    constexpr double RADIANS = 0.0174532, FIRST_BEND = 65, SECOND_BEND = 140, CURL = 1.25, CURL_DECREASE = 0.37;
    double r0 = -a * RADIANS;
    double f = CURL;
    // The factor falls from 1.25 at 65 degrees to 0.88 at 140, so later strips first run ahead of
    // the hinge and then lag behind it.
    if (a > FIRST_BEND) f = CURL - (a - FIRST_BEND) / (SECOND_BEND - FIRST_BEND) * CURL_DECREASE;
    std::array<double, 5> r;
    for (int i = 0; i < 5; i++) r[i] = r0 * std::pow(f, i);
    // Pulls every strip toward a half turn; at 180 degrees all five absolute angles are equal and
    // the page lies flat.
    if (a >= SECOND_BEND)
        for (double& ri : r) ri -= (180 * RADIANS - std::fabs(ri)) * (a - SECOND_BEND) / (180 - SECOND_BEND);
    std::array<double, 5> d;
    d[0] = r[0];
    // Each strip hangs from the one before, so only the difference between neighbours is passed
    // on.
    for (int i = 1; i < 5; i++) d[i] = r[i] - r[i - 1];
    return d;
}

void PageTurnTransition::start() {
    TransitionManager* m = transitionManager();
    // A clone, because draw() paints into this picture and the manager's snapshot must stay
    // unchanged.
    baseLayer_ = std::make_shared<runtime::display::Bitmap>(before()->clone(), true);
    page_ = makePage();
    double sw = before()->width(), sh = before()->height();
    if (auto* s = m->stage()) sw = s->stageWidth(), sh = s->stageHeight();
    runtime::display::PerspectiveProjection projection(TransitionManager::DEFAULT_FIELD_OF_VIEW, {sw / 2, sh / 2}, sw);
    pageLayer_ = std::make_shared<runtime::display::Layer3D>(projection);
    pageLayer_->setRoot(page_->plane());
    attach(baseLayer_);
    attach(pageLayer_);
    m->setPerspectiveProjection(projection);
    firstFrame_ = true;
    started();
}

void PageTurnTransition::draw(double t) {
    // The after picture is copied in once, under the page, on the first drawn frame of a run.
    if (firstFrame_) {
        firstFrame_ = false;
        baseLayer_->invalidate();
        PixmanImage base(baseLayer_->bitmapData()), source(after());
        runtime::geom::Rect half = coveredHalf();
        compositor_.copy(base, source, half, {half.x, half.y});
    }
    double a = std::clamp(quadInterpolate(t) * 180, 0.0, 180.0);
    std::array<double, 5> angles = stripAngles(a);
    page_->update(angles);
}

void PageTurnTransition::stop() {
    detachLayers();
    baseLayer_.reset();
    pageLayer_.reset();
    page_.reset();
}

} // namespace engine::transitions::pageTurn
