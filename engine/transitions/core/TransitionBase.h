#pragma once
// The common base of the transitions: name, manager, the easing curves, timing on the
// millisecond clock and the layers attached to the manager while a run plays. A run starts and
// ends the same way for every transition: run() starts the clock on the run's duration and lets
// the transition build its pictures; update() draws the frame at the time reached, or, once the
// time is up, stops the transition and completes the manager.
#include "engine/transitions/core/ITransition.h"
#include "runtime/display/DisplayObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::bitmap {
class BitmapData;
}

namespace engine::transitions::core {

class TransitionBase : public ITransition {
public:
    explicit TransitionBase(const char* transitionName) : transitionName_(transitionName) {}

    std::string name() const override { return transitionName_; }
    void setTransitionManager(TransitionManager* manager) override { manager_ = manager; }
    void run() override;
    void update() override;
    void stop() override { detachLayers(); }

    // Whole milliseconds of the run that started last.
    int64_t duration() const { return duration_; }

    // A duration in whole milliseconds: truncated toward zero; not a finite number gives 0.
    static int64_t wholeMilliseconds(double ms);

protected:
    TransitionManager* transitionManager() const { return manager_; }

    // The whole milliseconds a run lasts: the manager's transition time unless the transition
    // has its own.
    virtual int64_t runDuration() const;
    // Builds and attaches the working pictures of a run whose clock has just started.
    virtual void start() {}
    // Draws the frame at `t`, the fraction of the run's time gone (0 to 1).
    virtual void draw(double t) { (void)t; }

    // Ease in and out, 0 at 0, 0.5 at 0.5, 1 at 1.
    static double cubicInterpolate(double t);
    static double quadInterpolate(double t);

    // Notes the start on the millisecond clock.
    void startTiming(int64_t durationMs);
    // (now - start) / duration; a duration of 0 or less is over at once (infinity).
    double timeFraction() const;

    // Adds a layer to the manager on top and remembers it for detachLayers().
    void attach(runtime::display::DisplayObjectPtr layer);
    void detachLayers();

    const std::shared_ptr<runtime::bitmap::BitmapData>& before() const;
    const std::shared_ptr<runtime::bitmap::BitmapData>& after() const;

private:
    const char* transitionName_;
    TransitionManager* manager_ = nullptr;
    double start_ = 0;
    int64_t duration_ = 0;
    std::vector<runtime::display::DisplayObjectPtr> attached_;
};

} // namespace engine::transitions::core
