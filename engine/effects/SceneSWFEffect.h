#pragma once
// A clip effect of play: an animation clip played once from its first frame up to a stop frame,
// then hidden and stopped, when the effect sends "complete". Nothing in play makes one, so no
// clip effect is shown in a game.
#include "runtime/core/Registration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"

#include <memory>

namespace engine::effects {

class SceneSWFEffect : public runtime::display::Sprite {
public:
    static constexpr int DEFAULT_STOP_FRAME = 15;

    // Keeps `clip` hidden at (0, 0) inside the effect, stopped until run().
    explicit SceneSWFEffect(std::shared_ptr<runtime::display::MovieClip> clip, int stopFrame = DEFAULT_STOP_FRAME);

    // Shows the clip and plays it from its first frame; on the frame the clip enters its stop
    // frame it is hidden and stopped and "complete" is sent. A clip shorter than the stop frame
    // loops and never completes.
    void run();

    const std::shared_ptr<runtime::display::MovieClip>& clip() const { return clip_; }
    int stopFrame() const { return stopFrame_; }

private:
    void checkStop();

    std::shared_ptr<runtime::display::MovieClip> clip_;
    int stopFrame_;
    runtime::core::Registration frameWatch_;
};

} // namespace engine::effects
