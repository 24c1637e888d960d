#pragma once
// Plays one named, animated change between a before and an after snapshot of one rectangle of
// the screen. Placed over that rectangle, it draws the animation on top of the real content
// while it plays, then hides itself and calls its completion handlers, which uncover the new
// content. Snapshots are taken at the stage's pixel size, so a scaled-up game stays sharp.
#include "engine/transitions/Transitions.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/clock/FrameHook.h"
#include "runtime/core/Registration.h"
#include "runtime/display/PerspectiveProjection.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::transitions {

class TransitionManager : public runtime::display::Sprite {
public:
    using CompleteHandler = std::function<void(const runtime::events::Event* event)>;
    using HandlerId = int;
    // Per-frame updates run after the tweens of the frame.
    static constexpr int FRAME_ORDER = 10;
    // The name played when the manager's name is not registered.
    static constexpr const char* FALLBACK = "crossFade";
    // Degrees; the page turns' field of view, which 3D transitions use before any page turn.
    static constexpr double DEFAULT_FIELD_OF_VIEW = 25;

    // Placed at (x, y) over a width x height rectangle of its parent. Like every display
    // object it is held by a std::shared_ptr.
    explicit TransitionManager(int x = 0, int y = 0, int width = 0, int height = 0);
    ~TransitionManager() override;

    const std::string& currentTransition() const { return currentTransition_; }
    void setCurrentTransition(std::string name) { currentTransition_ = std::move(name); }
    // Seconds; the duration basis of the transitions whose duration follows it.
    double transitionTime() const { return transitionTime_; }
    void setTransitionTime(double seconds) { transitionTime_ = seconds; }

    // The logical size of the rectangle in the parent's coordinates, whatever is drawn inside;
    // setting it does not scale the container.
    double width() const { return width_; }
    double height() const { return height_; }
    void setWidth(double w) { width_ = w; }
    void setHeight(double h) { height_ = h; }

    const runtime::bitmap::BitmapDataPtr& bitmap1() const { return bitmap1_; }
    const runtime::bitmap::BitmapDataPtr& bitmap2() const { return bitmap2_; }
    Transitions& transitions() { return transitions_; }
    // The transition picked by the last doTransition (null before the first).
    core::ITransition* playingTransition() const { return playing_; }
    bool playing() const { return hook_.active(); }

    // The perspective of the 3D transitions, in the manager's coordinates. Until one is set
    // (a page turn sets one and leaves it), it is a 25 degree view centred on the stage.
    runtime::display::PerspectiveProjection perspectiveProjection() const;
    void setPerspectiveProjection(const runtime::display::PerspectiveProjection& p) { projection_ = p; }

    // A new transparent picture of the stage's pixel size holding `source` drawn from its own
    // origin, scaled by stage size over logical size, unsmoothed. Throws std::logic_error when
    // the manager is not on the stage.
    runtime::bitmap::BitmapDataPtr drawBitmapClean(const runtime::display::DisplayObject& source);

    // Shows the manager, scales it so that a stage-sized snapshot covers the logical rectangle,
    // keeps the snapshots and starts the transition named by currentTransition ("crossFade"
    // when that name is not registered); it updates once per frame from the next frame on. A
    // transition still playing is stopped first, without completing. Throws
    // std::invalid_argument for a missing snapshot.
    void doTransition(runtime::bitmap::BitmapDataPtr before, runtime::bitmap::BitmapDataPtr after);

    // Ends the run (its per-frame updates stop and whatever it attached is detached, however
    // far it got), clears the container's own drawing, hides it, then calls the completion
    // handlers in order with `event`. The handlers called are those registered when it starts
    // and still registered when their turn comes.
    void complete(const runtime::events::Event* event = nullptr);
    // Ends a transition that still plays without completing it: as complete(), but no handler
    // is called. Nothing when none plays.
    void stop();
    HandlerId addCompleteHandler(CompleteHandler handler);
    // Nothing when the handler is not registered (any more).
    void removeCompleteHandler(HandlerId id);
    // A completion handler that is removed when the returned registration ends (replaced by
    // the next one, dropped with its owner), or with the manager.
    [[nodiscard]] runtime::core::Registration onComplete(CompleteHandler handler);

    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

private:
    void frame();
    // The per-frame updates stop and the playing transition detaches what it attached.
    void endRun();

    std::string currentTransition_ = "splitSlide";
    double transitionTime_ = 1;
    double width_, height_;
    runtime::bitmap::BitmapDataPtr bitmap1_, bitmap2_;
    Transitions transitions_;
    core::ITransition* playing_ = nullptr;
    std::optional<runtime::display::PerspectiveProjection> projection_;
    std::vector<std::pair<HandlerId, CompleteHandler>> handlers_;
    HandlerId nextHandler_ = 1;
    uint64_t startFrame_ = 0;
    runtime::clock::FrameHook hook_;
};

} // namespace engine::transitions
