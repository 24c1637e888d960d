/*
 * Ties a callback to one loop by remembering its stage weakly, since each loop numbers its hooks
 * from 1 and an old id could match another loop's hook.
 */
#include "runtime/clock/FrameHook.h"

#include "runtime/clock/Loop.h"

namespace runtime::clock {

void FrameHook::start(int order, std::function<void()> fn) {
    stop();
    Loop& loop = Loop::instance();
    id_ = loop.addFrameHook(order, std::move(fn));
    loopStage_ = loop.stagePtr();
}

bool FrameHook::active() const {
    // Asked first because Loop::instance() would create a loop.
    if (id_ == 0 || !Loop::exists()) return false;
    auto stage = loopStage_.lock();
    return stage && stage == Loop::instance().stagePtr();
}

void FrameHook::stop() {
    if (active()) Loop::instance().removeFrameHook(id_);
    id_ = 0;
    loopStage_.reset();
}

} // namespace runtime::clock
