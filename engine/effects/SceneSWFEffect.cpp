/*
 * Drives the clip by a per-frame watch: run() starts it, checkStop() ends it, and a null clip
 * never gets a watch, so checkStop() can use clip_ unchecked.
 */
#include "engine/effects/SceneSWFEffect.h"

#include "runtime/events/Event.h"

namespace engine::effects {

using runtime::events::Event;

SceneSWFEffect::SceneSWFEffect(std::shared_ptr<runtime::display::MovieClip> clip, int stopFrame)
    : clip_(std::move(clip)), stopFrame_(stopFrame) {
    if (!clip_) return;
    clip_->stop();
    clip_->setVisible(false);
    clip_->setPosition(0, 0);
    addChild(clip_);
}

void SceneSWFEffect::run() {
    if (!clip_) return;
    clip_->gotoAndPlay(1);
    clip_->setVisible(true);
    // Watched only while it plays: a finished effect costs nothing per frame.
    frameWatch_ = listen(Event::ENTER_FRAME, [this](Event&) { checkStop(); });
}

void SceneSWFEffect::checkStop() {
    if (clip_->currentFrame() != stopFrame_) return;
    clip_->setVisible(false);
    clip_->stop();
    // Ended before the dispatch, so a listener that calls run() again keeps the watch that call
    // sets.
    frameWatch_.end();
    Event complete(Event::COMPLETE);
    dispatchEvent(complete);
}

} // namespace engine::effects
