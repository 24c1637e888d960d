#pragma once
// Hand-written: tweens, the animation of numeric properties over time with an ease curve
// (Penner-style); no packaged library drives them from this runtime's loop and clock.
//
// Timing follows the loop's clock: a tween created at clock time c with a delay starts at
// s = c + delay, and its value at clock time t is start + (end - start) * ease(min(1, (t - s) /
// duration)). All tweens are updated once per frame, after "enterFrame": first the running ones,
// then those whose delay has just ended, each group in the order the tweens were made.
// A tween takes its start values when it starts: at once without a delay, otherwise at the first
// update after its delay has ended, so delayed tweens of one property run in sequence, each from
// where the one before it ended. At its first update it calls onStart; when its time is up it
// sets the end values exactly, calls onUpdate and then onComplete. A zero duration completes at
// the first update after the start.
//
// Callbacks (and the setter of a value tween) run in the code domain that was current when the
// tween was made, each guarded: an exception ends that callback only. Tweens may be made and
// killed inside callbacks; a tween made during an update first moves at the next one.
//
// A running tween keeps its target alive; it lets go of target and callbacks when it completes
// or is killed. Unloading a code domain kills the tweens made in it; a new loop (tests) starts
// without tweens.
#include "runtime/core/Domain.h"
#include "runtime/tween/Easing.h"
#include "runtime/tween/TweenTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime::tween {

class TweenRegistry;

// One property and the value it goes to (or, for `Tween::from`, comes from).
struct TweenValue {
    std::string property;
    double value;
};
using TweenValues = std::vector<TweenValue>;

struct TweenOptions {
    // Seconds from the creation to the start.
    double delay = 0;
    // Empty: the default ease, easeOutQuad.
    Ease ease{};
    // At the first update once the tween has started, before the values are set.
    std::function<void()> onStart{};
    // After every update of the values, the last one included.
    std::function<void()> onUpdate{};
    // Once, after the end values are set; never for a killed tween.
    std::function<void()> onComplete{};
    // When this tween starts, running tweens of the same target stop animating the properties it
    // animates (and are killed when nothing is left to them). Tweens still waiting for their
    // delay are untouched: they take over when they start.
    bool overwrite = true;
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    // Animates the properties of `target` from their values at the start to `values`.
    static std::shared_ptr<Tween> to(std::shared_ptr<TweenTarget> target, double seconds, TweenValues values,
                                     TweenOptions options = {});
    // Animates the properties of `target` from `values` to their present values. The properties
    // take the `values` at once, also when the tween is delayed.
    static std::shared_ptr<Tween> from(std::shared_ptr<TweenTarget> target, double seconds, TweenValues values,
                                       TweenOptions options = {});
    // Animates a plain value, read with `getter` at the start and written with `setter`, to
    // `end`. `overwrite` does not apply (there is no target to compare).
    static std::shared_ptr<Tween> toValue(Getter getter, Setter setter, double seconds, double end,
                                          TweenOptions options = {});
    // Calls `fn` once at the first update `seconds` from now.
    static std::shared_ptr<Tween> delayedCall(double seconds, std::function<void()> fn);

    // Kills every tween of `target`, running or waiting; none of their callbacks runs.
    static void killTweensOf(const TweenTarget* target);
    static void killTweensOf(const std::shared_ptr<TweenTarget>& target) { killTweensOf(target.get()); }
    // Kills every tween.
    static void killAll();
    // Tests: kills every tween and forgets them.
    static void reset();

    // Stops the tween where it is; no callback runs. Nothing happens when it is not active.
    void kill();
    // Waiting for its delay or running.
    bool isActive() const { return state_ == State::WAITING || state_ == State::RUNNING; }
    // The time fraction of the last update (before the ease): 0 until it starts, 1 once complete.
    double progress() const { return progress_; }

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

private:
    friend class TweenRegistry;
    enum class State { WAITING, RUNNING, DONE, KILLED };
    struct Property {
        std::string name;
        double start = 0, end = 0;
    };

    Tween() = default;
    static std::shared_ptr<Tween> make(double seconds, TweenOptions options);
    // Logs why `t` cannot run and returns it killed.
    static std::shared_ptr<Tween> refuse(std::shared_ptr<Tween> t, const char* why);
    // Starts at once without a delay, and joins the updates.
    void add();
    // One frame at clock time `now`.
    void update(double now);
    // Takes the start values and overwrites the running tweens of the target.
    void start();
    // Sets the values for the time fraction, or the end values exactly when `last`.
    void apply(double fraction, bool last);
    // Stops animating the properties that `newer` animates; killed when none is left.
    void giveUp(const Tween& newer);
    // Drops target, value accessors and callbacks (after completion or kill).
    void release();
    void call(const std::function<void()>& fn, const char* where);

    State state_ = State::WAITING;
    bool announced_ = false; // onStart has run
    bool reverse_ = false;   // from(): the start values are given, the end values read at creation
    double startTime_ = 0, duration_ = 0;
    double progress_ = 0;
    std::shared_ptr<TweenTarget> target_;
    Getter getter_;
    Setter setter_;
    std::vector<Property> properties_;
    TweenOptions options_;
    core::DomainId domain_ = core::HOST_DOMAIN;
};

} // namespace runtime::tween
