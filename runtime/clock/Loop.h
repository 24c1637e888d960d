#pragma once
// Hand-written: the single-threaded event loop. Each turn runs, in order, the frame (timelines,
// "enterFrame", per-frame hooks such as tweens, then rendering of the main stage and of every
// further stage, such as a second window's) when one is due, the timers
// that are due, the work posted from other threads and input, and the turn hooks (web
// completions). Tests and the headless runner drive it on a manual clock.
#include "runtime/clock/Clock.h"
#include "runtime/clock/FrameStage.h"
#include "runtime/core/Domain.h"
#include "runtime/geom/Geometry.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime::display {
class Stage;
}

namespace runtime::clock {

using TaskId = uint64_t;

class Loop {
public:
    static Loop& instance();
    static bool exists();
    // A fresh loop for tests: manual clock at 0, no timers, a new 1024x600 stage.
    static void reset(bool manualClock = true, int stageWidth = 1024, int stageHeight = 600);

    // The main stage as everyone sees it, and as the loop drives it (one object).
    struct MainStage {
        std::shared_ptr<display::Stage> stage;
        std::shared_ptr<FrameStage> frames;
    };
    // How every loop makes its main stage: the display tree registers this once, as the runtime
    // library loads, so that the loop needs nothing of the display tree but FrameStage.
    using StageFactory = MainStage (*)(int width, int height);
    static void setStageFactory(StageFactory factory);
    // Work that runs after every reset once the old loop is gone (what the old loop would have
    // released in a later turn is released then). Hooks stay for every later reset.
    static void addResetHook(std::function<void()> fn);

    Clock& clock() { return *clock_; }
    double now() const { return clock_->now(); }
    display::Stage& stage() { return *stage_; }
    std::shared_ptr<display::Stage> stagePtr() { return stage_; }

    // A further stage beside the main one (the root of a second window): every frame renders
    // it after the main stage, a module's objects on it go when the module unloads, and a reset
    // empties it. The loop does not keep it alive; it leaves when it is removed or destroyed.
    void addStage(const std::shared_ptr<FrameStage>& stage);
    void removeStage(const FrameStage* stage);
    // The further stages alive now, in the order they were added.
    std::vector<std::shared_ptr<FrameStage>> stages() const;

    // Runs `fn` once at clock time `atMs` (or later), in the current code domain.
    TaskId schedule(double atMs, std::function<void()> fn);
    void cancel(TaskId id);
    bool isScheduled(TaskId id) const;

    // Per-frame work after "enterFrame" (lower order first). Returns an id for removal.
    int addFrameHook(int order, std::function<void()> fn);
    void removeFrameHook(int id);
    // Work at the end of every turn (polling of web transfers).
    int addTurnHook(std::function<void()> fn);
    void removeTurnHook(int id);

    // Thread-safe: runs `fn` on the loop's thread during the next turn. Work posted from the
    // loop's own thread belongs to the current code domain and is dropped when it unloads;
    // work from other threads belongs to the host.
    void post(std::function<void()> fn);

    // Manual clock: moves time forward by `ms`, running every frame and timer due meanwhile in
    // time order. Frames fall at multiples of the frame interval.
    void advance(double ms);
    // Manual clock: moves to the next frame time and runs that turn.
    void nextFrame();
    // Real clock: one turn at the current time (the window's tick calls this).
    void turn();
    // Runs a frame now, whatever the time (the first frame after loading, tests).
    void runFrame();
    // When the next frame is due (one interval of the current frame rate after the last frame
    // when the rate changed since).
    double nextFrameTime() const;
    // When the earliest timer is due (infinity when none is).
    double nextTaskTime() const;
    // Whether turn hooks (polling of transfers, helper processes) want turns of their own.
    bool hasTurnHooks() const { return !turnHooks_.empty(); }
    uint64_t frameCount() const { return frames_; }
    // The area the last frame repainted (empty when nothing changed).
    double lastRenderArea() const { return lastRenderRect_.width * lastRenderRect_.height; }
    // The stage rectangle the last frame repainted (empty when nothing changed); the window
    // redraws only that part.
    geom::Rect lastRenderRect() const { return lastRenderRect_; }

    // Called by the loop after every event; exposed for input injected from outside.
    static void endOfEvent();

private:
    Loop(bool manual, int w, int h);
    struct Task {
        TaskId id;
        double at;
        std::function<void()> fn;
        core::DomainId domain;
    };
    void runDueTasks(double upTo);
    void drainPosted();
    void runTurnHooks();
    double frameInterval() const;
    // Frame times are counted from a base as multiples of the interval, so that they do not
    // drift by rounding; a new frame rate starts a new base at the last frame.
    void syncFrameRate();
    void frameDone(double now);
    void removeDomain(core::DomainId d);

    std::unique_ptr<Clock> clock_;
    std::shared_ptr<display::Stage> stage_;
    std::shared_ptr<FrameStage> mainFrames_; // the same object as stage_
    std::vector<Task> tasks_;                // kept sorted by (at, id)
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
        core::DomainId domain;
    };
    std::vector<Hook> frameHooks_, turnHooks_;
    std::vector<std::weak_ptr<FrameStage>> stages_;
    int nextHook_ = 1;
    struct Posted {
        std::function<void()> fn;
        core::DomainId domain;
    };
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
    std::thread::id thread_;
    double nextFrameAt_ = 0;
    double frameBase_ = 0, lastFrameAt_ = 0, baseRate_ = 0;
    uint64_t framesSinceBase_ = 0;
    uint64_t frames_ = 0;
    geom::Rect lastRenderRect_;
};

} // namespace runtime::clock
